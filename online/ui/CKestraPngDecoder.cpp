// PNG bytes from the web service or the picture cache to 8-bit RGB or RGBA rows, within bounds on memory and
// work that the picture's size and the bytes' length set, whatever chunks the bytes carry.
#include "CKestraPngDecoder.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kestra
{

namespace
{

const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
//! The pictures handed to Decode (on the main thread, which runs every screen).
unsigned s_decodeCount = 0;
//! A chunk's length and type before its data, its CRC after.
const size_t kChunkHead = 8;
const size_t kChunkTail = 4;

//! What one decode shares with libpng's callbacks. Plain data only: libpng's errors leave the callbacks by
//! longjmp, which runs no destructor.
struct SDecodeState
{
	png_structp png = nullptr;
	png_infop info = nullptr;

	size_t libraryBytes = 0; // what libpng holds now
	size_t libraryPeak = 0;

	uint32_t width = 0; // the header's, which sized the kept rows
	uint32_t height = 0;
	uint32_t firstKeptRow = 0;
	uint8_t* keptRows = nullptr; // room for (height - firstKeptRow) rows of width x 4 bytes
	size_t rowBytes = 0;         // a row as libpng delivers it, at most width x 4
	int lastPass = 0;            // the pass that delivers the last row: 6 for Adam7, else 0
	bool truecolour = false;     // stored as RGB or RGBA, or as grey with alpha
	bool complete = false;       // the last row has come (libpng may still refuse the chunk that brought it)
	size_t bytesRead = 0;        // the bytes handed to libpng so far

	char error[128];
};

SDecodeState& StateOf(png_structp png)
{
	return *static_cast<SDecodeState*>(png_get_mem_ptr(png));
}

// libpng's memory, counted: every block carries its size in front of it.
const size_t kBlockHeader = alignof(std::max_align_t);

png_voidp AllocateCounted(png_structp png, png_alloc_size_t bytes)
{
	SDecodeState& state = StateOf(png);
	if (bytes > CKestraPngDecoder::kMaxLibraryBytes - state.libraryBytes)
		return nullptr; // libpng reports it as out of memory and the picture is refused
	uint8_t* block = static_cast<uint8_t*>(std::malloc(kBlockHeader + bytes));
	if (!block)
		return nullptr;
	std::memcpy(block, &bytes, sizeof bytes);
	state.libraryBytes += bytes;
	state.libraryPeak = std::max(state.libraryPeak, state.libraryBytes);
	return block + kBlockHeader;
}

void ReleaseCounted(png_structp png, png_voidp pointer)
{
	if (!pointer)
		return;
	uint8_t* block = static_cast<uint8_t*>(pointer) - kBlockHeader;
	png_alloc_size_t bytes = 0;
	std::memcpy(&bytes, block, sizeof bytes);
	StateOf(png).libraryBytes -= bytes;
	std::free(block);
}

[[noreturn]] void Refuse(png_structp png, png_const_charp message)
{
	SDecodeState& state = *static_cast<SDecodeState*>(png_get_error_ptr(png));
	std::snprintf(state.error, sizeof state.error, "%s", message);
	png_longjmp(png, 1);
}

//! Warnings (a damaged ancillary chunk, image data past the last row) change nothing in the picture.
void IgnoreWarning(png_structp, png_const_charp) {}

//! libpng reads the header, the palette, its transparency and the image data, and skips every other chunk
//! unread: text (tEXt, zTXt, iTXt), the colour profile, suggested palettes and unknown chunks are neither
//! inflated nor kept.
void SkipWhatThePictureDoesNotNeed(png_structp png, int maxSide)
{
	png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
	png_set_chunk_cache_max(png, 1); // 1 keeps none, 0 would keep any number
	png_set_chunk_malloc_max(png, CKestraPngDecoder::kMaxChunkBytes);
	png_set_user_limits(png, static_cast<png_uint_32>(maxSide), static_cast<png_uint_32>(maxSide));
}

//! 8-bit RGB for RGB pictures without transparency, 8-bit RGBA for every other kind: palettes, grey and low
//! depths expanded, transparency turned into alpha, 16-bit samples cut to their high byte, Adam7 undone.
void RequestRgbOrRgba(png_structp png, png_infop info)
{
	const int colourType = png_get_color_type(png, info);
	png_set_expand(png);
	png_set_strip_16(png);
	// Intended: wrong result: a grey picture with a transparent level showed each grey as red on full green and nothing transparent; it becomes grey RGBA with that level transparent.
	if (!(colourType & PNG_COLOR_MASK_COLOR))
		png_set_gray_to_rgb(png);
	// Intended: wrong result: the transparent colour of an RGB picture showed as black; such a picture becomes RGBA with that colour transparent.
	const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
	if (!(colourType & PNG_COLOR_MASK_ALPHA) && !transparency && colourType != PNG_COLOR_TYPE_RGB)
		png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
	png_set_interlace_handling(png);
}

void OnHeader(png_structp png, png_infop info)
{
	SDecodeState& state = StateOf(png);
	if (png_get_image_width(png, info) != state.width || png_get_image_height(png, info) != state.height)
		png_error(png, "the header changed size");
	const int colourType = png_get_color_type(png, info);
	state.truecolour = colourType != PNG_COLOR_TYPE_GRAY && colourType != PNG_COLOR_TYPE_PALETTE;
	RequestRgbOrRgba(png, info);
	png_read_update_info(png, info);
	state.rowBytes = png_get_rowbytes(png, info);
	if (state.rowBytes > size_t(state.width) * 4)
		png_error(png, "rows wider than four bytes a pixel");
	state.lastPass = png_get_interlace_type(png, info) == PNG_INTERLACE_ADAM7 ? 6 : 0;
}

//! Called for every row of every pass, with no row where a pass leaves it as it was.
void OnRow(png_structp png, png_bytep row, png_uint_32 number, int pass)
{
	SDecodeState& state = StateOf(png);
	if (number >= state.firstKeptRow && number < state.height)
		png_progressive_combine_row(png, state.keptRows + size_t(number - state.firstKeptRow) * state.rowBytes, row);
	if (pass == state.lastPass && number + 1 == state.height)
		state.complete = true;
}

uint32_t ReadBigEndian32(const uint8_t* bytes)
{
	return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
}

//! Where the chunk that starts at `at` ends: the end of the bytes when they are cut inside it.
size_t ChunkEnd(const uint8_t* bytes, size_t size, size_t at)
{
	if (size - at < kChunkHead)
		return size;
	const uint64_t end = uint64_t(at) + kChunkHead + ReadBigEndian32(bytes + at) + kChunkTail;
	return end < size ? size_t(end) : size;
}

//! Hands libpng the bytes a chunk at a time (whole chunks, so that it never copies one to wait for its rest)
//! and stops after the chunk that completes the last row. libpng's errors jump back here; nothing in this
//! frame has a destructor, and what the jump must not lose lives in the state.
void RunLibpng(SDecodeState& state, const uint8_t* bytes, size_t size)
{
	if (setjmp(png_jmpbuf(state.png)))
		return;
	png_set_progressive_read_fn(state.png, nullptr, OnHeader, OnRow, nullptr);
	while (state.bytesRead < size && !state.complete)
	{
		const size_t at = state.bytesRead;
		const size_t end = ChunkEnd(bytes, size, at == 0 ? sizeof kSignature : at);
		state.bytesRead = end;
		png_process_data(state.png, state.info, const_cast<png_bytep>(bytes + at), end - at);
	}
}

//! The picture size from the PNG header, read before decoding so that a hostile size allocates nothing;
//! false when the bytes do not start like a PNG.
bool ReadSize(const uint8_t* bytes, size_t size, uint32_t& width, uint32_t& height)
{
	if (!bytes || size < 24 || std::memcmp(bytes, kSignature, sizeof kSignature) != 0 ||
	    std::memcmp(bytes + 12, "IHDR", 4) != 0)
		return false;
	width = ReadBigEndian32(bytes + 16);
	height = ReadBigEndian32(bytes + 20);
	return true;
}

bool RefuseBytes(const char* why)
{
	std::fprintf(stderr, "kestra: PNG picture refused: %s\n", why);
	return false;
}

} // namespace

unsigned CKestraPngDecoder::DecodeCount()
{
	return s_decodeCount;
}

bool CKestraPngDecoder::Decode(const uint8_t* bytes, size_t size, int maxSide, int keepRows, Picture& picture)
{
	++s_decodeCount;
	picture = Picture();
	uint32_t width = 0, height = 0;
	if (!ReadSize(bytes, size, width, height))
		return RefuseBytes("not a PNG");
	if (width == 0 || height == 0)
		return RefuseBytes("no pixels");
	// Intended: unsafe input: a downloaded picture announcing a huge size was decoded and given a texture of that size; it is refused before anything is allocated.
	if (maxSide <= 0 || width > uint32_t(maxSide) || height > uint32_t(maxSide))
	{
		std::fprintf(stderr, "kestra: PNG picture of %ux%u is larger than a texture may be\n", width, height);
		return false;
	}
	const uint32_t kept = std::min(height, uint32_t(std::max(keepRows, 1)));
	picture.rows.assign(size_t(kept) * width * 4, 0);

	// Intended: unsafe input: pictures were decoded with the image library's defaults, which keep up to 1,000 text chunks of up to 8 MB each and inflate every compressed one and all image data past the last row (400 compressed text chunks in 3 MB took 3 GB and 17 s, 8 MB of image data past the last row 22 s); only the chunks a picture needs are read, within a memory cap, and nothing after its last row.
	SDecodeState state;
	state.width = width;
	state.height = height;
	state.firstKeptRow = height - kept;
	state.keptRows = picture.rows.data();
	state.error[0] = '\0';
	state.png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, &state, Refuse, IgnoreWarning, &state,
	                                     AllocateCounted, ReleaseCounted);
	if (state.png)
		state.info = png_create_info_struct(state.png);
	if (state.info)
	{
		SkipWhatThePictureDoesNotNeed(state.png, maxSide);
		RunLibpng(state, bytes, size);
	}
	png_destroy_read_struct(state.png ? &state.png : nullptr, state.info ? &state.info : nullptr, nullptr);
	picture.libraryPeakBytes = state.libraryPeak;
	picture.bytesRead = state.bytesRead;
	// A damaged chunk that completes the last row (its CRC is checked after its data) refuses the picture too.
	if (!state.complete || state.error[0])
	{
		picture.rows.clear();
		return RefuseBytes(state.error[0] ? state.error : "its data ends before its last row");
	}
	picture.width = int(width);
	picture.height = int(height);
	picture.bytesPerPixel = int(state.rowBytes / width);
	picture.truecolour = state.truecolour;
	picture.keptRows = int(kept);
	picture.rows.resize(size_t(kept) * state.rowBytes);
	return true;
}

} // namespace kestra
