// Writes images as 8-bit RGB or RGBA PNG files through libpng.
#include "CImageWriterPNG.h"

#include "CColorConverter.h"
#include "imageFileWriting.h"
#include "osPrinter.h"
#include "pngErrorHandling.h"

#include <png.h>

#include <cstring>

namespace zaz
{
namespace video
{
namespace
{
// Converts the whole image into one buffer, points a row table into it and has libpng write
// everything in a single call, with the output passing through this callback. writeImage creates
// the library structures and encodePng does the work that may jump. Both of encodePng's outcomes
// return to writeImage, which then releases everything once. hasAlpha decides between 3 and 4
// bytes per pixel, and convertImage must fill the buffer to match.
void pngWriteToEngineFile(png_structp png, png_bytep data, png_size_t length)
{
	io::IWriteFile* file = static_cast<io::IWriteFile*>(png_get_io_ptr(png));
	// writeExactly takes a 32-bit size, so a longer block is refused rather than cut short by the
	// cast.
	if (length > 0xFFFFFFFFu || !writeExactly(file, data, static_cast<u32>(length)))
		png_error(png, "Write Error");
}

void pngFlush(png_structp) {}

//! Formats whose buffer holds blue, green, red, alpha bytes; the others are written as RGB.
bool hasAlpha(ECOLOR_FORMAT format) { return format != ECF_R5G6B5 && format != ECF_R8G8B8; }

//! The whole image as PNG rows: RGB bytes, or A8R8G8B8 words (blue first) for the formats with alpha.
void convertImage(IImage* image, u8* out)
{
	// The pixels are handled as one run of count pixels, which relies on rows following each other
	// without padding.
	const s32 count = static_cast<s32>(image->getImageDataSizeInPixels());
	const void* pixels = image->lock();
	switch (image->getColorFormat())
	{
	case ECF_A1R5G5B5:
		CColorConverter::convert_A1R5G5B5toA8R8G8B8(pixels, count, out);
		break;
	case ECF_R5G6B5:
		CColorConverter::convert_R5G6B5toR8G8B8(pixels, count, out);
		break;
	case ECF_R8G8B8:
	case ECF_A8R8G8B8:
		memcpy(out, pixels, image->getImageDataSizeInBytes());
		break;
	default:
	{
		// Formats without a row conversion go pixel by pixel.
		const u32 width = static_cast<u32>(image->getDimension().Width);
		// The running index is split into column and row: with width 4, pixel 6 is x = 2, y = 1.
		// Each pixel takes 4 bytes, as hasAlpha returns true for the formats that get here.
		for (s32 i = 0; i < count; ++i)
		{
			const u32 argb = image->getPixel(static_cast<u32>(i) % width, static_cast<u32>(i) / width).toA8R8G8B8();
			memcpy(out + i * 4, &argb, 4);
		}
		break;
	}
	}
	image->unlock();
}

//! What a jump back out of libpng must release; kept outside the jumping frame.
struct SPngWriteState
{
	png_structp png = nullptr;
	png_infop info = nullptr;
	u8* buffer = nullptr;
	png_bytep* rows = nullptr;

	void release()
	{
		// Works at whatever stage writing stopped: info may still be null, and deleting a null
		// buffer or row table does nothing.
		png_destroy_write_struct(&png, info ? &info : nullptr);
		delete[] buffer;
		delete[] rows;
		buffer = nullptr;
		rows = nullptr;
	}
};

bool encodePng(SPngWriteState& state, io::IWriteFile* file, IImage* image)
{
	// Calls that can raise a libpng error belong below this line and inside this function, since a
	// jump into a function that has already returned is undefined.
	if (setjmp(png_jmpbuf(state.png)))
		return false;
	png_set_write_fn(state.png, file, pngWriteToEngineFile, pngFlush);
	const u32 width = static_cast<u32>(image->getDimension().Width);
	const u32 height = static_cast<u32>(image->getDimension().Height);
	const bool alpha = hasAlpha(image->getColorFormat());
	png_set_IHDR(state.png, state.info, width, height, 8, alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
	             PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
	const size_t lineWidth = static_cast<size_t>(width) * (alpha ? 4 : 3);
	state.buffer = new u8[lineWidth * height];
	convertImage(image, state.buffer);
	state.rows = new png_bytep[height];
	for (u32 y = 0; y < height; ++y)
		state.rows[y] = state.buffer + y * lineWidth;
	// libpng keeps the pointers rather than copying the pixels, so rows and buffer must outlive
	// png_write_png; release frees them afterwards.
	png_set_rows(state.png, state.info, state.rows);
	// The alpha formats lie in memory blue first, so libpng is told to swap them into PNG's
	// red-first order; the RGB rows already have it.
	png_write_png(state.png, state.info, alpha ? PNG_TRANSFORM_BGR : PNG_TRANSFORM_IDENTITY, nullptr);
	return true;
}
} // namespace

bool CImageWriterPNG::isAWriteableFileExtension(const c8* fileName) const
{
	return fileName && (strstr(fileName, ".png") || strstr(fileName, ".PNG"));
}

bool CImageWriterPNG::writeImage(io::IWriteFile* file, IImage* image, u32) const
{
	if (!file || !image || image->getDimension().Width <= 0 || image->getDimension().Height <= 0)
		return false;
	SPngWriteState state;
	state.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFatalError, nullptr);
	if (!state.png)
	{
		os::Printer::log("PNGWriter: Internal PNG create write struct failure\n", file->getFileName(), ELL_ERROR);
		return false;
	}
	state.info = png_create_info_struct(state.png);
	if (!state.info)
	{
		os::Printer::log("PNGWriter: Internal PNG create info struct failure\n", file->getFileName(), ELL_ERROR);
		state.release();
		return false;
	}
	const bool written = encodePng(state, file, image);
	state.release();
	return written;
}

IImageWriter* createImageWriterPNG() { return new CImageWriterPNG(); }
} // namespace video
} // namespace zaz
