// Loads PNG files through libpng into R8G8B8 or A8R8G8B8 images, within bounds on memory and work that the
// picture's size and the file's size set, whatever chunks the file carries.
#include "CImageLoaderPng.h"

#include "CImage.h"
#include "imageFileReading.h"
#include "pngErrorHandling.h"

#include <png.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace zaz
{
namespace video
{
namespace
{
const u32 SignatureBytes = 8;
//! A chunk's length and type come before its data, its CRC after.
const u32 ChunkHeadBytes = 8;
const u32 ChunkCrcBytes = 4;
//! libpng takes image data in pieces of any size without copying them; every other chunk it reads whole.
const u32 ImageDataPieceBytes = 64 * 1024;
//! Every block libpng gets carries its size in front of it.
const size_t BlockHeaderBytes = alignof(std::max_align_t);

//! What one decode shares with libpng's callbacks, kept outside the frames libpng's errors jump over.
struct SPngReadState
{
	png_structp png = nullptr;
	png_infop info = nullptr;
	io::IReadFile* file = nullptr;
	CImage* image = nullptr;
	u8* pixels = nullptr; // the locked image
	png_uint_32 height = 0;
	int lastPass = 0;      // the pass that delivers the last row: 6 for Adam7, else 0
	bool complete = false; // the last row has come

	size_t libraryBytes = 0; // what libpng holds now
	size_t libraryPeak = 0;
	size_t libraryLimit = CImageLoaderPng::LibraryBaseBytes; // raised for the rows once the width is known

	std::vector<u8> chunk; // the chunk, or the piece of image data, being handed to libpng

	void release() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

SPngReadState& stateOf(png_structp png) { return *static_cast<SPngReadState*>(png_get_mem_ptr(png)); }

png_voidp allocateCounted(png_structp png, png_alloc_size_t bytes)
{
	SPngReadState& state = stateOf(png);
	if (bytes > state.libraryLimit - state.libraryBytes)
		return nullptr; // libpng reports it as out of memory and the picture is refused
	u8* block = static_cast<u8*>(malloc(BlockHeaderBytes + bytes));
	if (!block)
		return nullptr;
	memcpy(block, &bytes, sizeof(bytes));
	state.libraryBytes += bytes;
	state.libraryPeak = std::max(state.libraryPeak, state.libraryBytes);
	return block + BlockHeaderBytes;
}

void releaseCounted(png_structp png, png_voidp pointer)
{
	if (!pointer)
		return;
	u8* block = static_cast<u8*>(pointer) - BlockHeaderBytes;
	png_alloc_size_t bytes = 0;
	memcpy(&bytes, block, sizeof(bytes));
	stateOf(png).libraryBytes -= bytes;
	free(block);
}

//! libpng reads the header, the palette, its transparency and the image data; every other chunk (text,
//! profiles, suggested palettes, unknown ones) it skips unread, neither inflated nor kept. (Its limit on the
//! size of one chunk stays the default: the memory cap bounds what it holds, and a lower limit would only
//! warn about large chunks it skips anyway.)
void skipWhatThePictureDoesNotNeed(png_structp png)
{
	png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
	png_set_chunk_cache_max(png, 1); // 1 keeps none, 0 would keep any number
}

//! Refuses a header whose size the file's data could never fill, before anything is allocated for it.
void refuseImpossibleSize(png_structp png, png_infop info, io::IReadFile* file)
{
	const png_uint_32 width = png_get_image_width(png, info);
	const png_uint_32 height = png_get_image_height(png, info);
	// Bits of one pixel as the file stores it, before any expansion.
	const u64 storedBits = u64(png_get_bit_depth(png, info)) * png_get_channels(png, info);
	// Intended: unsafe input: a hostile header's size made the loader allocate far more than its data could ever fill.
	// Deflate expands at most about 1032 times: more stored row bytes (a filter byte leads each row) than that
	// are a damaged header.
	const u64 storedBytes = u64(height) * ((u64(width) * storedBits + 7) / 8 + 1);
	if (width > 0x7FFFFFFF || height > 0x7FFFFFFF ||
	    !CImage::isReasonableSize(static_cast<s32>(width), static_cast<s32>(height)) ||
	    !fitsInData(storedBytes, bytesLeft(file), 1032))
		png_error(png, "Image too large");
}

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

//! Called once the header and the chunks before the image data are read: makes the image the rows go to.
void onHeader(png_structp png, png_infop info)
{
	SPngReadState& state = stateOf(png);
	refuseImpossibleSize(png, info, state.file);
	const png_uint_32 width = png_get_image_width(png, info);
	state.libraryLimit = CImageLoaderPng::LibraryBaseBytes + 2 * CImageLoaderPng::LibraryBytesPerPixel * (width + 8);
	requestEightBitColour(png, info);

	state.height = png_get_image_height(png, info);
	state.lastPass = png_get_interlace_type(png, info) == PNG_INTERLACE_ADAM7 ? 6 : 0;
	const bool alpha = png_get_color_type(png, info) == PNG_COLOR_TYPE_RGB_ALPHA;
	state.image = new CImage(alpha ? ECF_A8R8G8B8 : ECF_R8G8B8,
	                         core::dimension2d<s32>(static_cast<s32>(width), static_cast<s32>(state.height)));
	if (png_get_rowbytes(png, info) != state.image->getPitch())
		png_error(png, "Unexpected row size");
	state.pixels = static_cast<u8*>(state.image->lock());
}

//! Called for every row of every pass; the row is null where a pass leaves the row as it was.
void onRow(png_structp png, png_bytep row, png_uint_32 number, int pass)
{
	SPngReadState& state = stateOf(png);
	if (number < state.height)
		png_progressive_combine_row(png, state.pixels + size_t(number) * state.image->getPitch(), row);
	if (pass == state.lastPass && number + 1 == state.height)
		state.complete = true;
}

void onEnd(png_structp png, png_infop)
{
	if (!stateOf(png).complete)
		png_error(png, "Not enough image data");
}

void handToLibpng(SPngReadState& state, const u8* bytes, u32 size)
{
	png_process_data(state.png, state.info, const_cast<png_bytep>(bytes), size);
}

//! The state's buffer: the first `kept` bytes it holds, then `size` bytes read from the file; a short read is
//! a libpng error.
u8* readAfter(SPngReadState& state, u32 kept, u32 size)
{
	state.chunk.resize(size_t(kept) + size);
	if (!readExactly(state.file, state.chunk.data() + kept, size))
		png_error(state.png, "Read Error");
	return state.chunk.data();
}

//! Hands libpng the next chunk: image data in pieces up to the chunk's end, every other chunk whole (so that
//! libpng never copies one to wait for its rest).
void handOverNextChunk(SPngReadState& state)
{
	const u8* head = readAfter(state, 0, ChunkHeadBytes);
	const bool imageData = memcmp(head + 4, "IDAT", 4) == 0;
	const u64 rest = u64(readBE32(head)) + ChunkCrcBytes;
	if (rest > bytesLeft(state.file))
		png_error(state.png, "Read Error");
	if (!imageData)
	{
		handToLibpng(state, readAfter(state, ChunkHeadBytes, static_cast<u32>(rest)),
		             ChunkHeadBytes + static_cast<u32>(rest));
		return;
	}
	handToLibpng(state, head, ChunkHeadBytes);
	for (u64 left = rest; left > 0;)
	{
		const u32 piece = static_cast<u32>(std::min<u64>(left, ImageDataPieceBytes));
		handToLibpng(state, readAfter(state, 0, piece), piece);
		left -= piece;
	}
}

//! Runs libpng over the file, stopping after the chunk that completes the last row; every failure jumps
//! back here and answers null.
CImage* decodePng(SPngReadState& state, const png_byte* signature)
{
	if (setjmp(png_jmpbuf(state.png)))
	{
		if (state.image)
			state.image->drop();
		state.image = nullptr;
		return nullptr;
	}
	skipWhatThePictureDoesNotNeed(state.png);
	png_set_progressive_read_fn(state.png, nullptr, onHeader, onRow, onEnd);
	handToLibpng(state, signature, SignatureBytes);
	// Intended: unsafe input: the loader read with libpng's defaults, which keep up to 1,000 text chunks of up to 8 MB each, inflate every compressed one and, after the last row, all remaining image data (gigabytes and seconds from a few megabytes); only the chunks a picture needs are read, within a memory cap, and nothing after the chunk that completes its last row.
	while (!state.complete)
		handOverNextChunk(state);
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
	png_byte signature[SignatureBytes];
	return file && readExactly(file, signature, sizeof(signature)) && png_sig_cmp(signature, 0, 8) == 0;
}

IImage* CImageLoaderPng::loadImage(io::IReadFile* file) const
{
	SDecodeCost cost;
	return loadImage(file, cost);
}

IImage* CImageLoaderPng::loadImage(io::IReadFile* file, SDecodeCost& cost) const
{
	cost = SDecodeCost();
	if (!file)
		return nullptr;
	png_byte signature[SignatureBytes];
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
	state.file = file;
	state.png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, pngFatalError, nullptr, &state,
	                                     allocateCounted, releaseCounted);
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
	CImage* image = decodePng(state, signature);
	state.release();
	cost.LibraryPeakBytes = state.libraryPeak;
	return image;
}

IImageLoader* createImageLoaderPNG() { return new CImageLoaderPng(); }
} // namespace video
} // namespace zaz
