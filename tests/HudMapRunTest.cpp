// The HUD's map in the real game: the map button opens the park seen from above over the frozen game, and a
// teleport spot on it closes the map and puts the skater at that place of the park.
#include "DemoDataGame.h"
#include "ScreenChecks.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
// The map's colours: the bowl and the quarter pipe, the street's concrete.
const int POOL[3] = {40, 80, 220};
const int CONCRETE[3] = {185, 185, 175};
//! The pipe's ramps in the park, unlit.
const int WOOD[3] = {170, 110, 60};
const int SKY[3] = {110, 170, 235};

void expectColour(const std::string& png, int x, int y, const int (&rgb)[3], const char* what)
{
	const std::vector<ScreenshotPixel> p = screenshotPixels(png, {{x, y}});
	ASSERT_EQ(p.size(), 1u) << png;
	EXPECT_TRUE(p[0].near(rgb[0], rgb[1], rgb[2], 12)) << what << " at (" << x << ", " << y << ") in " << png << ": " << p[0];
}
} // namespace

TEST(HudMapRun, TheMapShowsTheParkAndItsPipeSpotTeleportsTheSkaterThere)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	const std::string before = game.path("before.png"), map = game.path("map.png"), after = game.path("after.png");
	const std::string script = std::string(TO_A_FREE_RIDE) + "shot " + before + "\n" +
	                           "down 416 24\nwait 3\nup\nwait 20     # the map button\n"
	                           "shot " + map + "\n"
	                           "down 300 232\nwait 3\nup\nwait 90    # the pipe's spot\n"
	                           "shot " + after + "\nquit\n";
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 " +
	                       game.inputScript("map.txt", script)));
	EXPECT_EQ(0, game.wait(180)) << game.log();
	for (const std::string* shot : {&before, &map, &after})
		ASSERT_NE(std::string::npos, game.log().find("screenshot " + *shot)) << game.log();

	// The park from above, north up: the bowl north of the street, the pipe's area east of it with its
	// quarter pipe along its east side; a button at each spot.
	expectColour(map, 200, 80, POOL, "the bowl");
	expectColour(map, 180, 260, CONCRETE, "the street");
	expectColour(map, 350, 200, POOL, "the quarter pipe");
	const std::vector<ScreenshotPixel> backing = screenshotPixels(map, {{120, 300}});
	ASSERT_EQ(backing.size(), 1u);
	EXPECT_TRUE(backing[0].near(30, 30, 30, 30)) << "the dark backing over the game: " << backing[0];
	EXPECT_GT(white(map, 270, 222, 330, 242), 10) << "the pipe spot's label";

	// The pipe's spot: the map is gone, the skater stands in the pipe's area, the park around it changed.
	expectColour(after, 200, 60, SKY, "the sky where the map's bowl was");
	expectColour(after, 465, 125, WOOD, "the quarter pipe along the pipe's east side, on the right");
	EXPECT_GT(skaterFeet(after, FIRST_SKATER), 160) << "the skater, followed by the camera";
	const std::vector<std::pair<int, int>> around = grid(0, 100, 480, 190, 6);
	const std::vector<ScreenshotPixel> was = screenshotPixels(before, around), is = screenshotPixels(after, around);
	ASSERT_EQ(was.size(), is.size());
	int changed = 0;
	for (size_t i = 0; i < was.size(); ++i)
		changed += is[i].near(was[i].r, was[i].g, was[i].b, 24) ? 0 : 1;
	EXPECT_GT(changed, int(was.size()) / 5) << "of " << was.size() << " points around the horizon";
}
