// The HUD's controls under fingers on the real game, driven by an input script: a finger that holds the stick
// and slides onto the A button, then lifts, leaves A unlit; the stick floats under a touch in its half of the
// screen, and a push from where it is drawn steers the skater.
#include "DemoDataGame.h"
#include "PrintedPositions.h"
#include "ScreenChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

TEST(HudTouch, AFingerSlidFromTheStickOntoAAndLiftedLeavesAUnlit)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	const std::string script = std::string(TO_A_FREE_RIDE) + "shot " + game.path("idle.png") + "\n"
	                           "down 95 191         # the stick\n"
	                           "wait 3\n"
	                           "move 250 250\n"
	                           "wait 3\n"
	                           "move 438 278        # onto A\n"
	                           "wait 3\n"
	                           "up\n"
	                           "wait 30\n"
	                           "shot " + game.path("lifted.png") + "\n"
	                           "quit\n";
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 " +
	                       game.inputScript("slide.txt", script)));
	EXPECT_EQ(0, game.wait(180)) << game.log();
	ASSERT_NE(std::string::npos, game.log().find("screenshot " + game.path("lifted.png"))) << game.log();
	const std::vector<ScreenshotPixel> idle = screenshotPixels(game.path("idle.png"), {{438, 278}}),
	                                   lifted = screenshotPixels(game.path("lifted.png"), {{438, 278}});
	ASSERT_EQ(idle.size(), 1u);
	ASSERT_EQ(lifted.size(), 1u);
	ASSERT_TRUE(idle[0].g < 180 && idle[0].g > idle[0].r + 40) << "the A button, idle " << idle[0];
	EXPECT_TRUE(lifted[0].near(idle[0].r, idle[0].g, idle[0].b, 12)) << "A after the finger lifted " << lifted[0];
}

TEST(HudTouch, TheStickFloatsUnderATouchAndAPushFromWhereItIsDrawnSteersTheSkater)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	// The stick rests at (90, 230); a touch at (180, 140) floats it 2 pixels short of the finger each way, its
	// centre to (178, 142). Pushed up from there the skater rides straight ahead, then pushed right it turns right.
	const std::string script = std::string(TO_A_FREE_RIDE) + "shot " + game.path("idle.png") + "\n"
	                           "down 180 140\n"
	                           "wait 2\n"
	                           "shot " + game.path("floated.png") + "\n"
	                           "key v\n"
	                           "move 180 100        # up\n"
	                           "wait 60\n"
	                           "key v\n"
	                           "move 220 142        # right\n"
	                           "wait 30\n"
	                           "key v\n"
	                           "up\n"
	                           "quit\n";
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 " +
	                       game.inputScript("float.txt", script)));
	EXPECT_EQ(0, game.wait(180)) << game.log();
	ASSERT_NE(std::string::npos, game.log().find("screenshot " + game.path("floated.png"))) << game.log();

	// The knob, nearly white, is drawn in the stick's middle: at rest, then under the finger.
	const std::string idle = game.path("idle.png"), floated = game.path("floated.png");
	ASSERT_GT(white(idle, 82, 222, 98, 238), 20) << "the knob at rest";
	EXPECT_GT(white(floated, 170, 134, 186, 150), 20) << "the knob under the finger";
	EXPECT_EQ(white(floated, 82, 222, 98, 238), 0) << "nothing left at rest";

	const std::vector<Position> at = printedPositions(game.log());
	ASSERT_EQ(at.size(), 3u) << game.log();
	EXPECT_GT(std::hypot(at[1].x - at[0].x, at[1].y - at[0].y), 300) << "ridden off" << pathText(at);
	EXPECT_NEAR(at[1].yaw, at[0].yaw, 2) << "straight ahead";
	const double turned = std::remainder(at[2].yaw - at[1].yaw, 360.0);
	EXPECT_GT(turned, 20) << "turned right (towards the east)";
}
