// The road through the real game on the demo data, driven by an input script as a player would: the splash,
// the intro, the main menu's title screen, free ride, the character screen and its carousel, the start of a
// run and the park, where the stick and the A button move the skater, the pause menu's quit returns to the
// title screen and a second run starts. Headless on SDL's dummy driver, and in a real window on an X server of
// the test's own.
#include "DemoDataGame.h"
#include "ScreenChecks.h"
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
	       "tap 440 115         # the next character: the wheel turns one step\n"
	       "wait 40\n"
	       "shot " + folder + "/next.png\n"
	       "tap 400 288         # start: the run loads behind the loading screen\n"
	       "wait 5\n"
	       "shot " + folder + "/start.png\n"
	       "wait 150\n"
	       "shot " + folder + "/park.png\n"
	       "wait 120            # the skater's intro, phone in hand, ends by itself\n"
	       "shot " + folder + "/standing.png\n"
	       "down 438 278 1      # the HUD's A button: an ollie\n"
	       "wait 3\n"
	       "shot " + folder + "/held.png\n"
	       "up 1\n"
	       "wait 3\n"
	       "shot " + folder + "/ollie.png\n"
	       "wait 40\n"
	       "shot " + folder + "/landed.png\n"
	       "down 95 191         # the HUD's stick: a finger on it, then pushed up\n"
	       "wait 3\n"
	       "move 95 155\n"
	       "wait 150\n"
	       "shot " + folder + "/ride.png\n"
	       "up\n"
	       "wait 10\n"
	       "tap 456 24          # the HUD's pause button\n"
	       "wait 20\n"
	       "shot " + folder + "/pause.png\n"
	       "tap 240 271         # quit: back to the main menu\n"
	       "wait 200\n"
	       "shot " + folder + "/title-again.png\n"
	       "tap 240 118         # free ride, start: a second run\n"
	       "wait 10\n"
	       "tap 400 288\n"
	       "wait 150\n"
	       "shot " + folder + "/park-again.png\n"
	       "quit\n";
}

const int BACKGROUND[3] = {24, 28, 48};
const int BUTTON[3] = {230, 120, 20};
const int PANEL[3] = {60, 64, 90};
const int SKY[3] = {110, 170, 235};
const int GROUND[3] = {150, 150, 160};
const int TATTOO_SHIRT[3] = {200, 40, 40};
const int ROCK_GIRL_SHIRT[3] = {40, 40, 40};
const int LOADING_BLOCK[3] = {255, 0, 0};
const int LOADING_LINE[3] = {0, 255, 0};
const int PROGRESS[3] = {255, 160, 0};
const int PROGRESS_TRACK[3] = {64, 64, 80};
const int PAUSE_PANEL[3] = {20, 24, 48};
const int PAUSE_BUTTON[3] = {60, 90, 170};

void expectColour(const std::string& png, int x, int y, const int (&rgb)[3], const char* what)
{
	const std::vector<ScreenshotPixel> p = screenshotPixels(png, {{x, y}});
	ASSERT_EQ(p.size(), 1u) << png;
	EXPECT_TRUE(p[0].near(rgb[0], rgb[1], rgb[2], 24)) << what << " at (" << x << ", " << y << ") in " << png << ": " << p[0];
}

size_t countOf(const std::string& log, const std::string& text)
{
	size_t count = 0;
	for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size()))
		++count;
	return count;
}

