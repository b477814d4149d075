// The game's frames keep coming while the online service's host name is being looked up: with a name server
// that never answers, the splash shows in the window while the start-up's lookup waits.
#include "DemoDataGame.h"
#include "XScreenshot.h"
#include "silent_name_server.h"
#include "xvfb_server.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
TEST(NameLookupWindow, SplashShowsWhileTheNameServerNeverAnswers)
{
	XvfbServer server;
	if (!server.start())
		GTEST_SKIP() << "no X server could be started (Xvfb)";
	SilentNameServer names;
	ASSERT_NE(0, names.port());
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	// A lookup that held the main thread would hold it for 30 s five times over.
	ASSERT_TRUE(game.start("-u SDL_VIDEODRIVER DISPLAY=" + server.display() + " SDL_VIDEO_WINDOW_POS=0,0" +
	                       " SKATE_NAME_SERVER=" + names.setting() + " 'RES_OPTIONS=timeout:30 attempts:5'"));

	const std::string question = names.question(20000);
	ASSERT_TRUE(SilentNameServer::asksFor(question, "ovrin.plankora.example"))
		<< "the start-up did not look the service's host up\n" << game.log();

	// The window opens black; the splash's logo has a red top-left corner.
	XScreenshot shot;
	const bool logoSeen = waitForScreen(
		shot, server.display(), game.folder() + "/../screen.ppm", 30,
		[](const XScreenshot& s) { return looksLike(s.pixel(20, 20), {255, 0, 0}); }, [&] { return game.running(); });
	EXPECT_TRUE(logoSeen) << "no frame was drawn while the lookup waited\n" << game.log();
	EXPECT_TRUE(game.shownOn(server.display())) << game.log();
}
} // namespace
