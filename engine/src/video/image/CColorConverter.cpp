// Pixel-row conversions between the image colour formats.
#include "CColorConverter.h"

#include <cstring>

namespace zaz
{
namespace video
{
namespace
{
//! Expands a 5-bit channel to 8 bits so that 31 becomes 255.
inline u32 expand5(u32 c) { return (c << 3) | (c >> 2); }

//! An A8R8G8B8 palette entry as A1R5G5B5 with the alpha bit always set.
inline u16 paletteTo16(s32 entry)
{
	const u32 c = static_cast<u32>(entry);
	return static_cast<u16>(0x8000 | ((c >> 19) & 0x1F) << 10 | ((c >> 11) & 0x1F) << 5 | ((c >> 3) & 0x1F));
}

inline u16 argbTo1555(u32 c)
{
	return static_cast<u16>((c >> 16 & 0x8000) | (c >> 9 & 0x7C00) | (c >> 6 & 0x3E0) | (c >> 3 & 0x1F));
}

inline u16 argbTo565(u32 c)
{
	return static_cast<u16>((c >> 8 & 0xF800) | (c >> 5 & 0x7E0) | (c >> 3 & 0x1F));
}

inline u32 a1r5g5b5ToArgb(u16 c)
{
	return (c & 0x8000 ? 0xFF000000u : 0u) | expand5(c >> 10 & 0x1F) << 16 | expand5(c >> 5 & 0x1F) << 8 |
	       expand5(c & 0x1F);
}

inline u32 r5g6b5ToArgb(u16 c)
{
	return 0xFF000000u | ((c >> 11) & 0x1F) << 19 | ((c >> 5) & 0x3F) << 10 | (c & 0x1F) << 3;
}

inline u32 rotateLeft8(u32 c) { return (c << 8) | (c >> 24); }

//! Destination row walker shared by the block conversions: forward, or from the last row up with flip.
template <class T>
class RowTarget
{
public:
	RowTarget(T* out, s32 width, s32 height, bool flip)
	    : m_row(flip ? out + static_cast<size_t>(width) * static_cast<size_t>(height) : out), m_width(width),
	      m_flip(flip)
	{
	}
	//! The destination of the next row.
	T* next()
	{
		if (m_flip)
			m_row -= m_width;
		T* row = m_row;
		if (!m_flip)
			m_row += m_width;
		return row;
	}

private:
	T* m_row;
	s32 m_width;
	bool m_flip;
};

void copyPixels(const void* sP, s32 sN, void* dP, size_t bytesPerPixel)
{
	if (sN > 0)
		memcpy(dP, sP, static_cast<size_t>(sN) * bytesPerPixel);
}

template <class Convert>
void convertWords16(const void* sP, s32 sN, void* dP, Convert convert)
{
	const u16* s = static_cast<const u16*>(sP);
	u16* d = static_cast<u16*>(dP);
	for (s32 i = 0; i < sN; ++i)
		d[i] = convert(s[i]);
}

//! Writes three bytes per pixel from A8R8G8B8 words; redFirst chooses the byte order.
void argbToThreeBytes(const u32* s, s32 sN, u8* d, bool redFirst)
{
	for (s32 i = 0; i < sN; ++i, d += 3)
	{
		const u8 r = static_cast<u8>(s[i] >> 16), g = static_cast<u8>(s[i] >> 8), b = static_cast<u8>(s[i]);
		d[0] = redFirst ? r : b;
		d[1] = g;
		d[2] = redFirst ? b : r;
	}
}
} // namespace

void CColorConverter::convert1BitTo16Bit(const u8* in, u16* out, s32 width, s32 height, s32 linepad, bool flip)
{
	if (!in || !out)
		return;
	RowTarget<u16> rows(out, width, height, flip);
	for (s32 y = 0; y < height; ++y)
	{
		u16* row = rows.next();
		for (s32 x = 0; x < width; ++x)
			row[x] = (in[x >> 3] >> (7 - (x & 7)) & 1) ? 0xFFFF : 0x8000;
		in += (width + 7) / 8 + linepad;
	}
}

void CColorConverter::convert4BitTo16Bit(const u8* in, u16* out, s32 width, s32 height, const s32* palette,
                                         s32 linepad, bool flip)
{
	if (!in || !out || !palette)
		return;
	RowTarget<u16> rows(out, width, height, flip);
	for (s32 y = 0; y < height; ++y)
	{
		u16* row = rows.next();
		for (s32 x = 0; x < width; ++x)
			row[x] = paletteTo16(palette[(x & 1) ? in[x >> 1] & 0x0F : in[x >> 1] >> 4]);
		in += (width + 1) / 2 + linepad;
	}
}

void CColorConverter::convert8BitTo16Bit(const u8* in, u16* out, s32 width, s32 height, const s32* palette,
                                         s32 linepad, bool flip)
{
	if (!in || !out || !palette)
		return;
	RowTarget<u16> rows(out, width, height, flip);
	for (s32 y = 0; y < height; ++y)
	{
		u16* row = rows.next();
		for (s32 x = 0; x < width; ++x)
			row[x] = paletteTo16(palette[in[x]]);
		in += width + linepad;
	}
}

void CColorConverter::convert16BitTo16Bit(const u16* in, u16* out, s32 width, s32 height, s32 linepad, bool flip)
{
	if (!in || !out)
		return;
	RowTarget<u16> rows(out, width, height, flip);
	for (s32 y = 0; y < height; ++y)
	{
		memcpy(rows.next(), in, static_cast<size_t>(width) * 2);
		in += width + linepad / 2;
	}
}

void CColorConverter::convert24BitTo24Bit(const u8* in, u8* out, s32 width, s32 height, s32 linepad, bool flip,
                                          bool bgr)
{
	if (!in || !out)
		return;
	RowTarget<u8> rows(out, width * 3, height, flip);
	for (s32 y = 0; y < height; ++y)
	{
		u8* row = rows.next();
		if (bgr)
		{
			for (s32 x = 0; x < width * 3; x += 3)
			{
				row[x] = in[x + 2];
				row[x + 1] = in[x + 1];
				row[x + 2] = in[x];
			}
		}
		else
			memcpy(row, in, static_cast<size_t>(width) * 3);
		in += width * 3 + linepad;
	}
}

void CColorConverter::convert32BitTo32Bit(const s32* in, s32* out, s32 width, s32 height, s32 linepad, bool flip)
{
	if (!in || !out)
		return;
	RowTarget<s32> rows(out, width, height, flip);
	for (s32 y = 0; y < height; ++y)
	{
		memcpy(rows.next(), in, static_cast<size_t>(width) * 4);
		in += width + linepad;
	}
}

void CColorConverter::convert_R8G8B8toR8G8B8A8(const u8* in, u8* out, s32 width, s32 height, s32 linepad,
                                               bool flip, bool bgr)
{
	if (!in || !out)
		return;
	RowTarget<u8> rows(out, width * 4, height, flip);
	for (s32 y = 0; y < height; ++y)
	{
		u8* row = rows.next();
		for (s32 x = 0; x < width; ++x)
		{
			const u8* s = in + x * 3;
			row[x * 4] = bgr ? s[2] : s[0];
			row[x * 4 + 1] = s[1];
			row[x * 4 + 2] = bgr ? s[0] : s[2];
			row[x * 4 + 3] = 0xFF;
		}
		in += width * 3 + linepad;
	}
}

void CColorConverter::convert_A8R8G8B8toR8G8B8A8(const u32* in, u32* out, s32 width, s32 height, s32 linepad,
                                                 bool flip)
{
	if (!in || !out)
		return;
	RowTarget<u32> rows(out, width, height, flip);
	for (s32 y = 0; y < height; ++y)
	{
		u32* row = rows.next();
		for (s32 x = 0; x < width; ++x)
			row[x] = __builtin_bswap32(in[x]);
		in += width + linepad;
	}
}

void CColorConverter::convert16bitToA8R8G8B8andResize(const u16* in, u32* out, s32 newWidth, s32 newHeight,
                                                      s32 currentWidth, s32 currentHeight)
{
	if (!in || !out || newWidth <= 0 || newHeight <= 0)
		return;
	const f32 sourceXStep = static_cast<f32>(currentWidth) / static_cast<f32>(newWidth);
	const f32 sourceYStep = static_cast<f32>(currentHeight) / static_cast<f32>(newHeight);
	for (s32 x = 0; x < newWidth; ++x)
	{
		f32 sy = 0.f;
		const s32 sourceColumn = static_cast<s32>(static_cast<f32>(x) * sourceXStep);
		for (s32 y = 0; y < newHeight; ++y, sy += sourceYStep)
		{
			const u16 c = in[static_cast<s32>(sy) * currentWidth + sourceColumn];
			// A set alpha bit means opaque: it becomes 0xFF, not just the top bit.
			out[y * newWidth + x] =
			    (c & 0x8000 ? 0xFF000000u : 0u) | (c >> 10 & 0x1Fu) << 19 | (c >> 5 & 0x1Fu) << 11 | (c & 0x1Fu) << 3;
		}
	}
}

void CColorConverter::convert_A1R5G5B5toR8G8B8(const void* sP, s32 sN, void* dP)
{
	const u16* s = static_cast<const u16*>(sP);
	u8* d = static_cast<u8*>(dP);
	for (s32 i = 0; i < sN; ++i, d += 3)
	{
		d[0] = static_cast<u8>((s[i] & 0x1F) << 3);
		d[1] = static_cast<u8>((s[i] >> 5 & 0x1F) << 3);
		d[2] = static_cast<u8>((s[i] >> 10 & 0x1F) << 3);
	}
}

void CColorConverter::convert_A1R5G5B5toB8G8R8(const void* sP, s32 sN, void* dP)
{
	const u16* s = static_cast<const u16*>(sP);
	u8* d = static_cast<u8*>(dP);
	for (s32 i = 0; i < sN; ++i, d += 3)
	{
		d[0] = static_cast<u8>((s[i] >> 10 & 0x1F) << 3);
		d[1] = static_cast<u8>((s[i] >> 5 & 0x1F) << 3);
		d[2] = static_cast<u8>((s[i] & 0x1F) << 3);
	}
}

void CColorConverter::convert_A1R5G5B5toA8R8G8B8(const void* sP, s32 sN, void* dP)
{
	const u16* s = static_cast<const u16*>(sP);
	u32* d = static_cast<u32*>(dP);
	for (s32 i = 0; i < sN; ++i)
		d[i] = a1r5g5b5ToArgb(s[i]);
}

void CColorConverter::convert_A1R5G5B5toR5G6B5(const void* sP, s32 sN, void* dP)
{
	convertWords16(sP, sN, dP, [](u16 c) { return static_cast<u16>((c & 0x1F) | ((c & 0x7FE0) << 1)); });
}

void CColorConverter::convert_A1R5G5B5toA1R5G5B5(const void* sP, s32 sN, void* dP) { copyPixels(sP, sN, dP, 2); }

void CColorConverter::convert_A8R8G8B8toR8G8B8(const void* sP, s32 sN, void* dP)
{
	argbToThreeBytes(static_cast<const u32*>(sP), sN, static_cast<u8*>(dP), true);
}

void CColorConverter::convert_A8R8G8B8toB8G8R8(const void* sP, s32 sN, void* dP)
{
	argbToThreeBytes(static_cast<const u32*>(sP), sN, static_cast<u8*>(dP), false);
}

void CColorConverter::convert_A8R8G8B8toA1R5G5B5(const void* sP, s32 sN, void* dP)
{
	const u32* s = static_cast<const u32*>(sP);
	u16* d = static_cast<u16*>(dP);
	for (s32 i = 0; i < sN; ++i)
		d[i] = argbTo1555(s[i]);
}

void CColorConverter::convert_A8R8G8B8toR5G6B5(const void* sP, s32 sN, void* dP)
{
	const u32* s = static_cast<const u32*>(sP);
	u16* d = static_cast<u16*>(dP);
	for (s32 i = 0; i < sN; ++i)
		d[i] = argbTo565(s[i]);
}

void CColorConverter::convert_A8R8G8B8toR3G3B2(const void* sP, s32 sN, void* dP)
{
	const u32* s = static_cast<const u32*>(sP);
	u8* d = static_cast<u8*>(dP);
	for (s32 i = 0; i < sN; ++i)
		d[i] = static_cast<u8>((s[i] >> 16 & 0xE0) | (s[i] >> 11 & 0x1C) | (s[i] >> 6 & 0x03));
}

void CColorConverter::convert_A8R8G8B8toR8G8B8A8(const void* sP, s32 sN, void* dP)
{
	const u32* s = static_cast<const u32*>(sP);
	u32* d = static_cast<u32*>(dP);
	for (s32 i = 0; i < sN; ++i)
		d[i] = rotateLeft8(s[i]);
}

void CColorConverter::convert_A8R8G8B8toA8R8G8B8(const void* sP, s32 sN, void* dP) { copyPixels(sP, sN, dP, 4); }

void CColorConverter::convert_R8G8B8toA8R8G8B8(const void* sP, s32 sN, void* dP)
{
	const u8* s = static_cast<const u8*>(sP);
	u32* d = static_cast<u32*>(dP);
	for (s32 i = 0; i < sN; ++i, s += 3)
		d[i] = 0xFF000000u | u32(s[0]) << 16 | u32(s[1]) << 8 | s[2];
}

void CColorConverter::convert_R8G8B8toA1R5G5B5(const void* sP, s32 sN, void* dP)
{
	const u8* s = static_cast<const u8*>(sP);
	u16* d = static_cast<u16*>(dP);
	for (s32 i = 0; i < sN; ++i, s += 3)
		d[i] = static_cast<u16>(0x8000 | (s[0] >> 3) << 10 | (s[1] >> 3) << 5 | (s[2] >> 3));
}

void CColorConverter::convert_R8G8B8toR5G6B5(const void* sP, s32 sN, void* dP)
{
	const u8* s = static_cast<const u8*>(sP);
	u16* d = static_cast<u16*>(dP);
	for (s32 i = 0; i < sN; ++i, s += 3)
		d[i] = static_cast<u16>((s[0] >> 3) << 11 | (s[1] >> 2) << 5 | (s[2] >> 3));
}

void CColorConverter::convert_R8G8B8toR8G8B8(const void* sP, s32 sN, void* dP) { copyPixels(sP, sN, dP, 3); }

void CColorConverter::convert_R5G6B5toR8G8B8(const void* sP, s32 sN, void* dP)
{
	const u16* s = static_cast<const u16*>(sP);
	u8* d = static_cast<u8*>(dP);
	for (s32 i = 0; i < sN; ++i, d += 3)
	{
		d[0] = static_cast<u8>((s[i] & 0xF800) >> 8);
		d[1] = static_cast<u8>((s[i] & 0x07E0) >> 3);
		d[2] = static_cast<u8>((s[i] & 0x001F) << 3);
	}
}

void CColorConverter::convert_R5G6B5toB8G8R8(const void* sP, s32 sN, void* dP)
{
	const u16* s = static_cast<const u16*>(sP);
	u8* d = static_cast<u8*>(dP);
	for (s32 i = 0; i < sN; ++i, d += 3)
	{
		d[0] = static_cast<u8>((s[i] & 0x001F) << 3);
		d[1] = static_cast<u8>((s[i] & 0x07E0) >> 3);
		d[2] = static_cast<u8>((s[i] & 0xF800) >> 8);
	}
}

void CColorConverter::convert_R5G6B5toA8R8G8B8(const void* sP, s32 sN, void* dP)
{
	const u16* s = static_cast<const u16*>(sP);
	u32* d = static_cast<u32*>(dP);
	for (s32 i = 0; i < sN; ++i)
		d[i] = r5g6b5ToArgb(s[i]);
}

void CColorConverter::convert_R5G6B5toA1R5G5B5(const void* sP, s32 sN, void* dP)
{
	convertWords16(sP, sN, dP, [](u16 c) { return static_cast<u16>(0x8000 | (c & 0x1F) | ((c >> 6) << 5)); });
}

void CColorConverter::convert_R5G6B5toR5G6B5(const void* sP, s32 sN, void* dP) { copyPixels(sP, sN, dP, 2); }

namespace
{
typedef void (*RowConversion)(const void*, s32, void*);

//! Conversions by [source][destination] for the formats A1R5G5B5, R5G6B5, R8G8B8, A8R8G8B8, R8G8B8A8.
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
