// The game's window on a real X server during the splash: the demo logo is shown right side up in the
// 480 x 320 landscape window, each of its four corner colours in its own corner.
#include "DemoDataGame.h"
#include "XScreenshot.h"
#include "xvfb_server.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
TEST(SplashWindow, LogoStandsUprightInTheLandscapeWindow)
{
	XvfbServer server;
	if (!server.start())
		GTEST_SKIP() << "no X server could be started (Xvfb)";
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	// No window manager places the window: it opens at the screen's top-left corner.
	// The game runs on into the main menu; its script ends it a few seconds after the splash.
	ASSERT_TRUE(game.start("-u SDL_VIDEODRIVER DISPLAY=" + server.display() + " SDL_VIDEO_WINDOW_POS=0,0 " +
	                       game.inputScript("quit.txt", "wait 240\nquit\n")));

	// The logo's corners, in the window's landscape frame: 40-pixel squares, sampled 20 pixels in.
	const Rgb black{0, 0, 0}, red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, yellow{255, 255, 0};
	const std::string shotFile = game.folder() + "/../screen.ppm";
	XScreenshot shot;
	// The window opens black; the first frame of the splash shows the logo.
	const bool logoSeen = waitForScreen(
		shot, server.display(), shotFile, 30, [&](const XScreenshot& s) { return !looksLike(s.pixel(20, 20), black); },
		[&] { return game.running(); });
	ASSERT_TRUE(logoSeen) << "nothing was drawn in the window's top-left corner\n" << game.log();
	EXPECT_TRUE(looksLike(shot.pixel(20, 20), red)) << "top-left " << shot.pixel(20, 20);
	EXPECT_TRUE(looksLike(shot.pixel(459, 20), green)) << "top-right " << shot.pixel(459, 20);
	EXPECT_TRUE(looksLike(shot.pixel(20, 299), blue)) << "bottom-left " << shot.pixel(20, 299);
	EXPECT_TRUE(looksLike(shot.pixel(459, 299), yellow)) << "bottom-right " << shot.pixel(459, 299);
	EXPECT_FALSE(looksLike(shot.pixel(240, 20), red)) << "the corners are squares, not a red band";
	EXPECT_EQ(0, game.wait(60)) << game.log();
	EXPECT_TRUE(game.shownOn(server.display())) << game.log();
}
} // namespace
