// The real game on the demo data with SKATE_START=park: from the intro straight into a run of the demo park.
// The level loads in 1 + W + 15 updates (W: the world's own steps) behind the loading screen with no file
// missing, then the park is played: the frames the player sees show the loading screen first, then the park
// from the chase camera with the skater on its start and the HUD over it, right side up and unmirrored. In the
// window, taps (real pointer events through the X server's test extension) and a loss of the X input focus
// pause into the pause menu, resume and quit.
#include "DemoDataGame.h"
#include "xvfb_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace
{
struct Rgb
{
	int r = -1, g = -1, b = -1;
};

std::ostream& operator<<(std::ostream& out, const Rgb& c)
{
	return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

//! One frame shot: 480 x 320 binary PPM.
class Shot
{
public:
	bool read(const std::string& file)
	{
		std::ifstream in(file, std::ios::binary);
		std::string magic;
		int maxValue = 0;
		in >> magic >> m_width >> m_height >> maxValue;
		in.get();
		m_samples.assign(static_cast<size_t>(m_width) * m_height * 3, 0);
		in.read(reinterpret_cast<char*>(m_samples.data()), static_cast<std::streamsize>(m_samples.size()));
		return magic == "P6" && m_width == 480 && m_height == 320 &&
		       in.gcount() == static_cast<std::streamsize>(m_samples.size());
	}

	Rgb pixel(int x, int y) const
	{
		const unsigned char* p = &m_samples[(static_cast<size_t>(y) * m_width + x) * 3];
		return {p[0], p[1], p[2]};
	}

private:
	int m_width = 0, m_height = 0;
	std::vector<unsigned char> m_samples;
};

//! Each channel high (at least 180) or low (at most 70), as the 16-bit frame keeps a pure colour.
bool looksLike(const Rgb& seen, const Rgb& pure)
{
	auto near = [](int value, int target) { return target ? value >= 180 : value >= 0 && value <= 70; };
	return near(seen.r, pure.r) && near(seen.g, pure.g) && near(seen.b, pure.b);
}

//! Each channel within 24 of the expected value (the frame keeps 5 or 6 bits a channel).
bool close(const Rgb& seen, const Rgb& expected)
{
	auto near = [](int value, int target) { return value >= target - 24 && value <= target + 24; };
	return near(seen.r, expected.r) && near(seen.g, expected.g) && near(seen.b, expected.b);
}

//! The first character as the chase camera shows it, wherever the pose puts its parts: its skin, its red shirt
//! or its navy trousers.
bool firstSkater(const Rgb& seen)
{
	return close(seen, {230, 190, 150}) || close(seen, {200, 40, 40}) || close(seen, {50, 60, 110});
}

std::vector<std::string> shotsIn(const std::string& folder)
{
	std::vector<std::string> files;
	for (const auto& entry : std::filesystem::directory_iterator(folder))
		if (entry.path().extension() == ".ppm")
			files.push_back(entry.path().string());
	std::sort(files.begin(), files.end());
	return files;
}

//! Areas of the demo park: the area descriptors its world list names ("park_<name>.array").
int demoParkAreas(const DemoDataGame& game)
{
	int areas = 0;
	for (const auto& entry : std::filesystem::directory_iterator(game.folder()))
	{
		const std::string name = entry.path().filename().string();
		if (name.rfind("park_", 0) == 0 && entry.path().extension() == ".array")
			++areas;
	}
	return areas;
}

//! Waits until the log holds `text` and then `moreShots` further shots were written; false on time-out.
bool waitFor(DemoDataGame& game, const std::string& text, const std::string& shots, size_t moreShots, int seconds)
{
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(guardSeconds(seconds));
	while (game.log().find(text) == std::string::npos)
	{
		if (!game.running() || std::chrono::steady_clock::now() > deadline)
			return false;
		std::this_thread::sleep_for(std::chrono::milliseconds(50));
	}
	const size_t seen = shotsIn(shots).size();
	while (shotsIn(shots).size() < seen + moreShots)
	{
		if (!game.running() || std::chrono::steady_clock::now() > deadline)
			return false;
		std::this_thread::sleep_for(std::chrono::milliseconds(50));
	}
	return true;
}

//! Runs the game into the park with `display` (empty: headless) until 30 more shots after the load, then
//! checks the log, the load count, the loading screen and the park; `last` is the last shot.
void checkParkRun(DemoDataGame& game, const std::string& display, Shot& last)
{
	ASSERT_TRUE(game.makeFolder());
	const std::string shots = game.scratch("shots");
	const std::string screen = display.empty() ? "-u DISPLAY SDL_VIDEODRIVER=dummy" : "-u SDL_VIDEODRIVER DISPLAY=" + display +
	                                                                               " SDL_VIDEO_WINDOW_POS=0,0";
	ASSERT_TRUE(game.start(screen + " SKATE_START=park LANG=en_US.UTF-8 SKATE_SHOT_EVERY=2 SKATE_SHOTS=" + shots));
	ASSERT_TRUE(waitFor(game, "Level loaded in", shots, 30, 180)) << game.log();
	const std::string log = game.log();
	if (!display.empty())
	{
		EXPECT_TRUE(game.shownOn(display)) << log;
	}

	std::smatch counts;
	ASSERT_TRUE(std::regex_search(log, counts, std::regex("Level loaded in (\\d+) updates \\((\\d+) steps of the world\\)")));
	const int areas = demoParkAreas(game);
	ASSERT_GT(areas, 0);
	EXPECT_EQ(std::stoi(counts[2]), 2 * areas + 13) << "a level of n areas takes 2n + 13 world steps";
	EXPECT_EQ(std::stoi(counts[1]), 1 + std::stoi(counts[2]) + 15);

	// The loading screen: every background has a red block top-left and a green bar along its bottom.
	const Rgb red{255, 0, 0}, green{0, 255, 0};
	const std::vector<std::string> files = shotsIn(shots);
	size_t loadingShot = files.size();
	Shot shot;
	for (size_t i = 0; i < files.size() && loadingShot == files.size(); ++i)
		if (shot.read(files[i]) && looksLike(shot.pixel(10, 10), red) && looksLike(shot.pixel(240, 314), green) &&
		    !looksLike(shot.pixel(10, 314), red))
			loadingShot = i;
	ASSERT_LT(loadingShot, files.size()) << "no frame showed the loading screen upright";

	// The park from the chase camera, a while into play: the skater stands in the middle of the picture on
	// the grey ground under the blue sky; the skater's intro runs, its message window over the HUD's controls
	// at the bottom, the message written in white right of the board.
	ASSERT_TRUE(last.read(files.back()));
	const Rgb ground{150, 150, 160}, sky{110, 170, 235};
	EXPECT_TRUE(close(last.pixel(460, 300), ground)) << "ground " << last.pixel(460, 300);
	EXPECT_TRUE(close(last.pixel(20, 300), ground)) << "ground " << last.pixel(20, 300);
	EXPECT_TRUE(firstSkater(last.pixel(240, 150))) << "skater " << last.pixel(240, 150);
	EXPECT_TRUE(firstSkater(last.pixel(240, 180))) << "skater " << last.pixel(240, 180);
	EXPECT_TRUE(close(last.pixel(240, 90), sky)) << "sky above the skater's head " << last.pixel(240, 90);
	EXPECT_TRUE(close(last.pixel(120, 30), sky)) << "sky " << last.pixel(120, 30);
	EXPECT_TRUE(close(last.pixel(170, 170), ground)) << "the skater stands alone in the middle " << last.pixel(170, 170);
	int written = 0;
	for (int y = 220; y < 236; ++y)
		for (int x = 300; x < 430; ++x)
		{
			const Rgb p = last.pixel(x, y);
			written += p.r >= 200 && p.g >= 200 && p.b >= 200;
		}
	EXPECT_GT(written, 15) << "the intro's message";
	// Known: the demo data has no state graphs for the skater yet (it stands still), which the skater reports.
	std::string trouble = troubleLines(game.log());
	const std::string noGraphs = "ERROR: Automat: no graph file for resource id -1\n";
	for (size_t at = trouble.find(noGraphs); at != std::string::npos; at = trouble.find(noGraphs))
		trouble.erase(at, noGraphs.size());
	EXPECT_EQ("", trouble);
}

TEST(ParkRun, TheDemoParkLoadsBehindTheLoadingScreenAndIsPlayed)
{
	DemoDataGame game;
	Shot last;
	checkParkRun(game, "", last);
}

TEST(ParkRun, TheWindowShowsThePlayedParkAsTheFramesAre)
{
	XvfbServer server;
	if (!server.start())
		GTEST_SKIP() << "no X server could be started (Xvfb)";
	DemoDataGame game;
	Shot last;
	checkParkRun(game, server.display(), last);
	if (HasFatalFailure())
		return;
	// The X screen, taken by ImageMagick's import while the game is held still: the window at its top-left
	// corner shows one of the last frames the game shot (the skater's idle pose moves, so the window is
	// compared with the shots of the moment it was taken, not with an earlier one).
	ASSERT_TRUE(game.signal(SIGSTOP));
	const std::string file = game.scratch("screen") + "/screen.ppm";
	const std::string command = "DISPLAY=" + server.display() + " import -window root -depth 8 -crop 480x320+0+0 ppm:" +
	                            file + " 2> /dev/null";
	ASSERT_EQ(0, std::system(command.c_str()));
	game.kill();
	Shot screen;
	ASSERT_TRUE(screen.read(file));
	const std::vector<std::pair<int, int>> points = {{240, 150}, {90, 230}, {438, 278}, {120, 30}};
	auto showsOnWindow = [&](const Shot& frame) {
		return std::all_of(points.begin(), points.end(), [&](const std::pair<int, int>& point) {
			return close(screen.pixel(point.first, point.second), frame.pixel(point.first, point.second));
		});
	};
	// The newest shot may have been cut short by the stop; a frame shown may lie between two shots.
	const std::vector<std::string> files = shotsIn(game.scratch("shots"));
	bool shown = false;
	for (size_t back = 1; back <= 3 && back <= files.size() && !shown; ++back)
	{
		Shot frame;
		shown = frame.read(files[files.size() - back]) && showsOnWindow(frame);
	}
	EXPECT_TRUE(shown) << "the window at 240, 150: " << screen.pixel(240, 150) << "; the frame last checked: "
	                   << last.pixel(240, 150);
}

//! A tap at (x, y) of the X screen: the pointer moves there, presses and releases its first button, through
//! the X test extension (python3 over libX11 and libXtst).
bool tap(const std::string& display, int x, int y)
{
	const std::string script =
	    "import ctypes, time\n"
	    "x11 = ctypes.CDLL('libX11.so.6'); xtest = ctypes.CDLL('libXtst.so.6')\n"
	    "x11.XOpenDisplay.restype = ctypes.c_void_p\n"
	    "d = ctypes.c_void_p(x11.XOpenDisplay(b'" + display + "'))\n"
	    "assert d.value\n"
	    "xtest.XTestFakeMotionEvent(d, -1, " + std::to_string(x) + ", " + std::to_string(y) + ", 0); x11.XFlush(d)\n"
	    "time.sleep(0.2)\n"
	    "xtest.XTestFakeButtonEvent(d, 1, 1, 0); x11.XFlush(d); time.sleep(0.2)\n"
	    "xtest.XTestFakeButtonEvent(d, 1, 0, 0); x11.XFlush(d)\n"
	    "x11.XCloseDisplay(d)\n";
	const std::string command = "python3 -c \"" + script + "\"";
	return std::system(command.c_str()) == 0;
}

//! The window loses the X input focus for half a second (the focus goes to nobody), then focus follows the
//! pointer again.
bool loseFocus(const std::string& display)
{
	const std::string script =
	    "import ctypes, time\n"
	    "x11 = ctypes.CDLL('libX11.so.6')\n"
	    "x11.XOpenDisplay.restype = ctypes.c_void_p\n"
	    "d = ctypes.c_void_p(x11.XOpenDisplay(b'" + display + "'))\n"
	    "assert d.value\n"
	    "x11.XSetInputFocus(d, ctypes.c_ulong(0), 0, ctypes.c_ulong(0)); x11.XSync(d, 0)\n"
	    "time.sleep(0.5)\n"
	    "x11.XSetInputFocus(d, ctypes.c_ulong(1), 0, ctypes.c_ulong(0)); x11.XSync(d, 0)\n"
	    "x11.XCloseDisplay(d)\n";
	const std::string command = "python3 -c \"" + script + "\"";
	return std::system(command.c_str()) == 0;
}

//! How many times `text` stands in `log`.
size_t countOf(const std::string& log, const std::string& text)
{
	size_t count = 0;
	for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size()))
		++count;
	return count;
}

