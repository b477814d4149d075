// ScreenshotPixels: chosen pixels of a PNG or TGA screenshot, read by python3 on its own.
#ifndef PLATFORM_TESTS_SCREENSHOT_PIXELS_H
#define PLATFORM_TESTS_SCREENSHOT_PIXELS_H

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

struct ScreenshotPixel
{
	int r = -1, g = -1, b = -1;
	bool near(int R, int G, int B, int tolerance = 12) const
	{
		return std::abs(r - R) <= tolerance && std::abs(g - G) <= tolerance && std::abs(b - B) <= tolerance;
	}
};

inline std::ostream& operator<<(std::ostream& out, const ScreenshotPixel& p)
{
	return out << "(" << p.r << ", " << p.g << ", " << p.b << ")";
}

//! Reads a PNG or TGA screenshot with python3 on its own (screenshot_pixels.py beside this file): its width and
//! height into `size` when given, and the pixels at the points, (0, 0) at the top-left; an empty list when
//! python3 cannot read it.
inline std::vector<ScreenshotPixel> screenshotPixels(const std::string& picture,
                                                     const std::vector<std::pair<int, int>>& points,
                                                     std::pair<int, int>* size = nullptr)
{
	std::string command = "python3 '" SCREENSHOT_PIXELS_SCRIPT "' '" + picture + "'";
	for (const auto& p : points)
		command += " " + std::to_string(p.first) + "," + std::to_string(p.second);
	std::vector<ScreenshotPixel> pixels;
	FILE* pipe = popen((command + " 2> /dev/null").c_str(), "r");
	int width = -1, height = -1;
	if (pipe && std::fscanf(pipe, "%d %d", &width, &height) == 2)
	{
		ScreenshotPixel p;
		while (std::fscanf(pipe, "%d %d %d", &p.r, &p.g, &p.b) == 3)
			pixels.push_back(p);
	}
	if (pipe)
		pclose(pipe);
	if (size)
		*size = {width, height};
	if (pixels.size() != points.size())
		pixels.clear();
	return pixels;
}

//! The pixels of a rectangle of the screenshot, every `step` pixels row by row, read a few thousand at a time
//! (the points go on a command line); an empty list when any part cannot be read.
inline std::vector<ScreenshotPixel> screenshotArea(const std::string& picture, int x, int y, int w, int h, int step = 1)
{
	std::vector<ScreenshotPixel> pixels;
	std::vector<std::pair<int, int>> points;
	for (int j = y; j < y + h; j += step)
	{
		for (int i = x; i < x + w; i += step)
			points.push_back({i, j});
		if (points.size() > 3000 || j + step >= y + h)
		{
			const std::vector<ScreenshotPixel> read = screenshotPixels(picture, points);
			if (read.size() != points.size())
				return {};
			pixels.insert(pixels.end(), read.begin(), read.end());
			points.clear();
		}
	}
	return pixels;
}

#endif
