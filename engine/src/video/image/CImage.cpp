// The software image: pixel access, fills, scaling, lines and blits.
#include "CImage.h"

#include "CBlit.h"
#include "CColorConverter.h"

#include <cmath>
#include <cstring>

namespace zaz
{
namespace video
{
namespace
{
// One row per pixel layout. The masks locate each channel inside a pixel read as one number, and a
// zero mask means the layout lacks that channel.
struct SFormatInfo
{
	u32 bitsPerPixel;
	u32 redMask, greenMask, blueMask, alphaMask;
};

//! By ECOLOR_FORMAT value; the compressed formats and ECF_UNKNOWN have no pixels in an image.
const SFormatInfo FormatInfo[] = {
    {16, 0x7C00, 0x3E0, 0x1F, 0x8000},
    {16, 0xF800, 0x7E0, 0x1F, 0},
    {24, 0xFF0000, 0xFF00, 0xFF, 0},
    {32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000},
    {32, 0xFF000000, 0xFF0000, 0xFF00, 0xFF},
    {8, 0, 0, 0, 0xFF},
};

// The enum value is the table index, so the rows must keep the enum's order from ECF_A1R5G5B5 to
// ECF_A8. Other formats give null, which callers have to test.
const SFormatInfo* formatInfo(ECOLOR_FORMAT format)
{
	return format >= ECF_A1R5G5B5 && format <= ECF_A8 ? &FormatInfo[format] : nullptr;
}

// Repeats the top bits in the low ones so that the full range is reached: 31 becomes 248 | 7 =
// 255, 16 becomes 132 and 0 stays 0.
inline u32 expand5(u32 c) { return (c << 3) | (c >> 2); }

//! The colour packed in the 16-bit layouts as setPixel stores it.
inline u16 pack1555(const SColor& c)
{
	// Any non-zero alpha sets the single alpha bit, and each channel loses its low three bits. Red
	// 255 with alpha 1 packs to 0x8000 | 0x7C00 = 0xFC00.
	return static_cast<u16>((c.getAlpha() ? 0x8000 : 0) | (c.getRed() >> 3) << 10 | (c.getGreen() >> 3) << 5 |
	                        (c.getBlue() >> 3));
}
inline u16 pack565(const SColor& c)
{
	return static_cast<u16>((c.getRed() >> 3) << 11 | (c.getGreen() >> 2) << 5 | (c.getBlue() >> 3));
}
} // namespace

u32 CImage::getBitsPerPixelFromFormat(ECOLOR_FORMAT format)
{
	const SFormatInfo* info = formatInfo(format);
	return info ? info->bitsPerPixel : 0;
}

bool CImage::isReasonableSize(s32 width, s32 height)
{
	// The sign tests come first because a negative side cast to u64 would turn huge. The product
	// needs 64 bits: 65536 x 65536 would wrap to 0 in 32 bits and pass.
	return width > 0 && height > 0 && static_cast<u64>(width) * static_cast<u64>(height) <= MaxPixels;
}

CImage::CImage(ECOLOR_FORMAT format, const core::dimension2d<s32>& size) : Size(size), Format(format)
{
	initData();
}

// Foreign memory is used in place, with rows taken as tightly packed. With deleteForeignMemory the
// destructor applies delete[] to it, so it must come from new u8[]. Otherwise the pixels are
// copied, and data must hold at least getImageDataSizeInBytes() bytes.
CImage::CImage(ECOLOR_FORMAT format, const core::dimension2d<s32>& size, void* data, bool useForeignMemory,
               bool deleteForeignMemory)
    : Size(size), Format(format), DeleteMemory(deleteForeignMemory)
{
	if (useForeignMemory)
	{
		// Data has to be set before initData, which allocates a block of its own whenever it finds
		// the pointer null.
		Data = static_cast<u8*>(data);
		initData();
		return;
	}
	initData();
	if (data && Data)
		memcpy(Data, data, getImageDataSizeInBytes());
}

CImage::CImage(ECOLOR_FORMAT format, IImage* image) : Format(format)
{
	if (!image)
		return;
	// initData sizes the block from Size, so the dimension must be taken over first.
	Size = image->getDimension();
	initData();
	// Without a routine for the pair the block stays as initData left it: zeroed.
	Blit(BLITTER_TEXTURE, this, nullptr, nullptr, image, nullptr, 0);
}

CImage::CImage(IImage* image, const core::position2d<s32>& pos, const core::dimension2d<s32>& size)
    : Format(image ? image->getColorFormat() : ECF_A8R8G8B8)
{
	if (!image)
		return;
	Size = size;
	initData();
	// The lower right corner is exclusive: X 10 with width 20 spans columns 10 to 29.
	const core::rect<s32> sourceRect(pos.X, pos.Y, pos.X + size.Width, pos.Y + size.Height);
	Blit(BLITTER_TEXTURE, this, nullptr, nullptr, image, &sourceRect, 0);
}

CImage::~CImage()
{
	if (DeleteMemory)
		delete[] Data;
}

void CImage::setBitMasks()
{
	const SFormatInfo* info = formatInfo(Format);
	RedMask = info ? info->redMask : 0;
	GreenMask = info ? info->greenMask : 0;
	BlueMask = info ? info->blueMask : 0;
	AlphaMask = info ? info->alphaMask : 0;
}

// Derives masks, pixel size and pitch from Format and Size, then allocates if no block was
// supplied. The order matters: the pitch needs the pixel size and a size already freed of negative
// sides, and the allocation needs the pitch.
void CImage::initData()
{
	setBitMasks();
	BitsPerPixel = getBitsPerPixelFromFormat(Format);
	BytesPerPixel = BitsPerPixel / 8;
	// Intended: crash: a negative side made a block of a wrapped, enormous size.
	if (Size.Width < 0 || Size.Height < 0)
		Size.set(0, 0);
	// Rows carry no padding: five pixels of 24 bits give a pitch of 15 bytes. Formats without
	// table entry have a pitch of 0.
	Pitch = BytesPerPixel * static_cast<u32>(Size.Width);
	if (!Data)
	{
		// Intended: wrong result: pixels no conversion reaches showed whatever the heap held before.
		Data = new u8[static_cast<size_t>(Pitch) * static_cast<size_t>(Size.Height)]();
		// A block allocated here is always the image's own, whatever deleteForeignMemory said.
		DeleteMemory = true;
	}
}

SColor CImage::getPixel(u32 x, u32 y) const
{
	// Coordinates are unsigned, so a negative value cast by the caller becomes huge and fails here
	// too. copyToScalingBoxFilter relies on this when its blocks reach over the edge: such reads
	// count as zero in all channels.
	if (x >= static_cast<u32>(Size.Width) || y >= static_cast<u32>(Size.Height))
		return SColor(0);
	const u8* p = Data + y * Pitch + x * BytesPerPixel;
	switch (Format)
	{
	case ECF_A1R5G5B5:
	{
		u16 c;
		// memcpy reads the pixel without assuming that the byte pointer is aligned for a wider
		// type.
		memcpy(&c, p, 2);
		return SColor(c & 0x8000 ? 255 : 0, expand5(c >> 10 & 0x1F), expand5(c >> 5 & 0x1F), expand5(c & 0x1F));
	}
	case ECF_R5G6B5:
	{
		u16 c;
		memcpy(&c, p, 2);
		return SColor(255, (c >> 11 & 0x1F) << 3, (c >> 5 & 0x3F) << 2, (c & 0x1F) << 3);
	}
	case ECF_R8G8B8:
		return SColor(255, p[0], p[1], p[2]);
	case ECF_A8R8G8B8:
	{
		u32 c;
		memcpy(&c, p, 4);
		return SColor(c);
	}
	case ECF_R8G8B8A8:
	{
		// Intended: wrong result: every pixel of such an image read as transparent black.
		u32 c;
		memcpy(&c, p, 4);
		// SColor takes alpha first while this layout stores it last: 0x11223344 gives red 0x11,
		// green 0x22, blue 0x33 and alpha 0x44.
		return SColor(c & 0xFF, c >> 24, c >> 16 & 0xFF, c >> 8 & 0xFF);
	}
	case ECF_A8:
		return SColor(p[0], 0, 0, 0);
	default:
		return SColor(0);
	}
}

// Replaces the pixel without blending; positions outside the image are ignored. The 16-bit layouts
// lose precision: red 200 is stored in ECF_A1R5G5B5 as 25 and read back by getPixel as 206.
void CImage::setPixel(u32 x, u32 y, const SColor& color)
{
	if (x >= static_cast<u32>(Size.Width) || y >= static_cast<u32>(Size.Height))
		return;
	u8* p = Data + y * Pitch + x * BytesPerPixel;
	switch (Format)
	{
	case ECF_A1R5G5B5:
	{
		const u16 c = pack1555(color);
		memcpy(p, &c, 2);
		break;
	}
	case ECF_R5G6B5:
	{
		const u16 c = pack565(color);
		memcpy(p, &c, 2);
		break;
	}
	case ECF_R8G8B8:
		p[0] = static_cast<u8>(color.getRed());
		p[1] = static_cast<u8>(color.getGreen());
		p[2] = static_cast<u8>(color.getBlue());
		break;
	case ECF_A8R8G8B8:
	{
		const u32 c = color.toA8R8G8B8();
		memcpy(p, &c, 4);
		break;
	}
	case ECF_R8G8B8A8:
	{
		// Intended: lost data: writing a pixel of such an image was silently dropped.
		const u32 c = color.getRed() << 24 | color.getGreen() << 16 | color.getBlue() << 8 | color.getAlpha();
		memcpy(p, &c, 4);
		break;
	}
	case ECF_A8:
		p[0] = static_cast<u8>(color.getAlpha());
		break;
	default:
		break;
	}
}

void CImage::fill(const SColor& color)
{
	// Holds one 32-bit pixel or two equal 16-bit ones, so one copy loop serves both sizes.
	u32 word;
	switch (Format)
	{
	case ECF_A1R5G5B5:
		word = pack1555(color);
		// Doubles the pixel, so 0xFC00 becomes 0xFC00FC00. With equal halves, the two-byte copy at
		// the end gets the right pixel on either byte order.
		word |= word << 16;
		break;
	case ECF_R5G6B5:
		word = pack565(color);
		word |= word << 16;
		break;
	case ECF_A8R8G8B8:
		word = color.toA8R8G8B8();
		break;
	default:
		// The remaining formats are left unchanged, without any report to the caller.
		return;
	}
	// Written in 32-bit words; a 16-bit image with an odd pixel count gets its last pixel alone.
	// Intended: wrong result: written in whole words only, the fill left the last pixel of such an image unfilled.
	const u32 bytes = getImageDataSizeInBytes();
	for (u32 i = 0; i + 4 <= bytes; i += 4)
		memcpy(Data + i, &word, 4);
	// A 3 x 1 image of 16 bits has 6 bytes: the loop writes bytes 0 to 3 and this writes 4 and 5.
	if (bytes % 4 == 2)
		memcpy(Data + bytes - 2, &word, 2);
}

void CImage::drawRectangle(const core::rect<s32>& rect, const SColor& color)
{
	// Only full alpha takes the plain colour routine; anything lower needs the one that takes
	// alpha into account.
	Blit(color.getAlpha() == 255 ? BLITTER_COLOR : BLITTER_COLOR_ALPHA, this, nullptr, &rect.UpperLeftCorner,
	     nullptr, &rect, color.toA8R8G8B8());
}

void CImage::copyTo(IImage* target, const core::position2d<s32>& pos)
{
	Blit(BLITTER_TEXTURE, target, nullptr, &pos, this, nullptr, 0);
}

void CImage::copyTo(IImage* target, const core::position2d<s32>& pos, const core::rect<s32>& sourceRect,
                    const core::rect<s32>* clipRect)
{
	Blit(BLITTER_TEXTURE, target, clipRect, &pos, this, &sourceRect, 0);
}

void CImage::copyToWithAlpha(IImage* target, const core::position2d<s32>& pos, const core::rect<s32>& sourceRect,
                             const SColor& color, const core::rect<s32>* clipRect)
{
	const u32 argb = color.toA8R8G8B8();
	// Opaque white would not change the source colours, so it selects the routine without a
	// colour; any other value is handed on in argb.
	Blit(argb == 0xFFFFFFFF ? BLITTER_TEXTURE_ALPHA_BLEND : BLITTER_TEXTURE_ALPHA_COLOR_BLEND, target, clipRect, &pos,
	     this, &sourceRect, argb);
}

void CImage::copyToScaling(IImage* target)
{
	if (!target)
		return;
	if (target->getDimension() == Size)
	{
		copyTo(target);
		return;
	}
	// The target's own pitch is passed along because its rows may be longer than width times pixel
	// size. The lock must last until the last row is written.
	copyToScaling(target->lock(), target->getDimension().Width, target->getDimension().Height,
	              target->getColorFormat(), target->getPitch());
	target->unlock();
}

// Nearest-pixel scaling into raw memory, converting the format on the way. A pitch of 0 means
// tightly packed rows; the caller must provide pitch times height bytes.
void CImage::copyToScaling(void* target, s32 width, s32 height, ECOLOR_FORMAT format, u32 pitch)
{
	if (!target || width <= 0 || height <= 0)
		return;
	const u32 bpp = getBitsPerPixelFromFormat(format) / 8;
	if (pitch == 0)
		pitch = static_cast<u32>(width) * bpp;
	u8* out = static_cast<u8*>(target);

	if (format == Format && width == Size.Width && height == Size.Height)
	{
		// Equal pitches allow one copy of the whole block; otherwise rows are copied singly and
		// the rest of each target row is zeroed.
		if (pitch == Pitch)
		{
			memcpy(out, Data, static_cast<size_t>(Pitch) * static_cast<size_t>(height));
			return;
		}
		const u32 rowBytes = static_cast<u32>(width) * bpp;
		for (s32 y = 0; y < height; ++y, out += pitch)
		{
			memcpy(out, Data + static_cast<size_t>(y) * Pitch, rowBytes < pitch ? rowBytes : pitch);
			if (rowBytes < pitch)
				memset(out + rowBytes, 0, pitch - rowBytes);
		}
		return;
	}

	if (Size.Width <= 0 || Size.Height <= 0)
		return;
	// Source pixels advanced per target pixel: widening 4 to 8 gives 0.5, so the truncated columns
	// run 0, 0, 1, 1, 2, 2, 3, 3.
	const f32 xStep = static_cast<f32>(Size.Width) / static_cast<f32>(width);
	const f32 yStep = static_cast<f32>(Size.Height) / static_cast<f32>(height);
	f32 sourceY = 0.f;
	for (s32 y = 0; y < height; ++y, out += pitch, sourceY += yStep)
	{
		// Intended: crash: source positions summed in floats could round past the last row or column and read beyond.
		const s32 row = core::min_(static_cast<s32>(sourceY), Size.Height - 1);
		const u8* sourceRow = Data + static_cast<size_t>(row) * Pitch;
		f32 sourceX = 0.f;
		for (s32 x = 0; x < width; ++x, sourceX += xStep)
		{
			const s32 column = core::min_(static_cast<s32>(sourceX), Size.Width - 1);
			CColorConverter::convert_viaFormat(sourceRow + static_cast<size_t>(column) * BytesPerPixel, Format, 1,
			                                   out + static_cast<size_t>(x) * bpp, format);
		}
	}
}

// Averages a block of source pixels for each target pixel, then adds bias to all four channels,
// alpha included. Halving 8 x 8 to 4 x 4 gives steps of 2 and blocks of 2 x 2; when enlarging, the
// block is a single pixel.
void CImage::copyToScalingBoxFilter(IImage* target, s32 bias)
{
	if (!target || target->getDimension().Width <= 0 || target->getDimension().Height <= 0)
		return;
	const core::dimension2d<s32> destSize = target->getDimension();
	const f32 sourceXStep = static_cast<f32>(Size.Width) / static_cast<f32>(destSize.Width);
	const f32 sourceYStep = static_cast<f32>(Size.Height) / static_cast<f32>(destSize.Height);
	const s32 blockWidth = static_cast<s32>(std::ceil(sourceXStep));
	const s32 blockHeight = static_cast<s32>(std::ceil(sourceYStep));
	const u32 blockPixels =
	    static_cast<u32>(blockWidth > 0 ? blockWidth : 1) * static_cast<u32>(blockHeight > 0 ? blockHeight : 1);
	// The division is a shift by the largest power of two not above the pixel count: 4 pixels give
	// 2, and 9 pixels give 3, a division by 8.
	u32 shift = 0;
	while (shift < 31 && (2u << shift) <= blockPixels)
		++shift;

	target->lock();
	f32 fy = 0.f;
	for (s32 y = 0; y < destSize.Height; ++y, fy += sourceYStep)
	{
		f32 fx = 0.f;
		for (s32 x = 0; x < destSize.Width; ++x, fx += sourceXStep)
		{
			s32 sum[4] = {0, 0, 0, 0};
			const s32 originX = static_cast<s32>(std::floor(fx));
			const s32 originY = static_cast<s32>(std::floor(fy));
			for (s32 dx = 0; dx < blockWidth; ++dx)
				for (s32 dy = 0; dy < blockHeight; ++dy)
				{
					const SColor c = getPixel(static_cast<u32>(originX + dx), static_cast<u32>(originY + dy));
					sum[0] += static_cast<s32>(c.getAlpha());
					sum[1] += static_cast<s32>(c.getRed());
					sum[2] += static_cast<s32>(c.getGreen());
					sum[3] += static_cast<s32>(c.getBlue());
				}
			u32 channel[4];
			for (int i = 0; i < 4; ++i)
			{
				// The clamp is needed even with bias 0: nine pixels of 255 sum to 2295, and 2295
				// >> 3 is 286.
				const s32 v = (sum[i] >> shift) + bias;
				channel[i] = static_cast<u32>(v < 0 ? 0 : (v > 255 ? 255 : v));
			}
			target->setPixel(static_cast<u32>(x), static_cast<u32>(y),
			                 SColor(channel[0], channel[1], channel[2], channel[3]));
		}
	}
	target->unlock();
}

namespace
{
enum EOutcode
{
	OUT_LEFT = 1,
	OUT_RIGHT = 2,
	OUT_TOP = 4,
	OUT_BOTTOM = 8
};

// Zero means inside. A point can carry two bits, one per axis, as when it lies beyond a corner.
u32 outcode(s32 x, s32 y, s32 maxX, s32 maxY)
{
	return (x < 0 ? OUT_LEFT : 0) | (x > maxX ? OUT_RIGHT : 0) | (y < 0 ? OUT_TOP : 0) | (y > maxY ? OUT_BOTTOM : 0);
}

//! Cohen-Sutherland clip of the segment to (0, 0) - (maxX, maxY); false when nothing is left.
bool clipLine(s32& x0, s32& y0, s32& x1, s32& y1, s32 maxX, s32 maxY)
{
	u32 code0 = outcode(x0, y0, maxX, maxY);
	u32 code1 = outcode(x1, y1, maxX, maxY);
	while (code0 | code1)
	{
		// Both ends lie beyond the same edge, so no part of the segment can be visible.
		if (code0 & code1)
			return false;
		const u32 code = code0 ? code0 : code1;
		// 64 bits hold the difference of two s32 values and its products below. The divisor can't
		// be 0: only one end has the chosen edge's bit, so the ends differ on that axis.
		const s64 dx = static_cast<s64>(x1) - x0, dy = static_cast<s64>(y1) - y0;
		s64 x, y;
		if (code & OUT_TOP)
		{
			x = x0 + dx * (0 - y0) / dy;
			y = 0;
		}
		else if (code & OUT_BOTTOM)
		{
			x = x0 + dx * (maxY - y0) / dy;
			y = maxY;
		}
		else if (code & OUT_RIGHT)
		{
			y = y0 + dy * (maxX - x0) / dx;
			x = maxX;
		}
		else
		{
			y = y0 + dy * (0 - x0) / dx;
			x = 0;
		}
		// Moves the outside end onto the edge and classifies it again, as it may still be outside
		// on the other axis. With both maxima 15, (-10, 0) - (10, 20) first becomes (0, 10) - (10,
		// 20), then (0, 10) - (5, 15).
		if (code == code0)
		{
			x0 = static_cast<s32>(x);
			y0 = static_cast<s32>(y);
			code0 = outcode(x0, y0, maxX, maxY);
		}
		else
		{
			x1 = static_cast<s32>(x);
			y1 = static_cast<s32>(y);
			code1 = outcode(x1, y1, maxX, maxY);
		}
	}
	return true;
}
} // namespace

// Draws in ECF_A1R5G5B5 and ECF_A8R8G8B8 only. The end point of the clipped segment is left out,
// so a segment of a single point draws nothing.
void CImage::drawLine(const core::position2d<s32>& from, const core::position2d<s32>& to, const SColor& color)
{
	if ((Format != ECF_A1R5G5B5 && Format != ECF_A8R8G8B8) || Size.Width <= 0 || Size.Height <= 0)
		return;
	s32 x0 = from.X, y0 = from.Y, x1 = to.X, y1 = to.Y;
	if (!clipLine(x0, y0, x1, y1, Size.Width - 1, Size.Height - 1))
		return;

	const u32 argb = color.toA8R8G8B8();
	const u32 alpha = argb >> 24;
	// Stretches alpha 0 to 255 onto 0 to 256, making full opacity an exact 256 that skips
	// blending. The 16-bit blend gets k >> 3, at most 31 there.
	const u32 k = alpha + (alpha >> 7);
	const u32 packed16 = pack1555(color);
	// Has no bounds check of its own: clipLine has already brought both ends, and so every pixel
	// between them, inside the image.
	auto plot = [&](s32 x, s32 y) {
		u8* p = Data + static_cast<size_t>(y) * Pitch + static_cast<size_t>(x) * BytesPerPixel;
		if (Format == ECF_A8R8G8B8)
		{
			u32 d;
			memcpy(&d, p, 4);
			d = k == 256 ? argb : blendColor32(d, argb, k);
			memcpy(p, &d, 4);
			return;
		}
		u16 d;
		memcpy(&d, p, 2);
		d = k == 256 ? static_cast<u16>(packed16) : blendColor16(d, packed16, k >> 3);
		memcpy(p, &d, 2);
	};

	const s32 dx = x1 - x0, dy = y1 - y0;
	const s32 adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
	const s32 stepX = dx < 0 ? -1 : 1, stepY = dy < 0 ? -1 : 1;
	const bool xMajor = adx >= ady;
	const s32 major = xMajor ? adx : ady, minor = xMajor ? ady : adx;
	// Integer error term, scaled by two to avoid fractions. For (0, 0) to (4, 1) it runs 2, 4, 6;
	// 6 exceeds 4, so y steps and the error drops to -2. The plotted pixels are (0, 0), (1, 0),
	// (2, 0) and (3, 1).
	s32 error = 0;
	s32 x = x0, y = y0;
	for (s32 i = 0; i < major; ++i)
	{
		plot(x, y);
		if (xMajor)
			x += stepX;
		else
			y += stepY;
		error += 2 * minor;
		if (error > major)
		{
			if (xMajor)
				y += stepY;
			else
				x += stepX;
			error -= 2 * major;
		}
	}
}
} // namespace video
} // namespace zaz