//! Waits for `count` more shots, then reads the last one.
bool nextShot(DemoDataGame& game, const std::string& shots, size_t count, Shot& shot)
{
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(guardSeconds(60));
	const size_t seen = shotsIn(shots).size();
	while (shotsIn(shots).size() < seen + count)
	{
		if (!game.running() || std::chrono::steady_clock::now() > deadline)
			return false;
		std::this_thread::sleep_for(std::chrono::milliseconds(50));
	}
	return shot.read(shotsIn(shots).back());
}

// The demo pause menu: its dark panel over the whole screen, its six buttons (blue, 200 pixels wide, 32 high)
// in a column from x 140: resume at y 30, quit at y 255. The HUD's pause button is the grey square at 440, 8.
const Rgb PAUSE_PANEL{20, 24, 48}, PAUSE_BUTTON{60, 90, 170};

//! The pause screen over the whole frame, the HUD hidden.
void expectPauseScreen(const Shot& shot)
{
	EXPECT_TRUE(close(shot.pixel(320, 46), PAUSE_BUTTON)) << "resume button " << shot.pixel(320, 46);
	EXPECT_TRUE(close(shot.pixel(320, 271), PAUSE_BUTTON)) << "quit button " << shot.pixel(320, 271);
	EXPECT_TRUE(close(shot.pixel(240, 70), PAUSE_PANEL)) << "between the buttons " << shot.pixel(240, 70);
	EXPECT_TRUE(close(shot.pixel(60, 160), PAUSE_PANEL)) << "left of the buttons " << shot.pixel(60, 160);
	EXPECT_TRUE(close(shot.pixel(456, 24), PAUSE_PANEL)) << "the HUD is hidden " << shot.pixel(456, 24);
	// The resume button's white label "Resume" (DejaVu Sans at 14 pixels) starts at its left end.
	auto ink = [&](int left, int right) {
		int count = 0;
		for (int y = 32; y < 60; ++y)
			for (int x = left; x < right; ++x)
				count += looksLike(shot.pixel(x, y), {255, 255, 255});
		return count;
	};
	EXPECT_GT(ink(142, 210), 40) << "the label is drawn";
	EXPECT_EQ(ink(230, 338), 0) << "and only at the button's left";
}

