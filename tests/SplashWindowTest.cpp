// The game's window on a real X server during the splash: the demo logo is shown right side up in the
// 480 x 320 landscape window, each of its four corner colours in its own corner.
#include "DemoDataGame.h"
#include "xvfb_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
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

//! A screenshot of the whole X screen, taken by ImageMagick's import as a binary PPM.
class Screenshot
{
public:
	bool take(const std::string& display, const std::string& file)
	{
		const std::string command = "DISPLAY=" + display + " import -window root -depth 8 ppm:" + file + " 2> /dev/null";
		if (std::system(command.c_str()) != 0)
			return false;
		std::ifstream in(file, std::ios::binary);
		std::string magic;
		int maxValue = 0;
		in >> magic >> m_width >> m_height >> maxValue;
		in.get(); // the one blank before the samples
		m_samples.assign(static_cast<size_t>(m_width) * m_height * 3, 0);
		in.read(reinterpret_cast<char*>(m_samples.data()), static_cast<std::streamsize>(m_samples.size()));
		return magic == "P6" && maxValue == 255 && in.gcount() == static_cast<std::streamsize>(m_samples.size());
	}

	Rgb pixel(int x, int y) const
	{
		if (x < 0 || y < 0 || x >= m_width || y >= m_height)
			return {};
		const unsigned char* p = &m_samples[(static_cast<size_t>(y) * m_width + x) * 3];
		return {p[0], p[1], p[2]};
	}

private:
	int m_width = 0, m_height = 0;
	std::vector<unsigned char> m_samples;
};

//! Each channel either high (at least 200) or low (at most 60), as the 16-bit frame keeps a pure colour.
bool looksLike(const Rgb& seen, const Rgb& pure)
{
	auto near = [](int value, int target) { return target ? value >= 200 : value >= 0 && value <= 60; };
	return near(seen.r, pure.r) && near(seen.g, pure.g) && near(seen.b, pure.b);
}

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
	Screenshot shot;
	bool logoSeen = false;
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
	while (!logoSeen && game.running() && std::chrono::steady_clock::now() < deadline)
	{
		// The window opens black; the first frame of the splash shows the logo.
		logoSeen = shot.take(server.display(), shotFile) && !looksLike(shot.pixel(20, 20), black);
		if (!logoSeen)
			std::this_thread::sleep_for(std::chrono::milliseconds(100));
	}
	ASSERT_TRUE(logoSeen) << "nothing was drawn in the window's top-left corner\n" << game.log();
	EXPECT_TRUE(looksLike(shot.pixel(20, 20), red)) << "top-left " << shot.pixel(20, 20);
	EXPECT_TRUE(looksLike(shot.pixel(459, 20), green)) << "top-right " << shot.pixel(459, 20);
	EXPECT_TRUE(looksLike(shot.pixel(20, 299), blue)) << "bottom-left " << shot.pixel(20, 299);
	EXPECT_TRUE(looksLike(shot.pixel(459, 299), yellow)) << "bottom-right " << shot.pixel(459, 299);
	EXPECT_FALSE(looksLike(shot.pixel(240, 20), red)) << "the corners are squares, not a red band";
	EXPECT_EQ(0, game.wait(60)) << game.log();
}
} // namespace
