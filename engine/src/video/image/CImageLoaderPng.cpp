// Loads PNG files through libpng into R8G8B8 or A8R8G8B8 images.
#include "CImageLoaderPng.h"

#include "CImage.h"
#include "imageFileReading.h"
#include "pngErrorHandling.h"

#include <png.h>

#include <cstring>

namespace zaz
{
namespace video
{
namespace
{
void pngReadFromEngineFile(png_structp png, png_bytep data, png_size_t length)
{
	io::IReadFile* file = static_cast<io::IReadFile*>(png_get_io_ptr(png));
	if (length > 0xFFFFFFFFu || !readExactly(file, data, static_cast<u32>(length)))
		png_error(png, "Read Error");
}

//! What a jump back out of libpng must release; kept outside the jumping frame.
struct SPngReadState
{
	png_structp png = nullptr;
	png_infop info = nullptr;
	CImage* image = nullptr;
	png_bytep* rows = nullptr;

	void release()
	{
		png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
		delete[] rows;
		rows = nullptr;
	}
};

//! Asks libpng for the transformations that give 8-bit RGB or RGBA rows.
void requestEightBitColour(png_structp png, png_infop info)
{
	const int colorType = png_get_color_type(png, info);
	const int bitDepth = png_get_bit_depth(png, info);
	const bool gray = colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA;
	if (colorType == PNG_COLOR_TYPE_PALETTE)
		png_set_palette_to_rgb(png);
	if (bitDepth < 8)
	{
		if (gray)
			png_set_expand_gray_1_2_4_to_8(png);
		else
			png_set_packing(png);
	}
	if (png_get_valid(png, info, PNG_INFO_tRNS))
		png_set_tRNS_to_alpha(png);
	if (bitDepth == 16)
		png_set_strip_16(png);
	if (gray)
		png_set_gray_to_rgb(png);
	png_set_interlace_handling(png);
	png_read_update_info(png, info);
	if (png_get_color_type(png, info) == PNG_COLOR_TYPE_RGB_ALPHA)
		png_set_bgr(png);
}

//! Runs libpng over the file; every failure jumps back here and answers null.
CImage* decodePng(SPngReadState& state, io::IReadFile* file)
{
	if (setjmp(png_jmpbuf(state.png)))
	{
		if (state.image)
			state.image->drop();
		state.image = nullptr;
		return nullptr;
	}
	png_set_read_fn(state.png, file, pngReadFromEngineFile);
	png_set_sig_bytes(state.png, 8);
	png_read_info(state.png, state.info);
	// Bits of one pixel as the file stores it, before any expansion.
	const u64 storedBits = u64(png_get_bit_depth(state.png, state.info)) * png_get_channels(state.png, state.info);
	requestEightBitColour(state.png, state.info);

	const png_uint_32 width = png_get_image_width(state.png, state.info);
	const png_uint_32 height = png_get_image_height(state.png, state.info);
	// Intended: unsafe input: a hostile header's size made the loader allocate far more than its data could ever fill.
	// Deflate expands at most about 1032 times: more stored row bytes (a filter byte leads each row) than that
	// are a damaged header.
	const u64 storedBytes = u64(height) * ((u64(width) * storedBits + 7) / 8 + 1);
	if (width > 0x7FFFFFFF || height > 0x7FFFFFFF ||
	    !CImage::isReasonableSize(static_cast<s32>(width), static_cast<s32>(height)) ||
	    !fitsInData(storedBytes, bytesLeft(file), 1032))
		png_error(state.png, "Image too large");
	const bool alpha = png_get_color_type(state.png, state.info) == PNG_COLOR_TYPE_RGB_ALPHA;
	state.image = new CImage(alpha ? ECF_A8R8G8B8 : ECF_R8G8B8,
	                         core::dimension2d<s32>(static_cast<s32>(width), static_cast<s32>(height)));
	if (png_get_rowbytes(state.png, state.info) != state.image->getPitch())
		png_error(state.png, "Unexpected row size");

	state.rows = new png_bytep[height];
	u8* pixels = static_cast<u8*>(state.image->lock());
	for (png_uint_32 y = 0; y < height; ++y)
		state.rows[y] = pixels + static_cast<size_t>(y) * state.image->getPitch();
	png_read_image(state.png, state.rows);
	png_read_end(state.png, nullptr);
	state.image->unlock();
	return state.image;
}
} // namespace

bool CImageLoaderPng::isALoadableFileExtension(const c8* fileName) const
{
	const c8* dot = fileName ? strrchr(fileName, '.') : nullptr;
	return dot && (strcmp(dot, ".png") == 0 || strcmp(dot, ".PNG") == 0);
}

bool CImageLoaderPng::isALoadableFileFormat(io::IReadFile* file) const
{
	png_byte signature[8];
	return file && readExactly(file, signature, sizeof(signature)) && png_sig_cmp(signature, 0, 8) == 0;
}

IImage* CImageLoaderPng::loadImage(io::IReadFile* file) const
{
	if (!file)
		return nullptr;
	png_byte signature[8];
	if (!readExactly(file, signature, sizeof(signature)))
	{
		logImageError("LOAD PNG: can't read file\n", file);
		return nullptr;
	}
	if (png_sig_cmp(signature, 0, 8) != 0)
	{
		logImageError("LOAD PNG: not really a png\n", file);
		return nullptr;
	}

	SPngReadState state;
	state.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFatalError, nullptr);
	if (!state.png)
	{
		logImageError("LOAD PNG: Internal PNG create read struct failure\n", file);
		return nullptr;
	}
	state.info = png_create_info_struct(state.png);
	if (!state.info)
	{
		logImageError("LOAD PNG: Internal PNG create info struct failure\n", file);
		state.release();
		return nullptr;
	}
	CImage* image = decodePng(state, file);
	state.release();
	return image;
}

IImageLoader* createImageLoaderPNG() { return new CImageLoaderPng(); }
} // namespace video
} // namespace zaz