void runTheRoad(DemoDataGame& game, const std::string& environment)
{
	ASSERT_TRUE(game.start(environment + " " + game.inputScript("road.txt", road(game.folder()))));
	EXPECT_EQ(0, game.wait(180)) << game.log();
	const std::string log = game.log();
	for (const char* shot : {"title.png", "characters.png", "next.png", "start.png", "park.png", "standing.png", "held.png",
	                         "ollie.png", "landed.png", "ride.png", "pause.png", "title-again.png", "park-again.png"})
		ASSERT_NE(std::string::npos, log.find(std::string("screenshot ") + game.path(shot))) << shot << "\n" << log;
	EXPECT_EQ(2u, countOf(log, "Main menu loaded")) << "at the start and after the run\n" << log;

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
	// Each character in its own colours: the first's red shirt over navy trousers, the second's black shirt
	// over wine-red ones, on the figure in front.
	expectColour(characters, 240, 100, TATTOO_SHIRT, "the first character's shirt");
	expectColour(characters, 240, 130, FIRST_SKATER, "the first character's trousers");
	expectColour(game.path("next.png"), 240, 100, ROCK_GIRL_SHIRT, "the second character's shirt");
	expectColour(game.path("next.png"), 240, 130, SECOND_SKATER, "the second character's trousers");

	// Start: the choices are saved and the run is asked for with the second character; the level loads behind
	// the loading screen, its progress bar begun; then the park shows from the chase camera: sky above,
	// ground below, the skater in the middle.
	EXPECT_NE(std::string::npos, log.find("Main menu: starting a run (free_ride, character 1)")) << log;
	EXPECT_NE(std::string::npos, log.find("Level loaded in")) << log;
	const std::string start = game.path("start.png");
	expectColour(start, 10, 10, LOADING_BLOCK, "the loading screen's block");
	expectColour(start, 240, 314, LOADING_LINE, "the loading screen's bottom line");
	expectColour(start, 45, 285, PROGRESS, "the progress bar, begun");
	expectColour(start, 300, 285, PROGRESS_TRACK, "and far from full");
	const std::string park = game.path("park.png");
	expectColour(park, 120, 30, SKY, "sky");
	expectColour(park, 240, 290, GROUND, "ground");
	expectColour(park, 240, 200, SECOND_SKATER, "the skater");

	// The A button, lit while the finger holds it: the skater ollies where it stands, well above its feet's
	// place three frames after the press, and lands back on it.
	const std::vector<ScreenshotPixel> a = screenshotPixels(game.path("standing.png"), {{438, 278}}),
	                                   lit = screenshotPixels(game.path("held.png"), {{438, 278}});
	ASSERT_EQ(a.size(), 1u);
	ASSERT_EQ(lit.size(), 1u);
	EXPECT_TRUE(a[0].g < 180 && a[0].g > a[0].r + 40) << "the A button, idle " << a[0];
	EXPECT_TRUE(lit[0].g > 220 && lit[0].g > lit[0].r + 100) << "the A button, held " << lit[0];
	const int feet = skaterFeet(game.path("standing.png"), SECOND_SKATER);
	ASSERT_GT(feet, 160) << "the skater's feet stand below the middle of the picture";
	EXPECT_LT(skaterFeet(game.path("ollie.png"), SECOND_SKATER), feet - 30) << "in the air";
	EXPECT_NEAR(skaterFeet(game.path("landed.png"), SECOND_SKATER), feet, 4) << "landed";

	// The stick pushed up: the skater rides off and the chase camera with it, so the park around the horizon
	// is seen from elsewhere while the skater stays in the middle of the picture.
	const std::string ride = game.path("ride.png");
	EXPECT_GT(skaterFeet(ride, SECOND_SKATER), 160) << "the skater, followed by the camera";
	const std::vector<std::pair<int, int>> below = grid(0, 100, 480, 190, 6);
	const std::vector<ScreenshotPixel> before = screenshotPixels(park, below), after = screenshotPixels(ride, below);
	ASSERT_EQ(before.size(), after.size());
	int changed = 0;
	for (size_t i = 0; i < before.size(); ++i)
		changed += after[i].near(before[i].r, before[i].g, before[i].b, 24) ? 0 : 1;
	EXPECT_GT(changed, int(before.size()) / 4) << "of " << before.size() << " points around the horizon";

	// The HUD's pause button opens the pause menu over the whole screen: its buttons on its dark panel.
	const std::string pause = game.path("pause.png");
	expectColour(pause, 320, 46, PAUSE_BUTTON, "resume");
	expectColour(pause, 320, 271, PAUSE_BUTTON, "quit");
	expectColour(pause, 240, 70, PAUSE_PANEL, "between the buttons");
	expectColour(pause, 456, 24, PAUSE_PANEL, "where the HUD's pause button was");

	// Quit leads back to the title screen, and from it a second run reaches the park again.
	const std::string again = game.path("title-again.png");
	expectColour(again, 165, 104, BUTTON, "free ride, again");
	expectColour(again, 100, 118, BACKGROUND, "left of the buttons, again");
	EXPECT_EQ(2u, countOf(log, "Main menu: starting a run (free_ride")) << log;
	EXPECT_EQ(2u, countOf(log, "Level loaded in")) << log;
	const std::string parkAgain = game.path("park-again.png");
	expectColour(parkAgain, 120, 30, SKY, "sky of the second run");
	expectColour(parkAgain, 240, 290, GROUND, "ground of the second run");
	expectColour(parkAgain, 240, 200, FIRST_SKATER, "the skater of the second run, the first character again");
}
} // namespace

TEST(MainMenuRoad, HeadlessFromTheSplashToTheParkAndBackForASecondRun)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	runTheRoad(game, "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy");
}

TEST(MainMenuRoad, InAWindowFromTheSplashToTheParkAndBackForASecondRun)
{
	XvfbServer server;
	if (!server.start())
		GTEST_SKIP() << "Xvfb cannot be started here";
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	runTheRoad(game, "-u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy DISPLAY=" + server.display());
	EXPECT_TRUE(game.shownOn(server.display())) << game.log();
}
