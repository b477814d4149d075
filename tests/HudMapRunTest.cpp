// The HUD's map in the real game: the map button opens the park seen from above over the frozen game, with
// none of the HUD's texts over it (the score, a trick's name), and a teleport spot on it closes the map and
// puts the skater at that place of the park. There a trick's name and points show once it lands and go two
// seconds later. The music button stands under the pause button, clear of the score's panels.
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

//! Where a landed trick's name and points show, and the score.
const int TRICK_NAME[4] = {190, 80, 290, 104}, TRICK_POINTS[4] = {210, 104, 270, 126}, SCORE[4] = {8, 4, 100, 28};
int whiteIn(const std::string& png, const int (&r)[4]) { return white(png, r[0], r[1], r[2], r[3]); }
int yellowIn(const std::string& png, const int (&r)[4]) { return yellow(png, r[0], r[1], r[2], r[3]); }
//! The HUD's buttons' blue.
int buttonBlue(const std::string& png, int x0, int y0, int x1, int y1) { return countNear(png, x0, y0, x1, y1, 60, 90, 170, 30); }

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
	const std::string before = game.path("before.png"), landed = game.path("landed.png"), map = game.path("map.png"),
	                  after = game.path("after.png"), again = game.path("again.png"), gone = game.path("gone.png");
	const std::string ollie = "down 438 278 1\nwait 3\nup 1\nwait 40\n";
	const std::string script = std::string(TO_A_FREE_RIDE) + "shot " + before + "\n" + ollie +
	                           "shot " + landed + "\n"
	                           "down 416 24\nwait 3\nup\nwait 20     # the map button, the trick's name still up\n"
	                           "shot " + map + "\n"
	                           "down 300 232\nwait 3\nup\nwait 90    # the pipe's spot\n"
	                           "shot " + after + "\n" + ollie +
	                           "shot " + again + "\n"
	                           "wait 50             # two seconds after the landing\n"
	                           "shot " + gone + "\nquit\n";
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 " +
	                       game.inputScript("map.txt", script)));
	EXPECT_EQ(0, game.wait(180)) << game.log();
	for (const std::string* shot : {&before, &landed, &map, &after, &again, &gone})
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
	// The texts of the HUD are drawn after everything else: they go while the map is up.
	ASSERT_GT(whiteIn(landed, TRICK_NAME), 20) << "the ollie's name as it lands";
	ASSERT_GT(yellowIn(landed, SCORE), 5) << "the score";
	EXPECT_EQ(whiteIn(map, TRICK_NAME), 0) << "no trick's name over the map";
	EXPECT_EQ(yellowIn(map, TRICK_POINTS), 0) << "no points over the map";
	EXPECT_EQ(yellowIn(map, SCORE), 0) << "no score over the map";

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
	EXPECT_GT(yellowIn(after, SCORE), 5) << "the score is back";

	// A trick's name and points show as it lands, and have gone two seconds later.
	EXPECT_GT(whiteIn(again, TRICK_NAME), 20) << "the ollie's name";
	EXPECT_GT(yellowIn(again, TRICK_POINTS), 5) << "its points";
	EXPECT_EQ(whiteIn(gone, TRICK_NAME), 0) << "the name has gone";
	EXPECT_EQ(yellowIn(gone, TRICK_POINTS), 0) << "the points have gone";

	// The music button, labelled, right under the pause button; none of it left of the screen's middle, where
	// the score, the timer and the objective are written.
	EXPECT_GT(buttonBlue(before, 410, 50, 470, 70), 100) << "the music button";
	EXPECT_GT(white(before, 404, 46, 476, 74), 10) << "its label";
	EXPECT_EQ(buttonBlue(before, 0, 30, 240, 80), 0) << "no button over the score's panels";
}
