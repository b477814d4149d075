// Pixel-row conversions between the image colour formats.
#include "CColorConverter.h"

#include <cstddef>
#include <cstring>

namespace zaz
{
namespace video
{
namespace
{
//! Three 8-bit channels, whatever their order in memory.
struct SRgb8
{
	u8 R, G, B;
};

// ---- per-pixel rules, one for each way a channel is widened, narrowed or moved

//! Expands a 5-bit channel to 8 bits so that 31 becomes 255.
inline u32 expand5(u32 c) { return (c << 3) | (c >> 2); }

//! Each 5-bit channel shifted to 8 bits (low bits 0); alpha dropped.
inline SRgb8 shiftedA1R5G5B5(u16 c)
{
	return {static_cast<u8>((c & 0x7C00) >> 7), static_cast<u8>((c & 0x03E0) >> 2), static_cast<u8>((c & 0x001F) << 3)};
}

//! The alpha bit moves to the top bit alone (alpha 0x80 or 0); each channel shifted to 8 bits.
inline u32 shiftedA1R5G5B5ToArgb(u16 c)
{
	return u32(c & 0x8000) << 16 | (c >> 10 & 0x1Fu) << 19 | (c >> 5 & 0x1Fu) << 11 | (c & 0x1Fu) << 3;
}

inline u32 expandedA1R5G5B5ToArgb(u16 c)
{
	return (c & 0x8000 ? 0xFF000000u : 0u) | expand5(c >> 10 & 0x1F) << 16 | expand5(c >> 5 & 0x1F) << 8 |
	       expand5(c & 0x1F);
}

//! Red and green move up one bit; green's new low bit is 0.
inline u16 a1r5g5b5ToR5G6B5(u16 c) { return static_cast<u16>((c & 0x1F) | ((c & 0x7FE0) << 1)); }

inline SRgb8 shiftedR5G6B5(u16 c)
{
	return {static_cast<u8>((c & 0xF800) >> 8), static_cast<u8>((c & 0x07E0) >> 3), static_cast<u8>((c & 0x001F) << 3)};
}

inline u32 r5g6b5ToArgb(u16 c)
{
	return 0xFF000000u | ((c >> 11) & 0x1F) << 19 | ((c >> 5) & 0x3F) << 10 | (c & 0x1F) << 3;
}

//! Red and the top 5 bits of green move down one bit; the alpha bit is set.
inline u16 r5g6b5ToA1R5G5B5(u16 c) { return static_cast<u16>(0x8000 | (c & 0x1F) | ((c >> 6) << 5)); }

inline SRgb8 argbToRgb(u32 c)
{
	return {static_cast<u8>(c >> 16), static_cast<u8>(c >> 8), static_cast<u8>(c)};
}

inline u16 argbTo1555(u32 c)
{
	return static_cast<u16>((c >> 16 & 0x8000) | (c >> 9 & 0x7C00) | (c >> 6 & 0x3E0) | (c >> 3 & 0x1F));
}

inline u16 argbTo565(u32 c)
{
	return static_cast<u16>((c >> 8 & 0xF800) | (c >> 5 & 0x7E0) | (c >> 3 & 0x1F));
}

inline u8 argbTo332(u32 c) { return static_cast<u8>((c >> 16 & 0xE0) | (c >> 11 & 0x1C) | (c >> 6 & 0x03)); }

//! Red in bits 24-31, alpha in bits 0-7.
inline u32 argbRotatedLeft8(u32 c) { return (c << 8) | (c >> 24); }

inline u32 argbByteReversed(u32 c) { return __builtin_bswap32(c); }

inline u32 rgbToArgb(SRgb8 c) { return 0xFF000000u | u32(c.R) << 16 | u32(c.G) << 8 | c.B; }

inline u16 rgbTo1555(SRgb8 c) { return static_cast<u16>(0x8000 | (c.R >> 3) << 10 | (c.G >> 3) << 5 | (c.B >> 3)); }

inline u16 rgbTo565(SRgb8 c) { return static_cast<u16>((c.R >> 3) << 11 | (c.G >> 2) << 5 | (c.B >> 3)); }

//! For conversions that only reorder bytes.
inline SRgb8 sameChannels(SRgb8 c) { return c; }

//! An A8R8G8B8 palette entry as A1R5G5B5 with the alpha bit always set.
inline u16 paletteTo16(s32 entry) { return argbTo1555(0xFF000000u | static_cast<u32>(entry)); }

// ---- pixel layouts: the unit a row is made of, how many units a pixel takes, and how a pixel's value is
// read and written. Word rows are native-endian and aligned, as the callers hand them in.

//! A pixel that is one native word: A1R5G5B5 and R5G6B5 (u16), A8R8G8B8 (u32), R3G3B2 (u8).
template <class T>
struct Word
{
	typedef T Unit;
	static constexpr size_t Units = 1;
	static T read(const T* p) { return *p; }
	static void write(T* p, T value) { *p = value; }
};
typedef Word<u8> Word8;
typedef Word<u16> Word16;
typedef Word<u32> Word32;

//! Three bytes: red at byte Red, green in the middle, blue at the other end.
template <int Red>
struct ThreeBytes
{
	typedef u8 Unit;
	static constexpr size_t Units = 3;
	static SRgb8 read(const u8* p) { return {p[Red], p[1], p[2 - Red]}; }
	static void write(u8* p, SRgb8 c)
	{
		p[Red] = c.R;
		p[1] = c.G;
		p[2 - Red] = c.B;
	}
};
typedef ThreeBytes<0> RedFirst24;
//! The first three bytes of an A8R8G8B8 word as they lie.
typedef ThreeBytes<2> BlueFirst24;

//! Four bytes red, green, blue, 0xFF.
struct RedFirstOpaque32
{
	typedef u8 Unit;
	static constexpr size_t Units = 4;
	static void write(u8* p, SRgb8 c)
	{
		RedFirst24::write(p, c);
		p[3] = 0xFF;
	}
};

// ---- the row loops

//! Converts sN pixels: each source value goes through convert into the destination layout.
template <class Source, class Destination, class Convert>
void convertPixels(const void* sP, s32 sN, void* dP, Convert convert)
{
	const typename Source::Unit* s = static_cast<const typename Source::Unit*>(sP);
	typename Destination::Unit* d = static_cast<typename Destination::Unit*>(dP);
	for (s32 i = 0; i < sN; ++i, s += Source::Units, d += Destination::Units)
		Destination::write(d, convert(Source::read(s)));
}

void copyPixels(const void* sP, s32 sN, void* dP, size_t bytesPerPixel)
{
	if (sN > 0)
		memcpy(dP, sP, static_cast<size_t>(sN) * bytesPerPixel);
}

//! Runs convertRow(source row, destination row) over height rows. The source advances sourceStep elements
//! per row; destination rows are rowLength elements long, written downwards, or from the last row up with
//! flip.
template <class In, class Out, class ConvertRow>
void convertBlock(const In* in, Out* out, s32 rowLength, s32 height, ptrdiff_t sourceStep, bool flip,
                  ConvertRow convertRow)
{
	if (!in || !out)
		return;
	for (s32 y = 0; y < height; ++y, in += sourceStep)
	{
		const s32 row = flip ? height - 1 - y : y;
		convertRow(in, out + static_cast<size_t>(row) * static_cast<size_t>(rowLength));
	}
}
} // namespace

// ---- row-block conversions

void CColorConverter::convert1BitTo16Bit(const u8* in, u16* out, s32 width, s32 height, s32 linepad, bool flip)
{
	convertBlock(in, out, width, height, (width + 7) / 8 + linepad, flip, [width](const u8* s, u16* d) {
		for (s32 x = 0; x < width; ++x)
			d[x] = (s[x >> 3] >> (7 - (x & 7)) & 1) ? 0xFFFF : 0x8000;
	});
}

void CColorConverter::convert4BitTo16Bit(const u8* in, u16* out, s32 width, s32 height, const s32* palette,
                                         s32 linepad, bool flip)
{
	if (!palette)
		return;
	convertBlock(in, out, width, height, (width + 1) / 2 + linepad, flip, [width, palette](const u8* s, u16* d) {
		for (s32 x = 0; x < width; ++x)
			d[x] = paletteTo16(palette[(x & 1) ? s[x >> 1] & 0x0F : s[x >> 1] >> 4]);
	});
}

void CColorConverter::convert8BitTo16Bit(const u8* in, u16* out, s32 width, s32 height, const s32* palette,
                                         s32 linepad, bool flip)
{
	if (!palette)
		return;
	convertBlock(in, out, width, height, width + linepad, flip, [width, palette](const u8* s, u16* d) {
		for (s32 x = 0; x < width; ++x)
			d[x] = paletteTo16(palette[s[x]]);
	});
}

void CColorConverter::convert16BitTo16Bit(const u16* in, u16* out, s32 width, s32 height, s32 linepad, bool flip)
{
	// The padding is given in bytes but the source steps in words.
	convertBlock(in, out, width, height, width + linepad / 2, flip,
	             [width](const u16* s, u16* d) { copyPixels(s, width, d, 2); });
}

void CColorConverter::convert24BitTo24Bit(const u8* in, u8* out, s32 width, s32 height, s32 linepad, bool flip,
                                          bool bgr)
{
	convertBlock(in, out, width * 3, height, width * 3 + linepad, flip, [width, bgr](const u8* s, u8* d) {
		if (bgr)
			convertPixels<RedFirst24, BlueFirst24>(s, width, d, sameChannels);
		else
			copyPixels(s, width, d, 3);
	});
}

void CColorConverter::convert32BitTo32Bit(const s32* in, s32* out, s32 width, s32 height, s32 linepad, bool flip)
{
	convertBlock(in, out, width, height, width + linepad, flip,
	             [width](const s32* s, s32* d) { copyPixels(s, width, d, 4); });
}

void CColorConverter::convert_R8G8B8toR8G8B8A8(const u8* in, u8* out, s32 width, s32 height, s32 linepad,
                                               bool flip, bool bgr)
{
	convertBlock(in, out, width * 4, height, width * 3 + linepad, flip, [width, bgr](const u8* s, u8* d) {
		if (bgr)
			convertPixels<BlueFirst24, RedFirstOpaque32>(s, width, d, sameChannels);
		else
			convertPixels<RedFirst24, RedFirstOpaque32>(s, width, d, sameChannels);
	});
}

void CColorConverter::convert_A8R8G8B8toR8G8B8A8(const u32* in, u32* out, s32 width, s32 height, s32 linepad,
                                                 bool flip)
{
	convertBlock(in, out, width, height, width + linepad, flip,
	             [width](const u32* s, u32* d) { convertPixels<Word32, Word32>(s, width, d, argbByteReversed); });
}

s32 CColorConverter::scaledSourceIndex(s32 target, s32 targetSize, s32 sourceSize)
{
	return static_cast<s32>(static_cast<s64>(target) * sourceSize / targetSize);
}

void CColorConverter::convert16bitToA8R8G8B8andResize(const u16* in, u32* out, s32 newWidth, s32 newHeight,
                                                      s32 currentWidth, s32 currentHeight)
{
	if (!in || !out || newWidth <= 0 || newHeight <= 0 || currentWidth <= 0 || currentHeight <= 0)
		return;
	const f32 yStep = static_cast<f32>(currentHeight) / static_cast<f32>(newHeight);
	f32 sourceY = 0.f;
	for (s32 y = 0; y < newHeight; ++y, sourceY += yStep)
	{
		// Intended: crash: source rows summed in floats could round past the last one and read beyond the source.
		const s32 sampled = static_cast<s32>(sourceY);
		const s32 row = sampled < currentHeight ? sampled : currentHeight - 1;
		const u16* sourceRow = in + static_cast<size_t>(row) * currentWidth;
		for (s32 x = 0; x < newWidth; ++x)
			out[static_cast<size_t>(y) * newWidth + x] =
			    shiftedA1R5G5B5ToArgb(sourceRow[scaledSourceIndex(x, newWidth, currentWidth)]);
	}
}

// ---- single-row conversions

void CColorConverter::convert_A1R5G5B5toR8G8B8(const void* sP, s32 sN, void* dP)
{
	convertPixels<Word16, BlueFirst24>(sP, sN, dP, shiftedA1R5G5B5);
}

void CColorConverter::convert_A1R5G5B5toB8G8R8(const void* sP, s32 sN, void* dP)
{
	convertPixels<Word16, RedFirst24>(sP, sN, dP, shiftedA1R5G5B5);
}

void CColorConverter::convert_A1R5G5B5toA8R8G8B8(const void* sP, s32 sN, void* dP)
{
	convertPixels<Word16, Word32>(sP, sN, dP, expandedA1R5G5B5ToArgb);
}

void CColorConverter::convert_A1R5G5B5toR5G6B5(const void* sP, s32 sN, void* dP)
{
	convertPixels<Word16, Word16>(sP, sN, dP, a1r5g5b5ToR5G6B5);
}

void CColorConverter::convert_A1R5G5B5toA1R5G5B5(const void* sP, s32 sN, void* dP) { copyPixels(sP, sN, dP, 2); }

void CColorConverter::convert_A8R8G8B8toR8G8B8(const void* sP, s32 sN, void* dP)
{
	convertPixels<Word32, RedFirst24>(sP, sN, dP, argbToRgb);
}

void CColorConverter::convert_A8R8G8B8toB8G8R8(const void* sP, s32 sN, void* dP)
{
	convertPixels<Word32, BlueFirst24>(sP, sN, dP, argbToRgb);
}

void CColorConverter::convert_A8R8G8B8toA1R5G5B5(const void* sP, s32 sN, void* dP)
{
	convertPixels<Word32, Word16>(sP, sN, dP, argbTo1555);
}

void CColorConverter::convert_A8R8G8B8toR5G6B5(const void* sP, s32 sN, void* dP)
{
	convertPixels<Word32, Word16>(sP, sN, dP, argbTo565);
}

void CColorConverter::convert_A8R8G8B8toR3G3B2(const void* sP, s32 sN, void* dP)
{
	convertPixels<Word32, Word8>(sP, sN, dP, argbTo332);
}

void CColorConverter::convert_A8R8G8B8toR8G8B8A8(const void* sP, s32 sN, void* dP)
{
	convertPixels<Word32, Word32>(sP, sN, dP, argbRotatedLeft8);
}

void CColorConverter::convert_A8R8G8B8toA8R8G8B8(const void* sP, s32 sN, void* dP) { copyPixels(sP, sN, dP, 4); }

void CColorConverter::convert_R8G8B8toA8R8G8B8(const void* sP, s32 sN, void* dP)
{
	convertPixels<RedFirst24, Word32>(sP, sN, dP, rgbToArgb);
}

void CColorConverter::convert_R8G8B8toA1R5G5B5(const void* sP, s32 sN, void* dP)
{
	convertPixels<RedFirst24, Word16>(sP, sN, dP, rgbTo1555);
}

void CColorConverter::convert_R8G8B8toR5G6B5(const void* sP, s32 sN, void* dP)
{
	convertPixels<RedFirst24, Word16>(sP, sN, dP, rgbTo565);
}

void CColorConverter::convert_R8G8B8toR8G8B8(const void* sP, s32 sN, void* dP) { copyPixels(sP, sN, dP, 3); }

void CColorConverter::convert_R5G6B5toR8G8B8(const void* sP, s32 sN, void* dP)
{
	convertPixels<Word16, RedFirst24>(sP, sN, dP, shiftedR5G6B5);
}

void CColorConverter::convert_R5G6B5toB8G8R8(const void* sP, s32 sN, void* dP)
{
	convertPixels<Word16, BlueFirst24>(sP, sN, dP, shiftedR5G6B5);
}

void CColorConverter::convert_R5G6B5toA8R8G8B8(const void* sP, s32 sN, void* dP)
{
	convertPixels<Word16, Word32>(sP, sN, dP, r5g6b5ToArgb);
}

void CColorConverter::convert_R5G6B5toA1R5G5B5(const void* sP, s32 sN, void* dP)
{
	convertPixels<Word16, Word16>(sP, sN, dP, r5g6b5ToA1R5G5B5);
}

void CColorConverter::convert_R5G6B5toR5G6B5(const void* sP, s32 sN, void* dP) { copyPixels(sP, sN, dP, 2); }

namespace
{
typedef void (*RowConversion)(const void*, s32, void*);

//! Conversions by [source][destination] for the formats A1R5G5B5, R5G6B5, R8G8B8, A8R8G8B8, R8G8B8A8; null:
//! the pair writes nothing.
const RowConversion ViaFormat[4][5] = {
    {CColorConverter::convert_A1R5G5B5toA1R5G5B5, CColorConverter::convert_A1R5G5B5toR5G6B5,
     CColorConverter::convert_A1R5G5B5toB8G8R8, CColorConverter::convert_A1R5G5B5toA8R8G8B8, nullptr},
    {CColorConverter::convert_R5G6B5toA1R5G5B5, CColorConverter::convert_R5G6B5toR5G6B5,
     CColorConverter::convert_R5G6B5toR8G8B8, CColorConverter::convert_R5G6B5toA8R8G8B8, nullptr},
    {CColorConverter::convert_R8G8B8toA1R5G5B5, CColorConverter::convert_R8G8B8toR5G6B5,
     CColorConverter::convert_R8G8B8toR8G8B8, CColorConverter::convert_R8G8B8toA8R8G8B8, nullptr},
    {CColorConverter::convert_A8R8G8B8toA1R5G5B5, CColorConverter::convert_A8R8G8B8toR5G6B5,
     CColorConverter::convert_A8R8G8B8toR8G8B8, CColorConverter::convert_A8R8G8B8toA8R8G8B8,
     CColorConverter::convert_A8R8G8B8toR8G8B8A8},
};
} // namespace

void CColorConverter::convert_viaFormat(const void* sP, ECOLOR_FORMAT sF, s32 sN, void* dP, ECOLOR_FORMAT dF)
{
	if (sF < ECF_A1R5G5B5 || sF > ECF_A8R8G8B8 || dF < ECF_A1R5G5B5 || dF > ECF_R8G8B8A8)
		return;
	if (RowConversion convert = ViaFormat[sF][dF])
		convert(sP, sN, dP);
}
} // namespace video
} // namespace zaz
