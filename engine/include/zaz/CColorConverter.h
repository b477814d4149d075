// zaz::video::CColorConverter: pixel-row conversions between the image colour formats.
#ifndef ZAZ_C_COLOR_CONVERTER_H
#define ZAZ_C_COLOR_CONVERTER_H

#include "EColorFormat.h"
#include "zazTypes.h"

namespace zaz
{
namespace video
{
//! Stateless. No operation checks its counts against the buffers: callers pass buffers of the right size.
//! 16-bit pixels are native-endian words; A8R8G8B8 is a native word (bytes B, G, R, A on this machine).
class CColorConverter
{
public:
	// ---- row-block conversions used by the loaders
	// Each reads height rows of width pixels; after each source row the source skips linepad bytes
	// (32-bit forms: linepad words). With flip the first source row becomes the last destination row.

	//! 1 bit per pixel, most significant first: 1 gives 0xFFFF, 0 gives 0x8000.
	static void convert1BitTo16Bit(const u8* in, u16* out, s32 width, s32 height, s32 linepad = 0,
	                               bool flip = false);
	//! 4 bits per pixel, high nibble first, through an A8R8G8B8 palette into A1R5G5B5 (alpha bit set).
	static void convert4BitTo16Bit(const u8* in, u16* out, s32 width, s32 height, const s32* palette,
	                               s32 linepad = 0, bool flip = false);
	//! One palette index per byte into A1R5G5B5 (alpha bit set).
	static void convert8BitTo16Bit(const u8* in, u16* out, s32 width, s32 height, const s32* palette,
	                               s32 linepad = 0, bool flip = false);
	static void convert16BitTo16Bit(const u16* in, u16* out, s32 width, s32 height, s32 linepad = 0,
	                                bool flip = false);
	//! With bgr the first and third byte of every pixel are swapped.
	static void convert24BitTo24Bit(const u8* in, u8* out, s32 width, s32 height, s32 linepad = 0,
	                                bool flip = false, bool bgr = false);
	static void convert32BitTo32Bit(const s32* in, s32* out, s32 width, s32 height, s32 linepad,
	                                bool flip = false);
	//! Three bytes to four with alpha 0xFF; with bgr the first and third byte are swapped.
	static void convert_R8G8B8toR8G8B8A8(const u8* in, u8* out, s32 width, s32 height, s32 linepad = 0,
	                                     bool flip = false, bool bgr = false);
	//! The four bytes of every 32-bit pixel in reverse order.
	static void convert_A8R8G8B8toR8G8B8A8(const u32* in, u32* out, s32 width, s32 height,
	                                       s32 linepad = 0, bool flip = false);

	//! The source pixel a nearest-sample scale reads for target pixel `target` of `targetSize`:
	//! floor(target * sourceSize / targetSize) in exact integers, so it stays below `sourceSize`
	//! for any size (a running f32 sum drifts past the source's end on large scales).
	static s32 scaledSourceIndex(s32 target, s32 targetSize, s32 sourceSize);
	//! Nearest-sample resize of an A1R5G5B5 block into A8R8G8B8 words (alpha 0xFF or 0).
	static void convert16bitToA8R8G8B8andResize(const u16* in, u32* out, s32 newWidth, s32 newHeight,
	                                            s32 currentWidth, s32 currentHeight);

	// ---- single-row conversions (source, pixel count, destination)

	static void convert_A1R5G5B5toR8G8B8(const void* sP, s32 sN, void* dP); // blue first
	static void convert_A1R5G5B5toB8G8R8(const void* sP, s32 sN, void* dP); // red first
	static void convert_A1R5G5B5toA8R8G8B8(const void* sP, s32 sN, void* dP);
	static void convert_A1R5G5B5toR5G6B5(const void* sP, s32 sN, void* dP);
	static void convert_A1R5G5B5toA1R5G5B5(const void* sP, s32 sN, void* dP);

	static void convert_A8R8G8B8toR8G8B8(const void* sP, s32 sN, void* dP); // red first
	static void convert_A8R8G8B8toB8G8R8(const void* sP, s32 sN, void* dP); // blue first
	static void convert_A8R8G8B8toA1R5G5B5(const void* sP, s32 sN, void* dP);
	static void convert_A8R8G8B8toR5G6B5(const void* sP, s32 sN, void* dP);
	static void convert_A8R8G8B8toR3G3B2(const void* sP, s32 sN, void* dP);
	static void convert_A8R8G8B8toR8G8B8A8(const void* sP, s32 sN, void* dP);
	static void convert_A8R8G8B8toA8R8G8B8(const void* sP, s32 sN, void* dP);

	static void convert_R8G8B8toA8R8G8B8(const void* sP, s32 sN, void* dP);
	static void convert_R8G8B8toA1R5G5B5(const void* sP, s32 sN, void* dP);
	static void convert_R8G8B8toR5G6B5(const void* sP, s32 sN, void* dP);
	static void convert_R8G8B8toR8G8B8(const void* sP, s32 sN, void* dP);

	static void convert_R5G6B5toR8G8B8(const void* sP, s32 sN, void* dP); // red first
	static void convert_R5G6B5toB8G8R8(const void* sP, s32 sN, void* dP); // blue first
	static void convert_R5G6B5toA8R8G8B8(const void* sP, s32 sN, void* dP);
	static void convert_R5G6B5toA1R5G5B5(const void* sP, s32 sN, void* dP);
	static void convert_R5G6B5toR5G6B5(const void* sP, s32 sN, void* dP);

	//! Converts sN pixels between two image formats; pairs without a conversion write nothing.
	static void convert_viaFormat(const void* sP, ECOLOR_FORMAT sF, s32 sN, void* dP, ECOLOR_FORMAT dF);
};
} // namespace video
} // namespace zaz

#endif
