// The road through the real game on the demo data, driven by an input script as a player would: the splash,
// the intro, the main menu's title screen, free ride, the character screen and its carousel, the start of a
// run and the park. Headless on SDL's dummy driver, and in a real window on an X server of the test's own.
#include "DemoDataGame.h"
#include "ScreenshotPixels.h"
#include "xvfb_server.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
//! The script, its screenshots written into `folder`.
std::string road(const std::string& folder)
{
	return "# from the splash to the park\n"
	       "wait 200\n"
	       "shot " + folder + "/title.png\n"
	       "tap 240 118         # free ride\n"
	       "wait 10\n"
	       "shot " + folder + "/characters.png\n"
	       "tap 380 130         # the next character: the wheel turns one step\n"
	       "wait 40\n"
	       "shot " + folder + "/next.png\n"
	       "tap 400 288         # start: the run loads behind the loading screen\n"
	       "wait 5\n"
	       "shot " + folder + "/start.png\n"
	       "wait 150\n"
	       "shot " + folder + "/park.png\n"
	       "wait 120            # the skater's intro, phone in hand, ends by itself\n"
	       "down 95 191         # the HUD's stick: a finger on it, then pushed up\n"
	       "wait 3\n"
	       "move 95 155\n"
	       "wait 150\n"
	       "shot " + folder + "/ride.png\n"
	       "up\n"
	       "quit\n";
}

//! Points on a grid over a rectangle of the landscape screen, every `step` pixels.
std::vector<std::pair<int, int>> grid(int x0, int y0, int x1, int y1, int step = 2)
{
	std::vector<std::pair<int, int>> points;
	for (int y = y0; y < y1; y += step)
		for (int x = x0; x < x1; x += step)
			points.push_back({x, y});
	return points;
}

//! Which points of the grid are near white (text).
std::vector<bool> whiteAt(const std::string& png, const std::vector<std::pair<int, int>>& points)
{
	std::vector<bool> white;
	for (const ScreenshotPixel& p : screenshotPixels(png, points))
		white.push_back(p.near(255, 255, 255, 60));
	return white;
}

int count(const std::vector<bool>& flags)
{
	int n = 0;
	for (bool f : flags)
		n += f ? 1 : 0;
	return n;
}

const int BACKGROUND[3] = {24, 28, 48};
const int BUTTON[3] = {230, 120, 20};
const int PANEL[3] = {60, 64, 90};
const int SKY[3] = {110, 170, 235};
const int GROUND[3] = {150, 150, 160};
const int SKATER[3] = {150, 100, 50};

void expectColour(const std::string& png, int x, int y, const int (&rgb)[3], const char* what)
{
	const std::vector<ScreenshotPixel> p = screenshotPixels(png, {{x, y}});
	ASSERT_EQ(p.size(), 1u) << png;
	EXPECT_TRUE(p[0].near(rgb[0], rgb[1], rgb[2], 24)) << what << " at (" << x << ", " << y << ") in " << png << ": " << p[0];
}

void runTheRoad(DemoDataGame& game, const std::string& environment)
{
	ASSERT_TRUE(game.start(environment + " " + game.inputScript("road.txt", road(game.folder()))));
	EXPECT_EQ(0, game.wait(180)) << game.log();
	const std::string log = game.log();
	for (const char* shot : {"title.png", "characters.png", "next.png", "start.png", "park.png", "ride.png"})
		ASSERT_NE(std::string::npos, log.find(std::string("screenshot ") + game.path(shot))) << shot << "\n" << log;
	EXPECT_NE(std::string::npos, log.find("Main menu loaded")) << log;

	// The title screen: its four buttons on the menu's background, "Free ride" written on the first.
	const std::string title = game.path("title.png");
	expectColour(title, 20, 300, BACKGROUND, "background");
	expectColour(title, 165, 104, BUTTON, "free ride");
	expectColour(title, 165, 254, BUTTON, "online");
	expectColour(title, 100, 118, BACKGROUND, "left of the buttons");
	EXPECT_GT(count(whiteAt(title, grid(180, 104, 300, 132))), 10) << "the label of free ride";

	// The character screen: the carousel's clip, and the name of the character in front under it.
	const std::string characters = game.path("characters.png");
	// (The wheel's figures stand in front of the clip; these points lie between them.)
	expectColour(characters, 200, 120, PANEL, "the carousel's clip, where the title's free ride button was");
	expectColour(characters, 335, 205, PANEL, "the carousel's clip");
	const std::vector<std::pair<int, int>> name = grid(140, 218, 340, 244);
	const std::vector<bool> first = whiteAt(characters, name);
	const std::vector<bool> second = whiteAt(game.path("next.png"), name);
	EXPECT_GT(count(first), 10) << "a name under the carousel";
	EXPECT_GT(count(second), 10);
	EXPECT_NE(first, second) << "the carousel turned to another character";

	// Start: the choices are saved and the run is asked for with the second character; the level loads and
	// the park shows from the chase camera: sky above, ground below, the skater in the middle.
	EXPECT_NE(std::string::npos, log.find("Main menu: starting a run (free_ride, character 1)")) << log;
	EXPECT_NE(std::string::npos, log.find("Level loaded in")) << log;
	const std::string park = game.path("park.png");
	expectColour(park, 120, 30, SKY, "sky");
	expectColour(park, 240, 290, GROUND, "ground");
	expectColour(park, 240, 150, SKATER, "the skater");

	// The stick pushed up: the skater rides off and the chase camera with it, so the park below the horizon
	// is seen from elsewhere while the skater stays in the middle of the picture.
	const std::string ride = game.path("ride.png");
	expectColour(ride, 240, 150, SKATER, "the skater, followed by the camera");
	const std::vector<std::pair<int, int>> below = grid(150, 200, 330, 320, 6);
	const std::vector<ScreenshotPixel> before = screenshotPixels(park, below), after = screenshotPixels(ride, below);
	ASSERT_EQ(before.size(), after.size());
	int changed = 0;
	for (size_t i = 0; i < before.size(); ++i)
		changed += after[i].near(before[i].r, before[i].g, before[i].b, 24) ? 0 : 1;
	EXPECT_GT(changed, int(before.size()) / 4) << "of " << before.size() << " points below the horizon";
}
} // namespace

TEST(MainMenuRoad, HeadlessFromTheSplashThroughTheMenuToThePark)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	runTheRoad(game, "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy");
}

TEST(MainMenuRoad, InAWindowFromTheSplashThroughTheMenuToThePark)
{
	XvfbServer server;
	if (!server.start())
		GTEST_SKIP() << "Xvfb cannot be started here";
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	runTheRoad(game, "-u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy DISPLAY=" + server.display());
}
