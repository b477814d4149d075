// XScreenshot: the whole screen of an X server, taken by ImageMagick's import, and colour checks on its pixels.
#ifndef TESTS_X_SCREENSHOT_H
#define TESTS_X_SCREENSHOT_H

#include "RunGuard.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

struct Rgb
{
	int r = -1, g = -1, b = -1;
};

inline std::ostream& operator<<(std::ostream& out, const Rgb& c)
{
	return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

//! A screenshot of the whole X screen, taken by ImageMagick's import as a binary PPM.
class XScreenshot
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
inline bool looksLike(const Rgb& seen, const Rgb& pure)
{
	auto near = [](int value, int target) { return target ? value >= 200 : value >= 0 && value <= 60; };
	return near(seen.r, pure.r) && near(seen.g, pure.g) && near(seen.b, pure.b);
}

//! Takes screenshots of `display` into `file` until `seen(shot)` holds, `running()` fails or `seconds` pass
//! (see guardSeconds); whether `seen` held. The last screenshot stays in `shot`.
template <class Seen, class Running>
bool waitForScreen(XScreenshot& shot, const std::string& display, const std::string& file, int seconds, Seen seen,
                   Running running)
{
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(guardSeconds(seconds));
	while (running() && std::chrono::steady_clock::now() < deadline)
	{
		if (shot.take(display, file) && seen(shot))
			return true;
		std::this_thread::sleep_for(std::chrono::milliseconds(100));
	}
	return false;
}

#endif
