// The HUD's buttons under fingers on the real game, driven by an input script: a finger that holds the stick
// and slides onto the A button, then lifts, leaves A unlit.
#include "DemoDataGame.h"
#include "ScreenChecks.h"

#include <gtest/gtest.h>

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
