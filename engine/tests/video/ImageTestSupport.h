// Test support for software images and image files: ImageMagick as the independent decoder and maker of
// fixtures, pixel dumps of engine images, and loading through one loader.
#ifndef ZAZ_TESTS_IMAGE_TEST_SUPPORT_H
#define ZAZ_TESTS_IMAGE_TEST_SUPPORT_H

#include "../io/FileTestSupport.h"
#include "IImage.h"
#include "IImageLoader.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace zaz
{
namespace test
{
//! The real ImageMagick tools (a stand-in may shadow them earlier in PATH).
const std::string MagickConvert = "/usr/bin/convert";
const std::string MagickCompare = "/usr/bin/compare";

//! Standard output of a shell command; ok is false when it exits with another code than 0.
inline std::string runAndCapture(const std::string& command, bool* ok = nullptr)
{
	std::string output;
	FILE* pipe = popen(command.c_str(), "r");
	if (!pipe)
	{
		if (ok)
			*ok = false;
		return output;
	}
	char piece[4096];
	for (size_t got; (got = fread(piece, 1, sizeof(piece), pipe)) > 0;)
		output.append(piece, got);
	const int status = pclose(pipe);
	if (ok)
		*ok = status == 0;
	return output;
}

//! RGBA bytes of every pixel, rows top-down.
struct RGBAPixels
{
	s32 width = 0;
	s32 height = 0;
	std::vector<u8> bytes;

	video::SColor at(s32 x, s32 y) const
	{
		const u8* p = &bytes[(static_cast<size_t>(y) * width + x) * 4];
		return video::SColor(p[3], p[0], p[1], p[2]);
	}
};

//! ImageMagick's reading of a file (its first frame) as 8-bit RGBA, turned as its orientation says.
inline RGBAPixels magickPixels(const std::string& path, s32 width, s32 height)
{
	RGBAPixels pixels;
	pixels.width = width;
	pixels.height = height;
	const std::string raw = runAndCapture(MagickConvert + " '" + path + "[0]' -auto-orient -depth 8 rgba:-");
	pixels.bytes.assign(raw.begin(), raw.end());
	return pixels;
}

//! Opens path and loads it with loader; null when either fails.
inline video::IImage* loadWith(const video::IImageLoader& loader, const std::string& path)
{
	io::IReadFile* file = io::createReadFile(path.c_str());
	if (!file)
		return nullptr;
	video::IImage* image = loader.loadImage(file);
	file->drop();
	return image;
}

//! A colour as an image of the format holds it: 5 and 6-bit channels keep their top bits and are
//! expanded back as getPixel expands them; formats without alpha are opaque.
inline video::SColor quantised(video::ECOLOR_FORMAT format, const video::SColor& c)
{
	const auto expand5 = [](u32 v) { return ((v >> 3) << 3) | (v >> 5); };
	switch (format)
	{
	case video::ECF_A1R5G5B5:
		return video::SColor(c.getAlpha() >= 128 ? 255 : 0, expand5(c.getRed()), expand5(c.getGreen()),
		                     expand5(c.getBlue()));
	case video::ECF_R8G8B8:
		return video::SColor(255, c.getRed(), c.getGreen(), c.getBlue());
	default:
		return c;
	}
}

//! Number of pixels of image that differ from the reference (after quantising it to the image's format);
//! the first one is described in firstDifference.
inline s32 countDifferences(video::IImage* image, const RGBAPixels& reference, std::string* firstDifference = nullptr)
{
	s32 differences = 0;
	for (s32 y = 0; y < reference.height; ++y)
		for (s32 x = 0; x < reference.width; ++x)
		{
			const video::SColor got = image->getPixel(static_cast<u32>(x), static_cast<u32>(y));
			const video::SColor expected = quantised(image->getColorFormat(), reference.at(x, y));
			if (got == expected)
				continue;
			if (differences++ == 0 && firstDifference)
			{
				char text[120];
				snprintf(text, sizeof(text), "first difference at (%d, %d): got %08X, expected %08X", x, y,
				         got.toA8R8G8B8(), expected.toA8R8G8B8());
				*firstDifference = text;
			}
		}
	return differences;
}

//! Peak signal-to-noise ratio in dB over the red, green and blue channels.
inline double psnr(video::IImage* image, const RGBAPixels& reference)
{
	double squares = 0;
	for (s32 y = 0; y < reference.height; ++y)
		for (s32 x = 0; x < reference.width; ++x)
		{
			const video::SColor a = image->getPixel(static_cast<u32>(x), static_cast<u32>(y));
			const video::SColor b = reference.at(x, y);
			const double dr = double(a.getRed()) - b.getRed(), dg = double(a.getGreen()) - b.getGreen(),
			             db = double(a.getBlue()) - b.getBlue();
			squares += dr * dr + dg * dg + db * db;
		}
	const double mse = squares / (3.0 * reference.width * reference.height);
	return mse == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}
} // namespace test
} // namespace zaz

#endif