//! The park, as play shows it; with the HUD's controls over it unless the tutorial's dialogue holds them.
void expectPlay(const Shot& shot, bool hudControls = true)
{
	const Rgb sky{110, 170, 235};
	EXPECT_TRUE(firstSkater(shot.pixel(240, 150))) << "skater " << shot.pixel(240, 150);
	EXPECT_TRUE(close(shot.pixel(120, 30), sky)) << "sky " << shot.pixel(120, 30);
	if (!hudControls)
		return;
	const Rgb knob = shot.pixel(90, 230);
	EXPECT_TRUE(knob.r >= 200 && knob.g >= 200 && knob.b >= 200) << "the stick's knob " << knob;
	const Rgb a = shot.pixel(438, 278);
	EXPECT_GT(a.g, a.r + 40) << "the A button " << a;
}

TEST(ParkRun, AFocusLossOpensThePauseMenuWhichResumesAndQuitsToTheMainMenu)
{
	XvfbServer server;
	if (!server.start())
		GTEST_SKIP() << "no X server could be started (Xvfb)";
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	const std::string shots = game.scratch("shots");
	ASSERT_TRUE(game.start("-u SDL_VIDEODRIVER DISPLAY=" + server.display() +
	                       " SDL_VIDEO_WINDOW_POS=0,0 SKATE_START=park LANG=en_US.UTF-8 SKATE_SHOT_EVERY=2 SKATE_SHOTS=" + shots));
	// A first run opens on the skater's intro (about three seconds with the phone out), then its tutorial: the
	// pause is tried once the tutorial has begun.
	ASSERT_TRUE(waitFor(game, "Level loaded in", shots, 90, 180)) << game.log();
	EXPECT_TRUE(game.shownOn(server.display())) << game.log();
	Shot shot;
	ASSERT_TRUE(nextShot(game, shots, 1, shot));
	expectPlay(shot, false);

	// The tutorial's dialogue keeps the HUD's controls, its pause button among them, for itself: a loss of focus
	// pauses all the same.
	ASSERT_TRUE(loseFocus(server.display()));
	ASSERT_TRUE(nextShot(game, shots, 10, shot)) << game.log();
	expectPauseScreen(shot);

	ASSERT_TRUE(tap(server.display(), 240, 46)); // resume
	ASSERT_TRUE(nextShot(game, shots, 10, shot)) << game.log();
	expectPlay(shot, false);

	// And again, to quit.
	ASSERT_TRUE(loseFocus(server.display()));
	ASSERT_TRUE(nextShot(game, shots, 10, shot)) << game.log();
	expectPauseScreen(shot);
	ASSERT_TRUE(tap(server.display(), 240, 271)); // quit: back to the main menu
	const size_t menusBefore = countOf(game.log(), "Main menu loaded");
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(guardSeconds(60));
	while (countOf(game.log(), "Main menu loaded") == menusBefore && game.running() &&
	       std::chrono::steady_clock::now() < deadline)
		std::this_thread::sleep_for(std::chrono::milliseconds(50));
	EXPECT_GT(countOf(game.log(), "Main menu loaded"), menusBefore) << game.log();
	game.kill();
}
} // namespace
