// ScreenshotPixels: chosen pixels of a PNG or TGA screenshot, read by python3 on its own.
#ifndef PLATFORM_TESTS_SCREENSHOT_PIXELS_H
#define PLATFORM_TESTS_SCREENSHOT_PIXELS_H

#include <cstdio>
#include <cstdlib>
#include <stdlib.h>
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

//! Runs screenshot_pixels.py on the picture with `arguments`; its width and height into `size` when given, and
//! the pixels it printed; an empty list when python3 cannot read the picture or printed fewer than `expected`.
//! The points go through a file: a large area's every point would not fit on a command line.
inline std::vector<ScreenshotPixel> readScreenshot(const std::string& picture, const std::string& arguments,
                                                   size_t expected, std::pair<int, int>* size)
{
	const char* folder = std::getenv("TMPDIR");
	std::string pointsFile = std::string(folder && *folder ? folder : "/tmp") + "/screenshot-points-XXXXXX";
	const int descriptor = mkstemp(&pointsFile[0]);
	std::vector<ScreenshotPixel> pixels;
	if (descriptor < 0)
	{
		if (size)
			*size = {-1, -1};
		return pixels;
	}
	FILE* points = fdopen(descriptor, "w");
	const bool written = points && std::fputs(arguments.c_str(), points) >= 0;
	if (points)
		std::fclose(points);
	const std::string command = "python3 '" SCREENSHOT_PIXELS_SCRIPT "' '" + picture + "' '@" + pointsFile + "'";
	FILE* pipe = written ? popen((command + " 2> /dev/null").c_str(), "r") : nullptr;
	int width = -1, height = -1;
	if (pipe && std::fscanf(pipe, "%d %d", &width, &height) == 2)
	{
		ScreenshotPixel p;
		while (std::fscanf(pipe, "%d %d %d", &p.r, &p.g, &p.b) == 3)
			pixels.push_back(p);
	}
	if (pipe)
		pclose(pipe);
	std::remove(pointsFile.c_str());
	if (size)
		*size = {width, height};
	if (pixels.size() != expected)
		pixels.clear();
	return pixels;
}

//! Reads a PNG or TGA screenshot with python3 on its own (screenshot_pixels.py beside this file): its width and
//! height into `size` when given, and the pixels at the points, (0, 0) at the top-left; an empty list when
//! python3 cannot read it.
inline std::vector<ScreenshotPixel> screenshotPixels(const std::string& picture,
                                                     const std::vector<std::pair<int, int>>& points,
                                                     std::pair<int, int>* size = nullptr)
{
	std::string arguments;
	for (const auto& p : points)
		arguments += " " + std::to_string(p.first) + "," + std::to_string(p.second);
	return readScreenshot(picture, arguments, points.size(), size);
}

struct ScreenshotArea
{
	int x, y, width, height;
};

//! Every pixel of each area, row by row, from one reading of the screenshot: one list for each area, all empty
//! when python3 cannot read it.
inline std::vector<std::vector<ScreenshotPixel>> screenshotAreas(const std::string& picture,
                                                                 const std::vector<ScreenshotArea>& areas)
{
	std::string arguments;
	size_t expected = 0;
	for (const ScreenshotArea& a : areas)
	{
		arguments += " " + std::to_string(a.x) + "," + std::to_string(a.y) + "," + std::to_string(a.width) + "," +
		             std::to_string(a.height);
		expected += size_t(a.width) * size_t(a.height);
	}
	const std::vector<ScreenshotPixel> pixels = readScreenshot(picture, arguments, expected, nullptr);
	std::vector<std::vector<ScreenshotPixel>> split(areas.size());
	size_t at = 0;
	for (size_t i = 0; i < areas.size() && !pixels.empty(); ++i)
	{
		const size_t count = size_t(areas[i].width) * size_t(areas[i].height);
		split[i].assign(pixels.begin() + long(at), pixels.begin() + long(at + count));
		at += count;
	}
	return split;
}

//! Every pixel of one rectangle of the screenshot, row by row; an empty list when it cannot be read.
inline std::vector<ScreenshotPixel> screenshotArea(const std::string& picture, int x, int y, int w, int h)
{
	return screenshotAreas(picture, {{x, y, w, h}}).front();
}

#endif
