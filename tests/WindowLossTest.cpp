// Losing the window ends the game cleanly: destroyed by another program, or its X connection killed, the game
// says so on one line and ends with status 0, without X error reports.
#include "DemoDataGame.h"
#include "XScreenshot.h"
#include "xvfb_server.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <string>

namespace
{
//! What a command prints on standard output.
std::string outputOf(const std::string& command)
{
	std::string output;
	if (FILE* pipe = popen(command.c_str(), "r"))
	{
		char buffer[512];
		while (std::fgets(buffer, sizeof buffer, pipe))
			output += buffer;
		pclose(pipe);
	}
	return output;
}

//! The id of the top-level window named `caption`, as xwininfo prints it ("0x..."); empty when there is none.
std::string windowId(const std::string& display, const std::string& caption)
{
	const std::string tree = outputOf("xwininfo -display " + display + " -root -children 2> /dev/null");
	const size_t named = tree.find("\"" + caption + "\"");
	if (named == std::string::npos)
		return "";
	const size_t start = tree.rfind("0x", named);
	return start == std::string::npos ? "" : tree.substr(start, tree.find(' ', start) - start);
}

// Each way of losing the window: a shell command run with DISPLAY and WINDOW set, and the game's report.
struct Loss
{
	const char* name;
	const char* command;
	const char* report;
};

const Loss LOSSES[] = {
	{"destroyed",
	 "python3 -c 'import ctypes, os; x = ctypes.CDLL(\"libX11.so.6\"); x.XOpenDisplay.restype = ctypes.c_void_p; "
	 "d = ctypes.c_void_p(x.XOpenDisplay(os.environ[\"DISPLAY\"].encode())); "
	 "x.XDestroyWindow(d, ctypes.c_ulong(int(os.environ[\"WINDOW\"], 16))); x.XSync(d, 0); x.XCloseDisplay(d)'",
	 "The game window was closed by another program: the game ends"},
	{"killed", "xkill -id \"$WINDOW\" > /dev/null", "The connection to the X display was lost: the game ends"},
};

class WindowLoss : public testing::TestWithParam<Loss>
{
};

TEST_P(WindowLoss, EndsTheGameWithStatusZeroAndOneLine)
{
	XvfbServer server;
	if (!server.start())
		GTEST_SKIP() << "no X server could be started (Xvfb)";
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	ASSERT_TRUE(game.start("-u SDL_VIDEODRIVER DISPLAY=" + server.display() + " SDL_VIDEO_WINDOW_POS=0,0"));
	XScreenshot shot;
	ASSERT_TRUE(waitForScreen(
		shot, server.display(), game.folder() + "/../screen.ppm", 30,
		[](const XScreenshot& s) { return looksLike(s.pixel(20, 20), {255, 0, 0}); }, [&] { return game.running(); }))
		<< "the splash did not show\n" << game.log();

	// Held still, the game cannot reach the end of its splash (and of the program) before the window goes.
	ASSERT_TRUE(game.signal(SIGSTOP));
	const std::string window = windowId(server.display(), "skate");
	const std::string command = "export DISPLAY=" + server.display() + " WINDOW=" + window + "; " + GetParam().command;
	const int status = window.empty() ? -1 : std::system(command.c_str());
	ASSERT_TRUE(game.signal(SIGCONT));
	ASSERT_FALSE(window.empty()) << outputOf("xwininfo -display " + server.display() + " -root -children");
	ASSERT_EQ(0, status) << command;

	EXPECT_EQ(0, game.wait(30)) << game.log();
	EXPECT_TRUE(game.shownOn(server.display())) << game.log();
	const std::string log = game.log();
	EXPECT_NE(std::string::npos, log.find(std::string(GetParam().report) + "\n")) << log;
	EXPECT_EQ(std::string::npos, log.find("X Error")) << log;
	EXPECT_EQ(std::string::npos, log.find("XIO")) << log;
}

INSTANTIATE_TEST_SUITE_P(Ways, WindowLoss, testing::ValuesIn(LOSSES),
                         [](const testing::TestParamInfo<Loss>& info) { return std::string(info.param.name); });
} // namespace
