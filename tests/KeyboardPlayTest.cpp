// The real game played with the keyboard, driven by an input script: in a free ride the keys alone (W, S, A, D
// steer and push, L is A, K is B) ollie and ride the skater off, and in a first career run one mouse for the
// tutorial's windows and the keys for its tricks do the jump and the air lessons, the shuv-it (down and B) among
// them.
#include "DemoDataGame.h"
#include "ScreenChecks.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
//! A key held for `frames` frames.
std::string keyFor(const std::string& name, int frames)
{
	return "keydown " + name + "\nwait " + std::to_string(frames) + "\nkeyup " + name + "\n";
}
} // namespace

TEST(KeyboardPlay, InAFreeRideTheKeysAloneOllieAndRide)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	const std::string script = std::string(TO_A_FREE_RIDE) + "shot " + game.path("standing.png") + "\n" +
	                           keyFor("l", 3) + "wait 3\n"
	                           "shot " + game.path("ollie.png") + "\n"
	                           "wait 40\n"
	                           "shot " + game.path("landed.png") + "\n"
	                           "keydown w\n"
	                           "wait 150\n"
	                           "shot " + game.path("ride.png") + "\n"
	                           "keyup w\n"
	                           "quit\n";
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 " +
	                       game.inputScript("keys.txt", script)));
	EXPECT_EQ(0, game.wait(180)) << game.log();
	ASSERT_NE(std::string::npos, game.log().find("screenshot " + game.path("ride.png"))) << game.log();

	// L: the skater ollies where it stands and lands back.
	const int feet = skaterFeet(game.path("standing.png"), FIRST_SKATER);
	ASSERT_GT(feet, 160) << "the skater's feet stand below the middle of the picture";
	EXPECT_LT(skaterFeet(game.path("ollie.png"), FIRST_SKATER), feet - 30) << "in the air";
	EXPECT_NEAR(skaterFeet(game.path("landed.png"), FIRST_SKATER), feet, 4) << "landed";

	// W held: the skater rides off with the chase camera, so the park around the horizon is seen from elsewhere.
	const std::vector<std::pair<int, int>> below = grid(0, 100, 480, 190, 6);
	const std::vector<ScreenshotPixel> before = screenshotPixels(game.path("landed.png"), below),
	                                   after = screenshotPixels(game.path("ride.png"), below);
	ASSERT_EQ(before.size(), after.size());
	ASSERT_FALSE(before.empty());
	int changed = 0;
	for (size_t i = 0; i < before.size(); ++i)
		changed += after[i].near(before[i].r, before[i].g, before[i].b, 24) ? 0 : 1;
	EXPECT_GT(changed, int(before.size()) / 4) << "of " << before.size() << " points around the horizon";
}

TEST(KeyboardPlay, TheTutorialsJumpAndAirLessonsAreDoneWithOneMouseAndTheKeys)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	const std::string ollie = keyFor("l", 3);
	// Each air trick off an ollie: the direction held, B tapped while in the air.
	const std::string shuvIt = ollie + "keydown s\n" + keyFor("k", 2) + "keyup s\nwait 40\n";
	const std::string noseGrab = ollie + "keydown w\n" + keyFor("k", 2) + "keyup w\nwait 40\n";
	const std::string script = "wait 240            # the intro ends; the tutorial's first dialogue box\n"
	                           "wait 60\n"
	                           "tap 240 160\n"
	                           "wait 60\n"
	                           "tap 240 160         # the first instruction window\n"
	                           "wait 60\n"
	                           "tap 240 160         # starts the jump lesson\n"
	                           "wait 15\n" +
	                           ollie + "wait 30\n" + keyFor("s", 40) +
	                           "wait 120            # the air lesson's window\n"
	                           "shot " + game.path("air-window.png") + "\n"
	                           "tap 240 160         # starts it\n"
	                           "wait 20\n"
	                           "shot " + game.path("air-list.png") + "\n" +
	                           shuvIt + "shot " + game.path("shuv-it.png") + "\n" + noseGrab +
	                           "shot " + game.path("air-done.png") + "\n"
	                           "quit\n";
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SKATE_START=park LANG=en_US.UTF-8 " +
	                       game.inputScript("tutorial.txt", script)));
	EXPECT_EQ(0, game.wait(180)) << game.log();
	ASSERT_NE(std::string::npos, game.log().find("screenshot " + game.path("air-done.png"))) << game.log();

	// The jump lesson was done by L: the air lesson's window came up, then its list of two tricks.
	const std::string window = game.path("air-window.png");
	EXPECT_GT(countNear(window, 100, 92, 290, 116, 255, 220, 60), 5) << "the air lesson's title";
	const std::string list = game.path("air-list.png");
	EXPECT_GT(countNear(list, 312, 94, 472, 112, 255, 255, 255), 10) << "the shuv-it, first in the list";
	EXPECT_GT(countNear(list, 312, 114, 472, 132, 255, 255, 255), 10) << "the nose grab, second";
	// S and K off an ollie struck the shuv-it from the list; W and K the nose grab, which ends the lesson.
	EXPECT_EQ(countNear(game.path("shuv-it.png"), 312, 94, 472, 112, 255, 255, 255), 0) << "the shuv-it is done";
	EXPECT_EQ(countNear(game.path("air-done.png"), 312, 94, 472, 132, 255, 255, 255), 0) << "the lesson is done";
}

namespace
{
//! The mean column of the skater's colour over the picture; -1 when none shows.
double skaterColumn(const std::string& png)
{
	const std::vector<std::pair<int, int>> points = grid(0, 0, 480, 320, 4);
	const std::vector<ScreenshotPixel> pixels = screenshotPixels(png, points);
	double sum = 0;
	int n = 0;
	for (size_t i = 0; i < pixels.size(); ++i)
		if (pixels[i].near(FIRST_SKATER[0], FIRST_SKATER[1], FIRST_SKATER[2], 24))
		{
			sum += points[i].first;
			++n;
		}
	return n > 0 ? sum / n : -1;
}
} // namespace

// The camera's development keys on the real program: C starts the adjustment of the camera's offset, whose item
// keys are the window system's arrow symbols (273 to 276); the arrows arrive as the engine's key codes, which
// adjust nothing.
TEST(KeyboardPlay, TheArrowsTheDeviceReportsAreNotTheCamerasAdjustmentKeys)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	std::string script = std::string(TO_A_FREE_RIDE) + "shot " + game.path("before.png") + "\n"
	                     "key up              # outside the adjustment: nothing\n"
	                     "wait 3\n"
	                     "shot " + game.path("up-alone.png") + "\n"
	                     "key c\n"
	                     "wait 3\n";
	for (int i = 0; i < 16; ++i)
		script += "key up\nwait 2\n";
	script += "wait 10\nshot " + game.path("moved.png") + "\nquit\n";
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 " +
	                       game.inputScript("camera.txt", script)));
	EXPECT_EQ(0, game.wait(180)) << game.log();
	ASSERT_NE(std::string::npos, game.log().find("screenshot " + game.path("moved.png"))) << game.log();

	const double before = skaterColumn(game.path("before.png"));
	ASSERT_GT(before, 0) << "the skater shows";
	EXPECT_NEAR(skaterColumn(game.path("up-alone.png")), before, 2.0) << "the arrow alone moves nothing";
	const double moved = skaterColumn(game.path("moved.png"));
	ASSERT_GT(moved, 0);
	EXPECT_NEAR(moved, before, 2.0) << "16 arrows in the adjustment move nothing either";
}
