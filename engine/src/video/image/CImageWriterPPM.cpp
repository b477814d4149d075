// Writes images as plain-text PPM (P3) files, five pixels to a line.
#include "CImageWriterPPM.h"

#include "imageFileWriting.h"

#include <cstdio>
#include <cstring>

namespace zaz
{
namespace video
{
namespace
{
// Writes a text header and then each pixel as three decimal numbers, read through getPixel, so no
// format needs its own converter and alpha is dropped. The first failed write ends the job with
// false.
bool writeText(io::IWriteFile* file, const c8* text)
{
	return writeExactly(file, text, static_cast<u32>(strlen(text)));
}
} // namespace

bool CImageWriterPPM::isAWriteableFileExtension(const c8* fileName) const
{
	return fileName && strstr(fileName, ".ppm");
}

bool CImageWriterPPM::writeImage(io::IWriteFile* file, IImage* image, u32) const
{
	if (!file || !image)
		return false;
	const core::dimension2d<s32> size = image->getDimension();
	c8 line[70];
	snprintf(line, sizeof(line), "%d %d\n", size.Width, size.Height);
	if (!writeText(file, "P3\n") || !writeText(file, line) || !writeText(file, "255\n"))
		return false;
	u32 written = 0;
	for (s32 y = 0; y < size.Height; ++y)
		for (s32 x = 0; x < size.Width; ++x)
		{
			const SColor c = image->getPixel(static_cast<u32>(x), static_cast<u32>(y));
			++written;
			// Counting runs across rows, so with width 3 the first line ends at x = 1, y = 1.
			// Padding to three digits makes a pixel 11 characters, and five with their separators
			// and newline take 64.
			snprintf(line, sizeof(line), "%.3u %.3u %.3u%s", c.getRed(), c.getGreen(), c.getBlue(),
			         written % 5 == 0 ? "\n" : "  ");
			if (!writeText(file, line))
				return false;
		}
	return true;
}

IImageWriter* createImageWriterPPM() { return new CImageWriterPPM(); }
} // namespace video
} // namespace zaz
