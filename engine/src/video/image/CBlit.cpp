// Blit routines between software images and the table that picks one per operation and format pair.
#include "CBlit.h"

#include <cstddef>
#include <cstring>

namespace zaz
{
namespace video
{
namespace
{
//! One clipped job: width x height pixels; pitches in bytes.
struct SBlitJob
{
	// Size after clipping, at least 1 each way, so the routines do no bounds checks of their own.
	s32 width;
	s32 height;
	// Points at the first pixel to read, not at the image's start; null for colour fills, which
	// must not call srcRow.
	const u8* src;
	u8* dst;
	// Distance between row starts, which can exceed the bytes of the pixels processed, so rows are
	// stepped by pitch and not by width.
	s32 srcPitch;
	s32 dstPitch;
	u32 srcBytesPerPixel;
	u32 dstBytesPerPixel;
	// The formats let one routine serve both 16-bit layouts through pack16 and unpack16.
	ECOLOR_FORMAT srcFormat;
	ECOLOR_FORMAT dstFormat;
	// A8R8G8B8 colour: what the fills draw, and what the colour blends multiply the source by.
	u32 argb;

	template <class T>
	const T* srcRow(s32 y) const
	{
		// The offset is added while src is still a byte pointer; after the cast it would count in
		// pixels.
		return reinterpret_cast<const T*>(src + static_cast<ptrdiff_t>(y) * srcPitch);
	}
	template <class T>
	T* dstRow(s32 y) const
	{
		return reinterpret_cast<T*>(dst + static_cast<ptrdiff_t>(y) * dstPitch);
	}
};

// Keeps the top bit of alpha and the top 5 bits of each colour: 0xFF8040C0 gives 0x8000 + 0x4000 +
// 0x100 + 0x18 = 0xC118.
inline u16 argbTo1555(u32 c)
{
	return static_cast<u16>((c >> 16 & 0x8000) | (c >> 9 & 0x7C00) | (c >> 6 & 0x3E0) | (c >> 3 & 0x1F));
}

// Repeats the top bits in the low ones so the full range is reached: 31 gives 248 + 7 = 255, 16
// gives 132, 0 stays 0.
inline u32 expand5(u32 c) { return (c << 3) | (c >> 2); }

//! Packs 8-bit channels into the destination's 16-bit layout; A1R5G5B5 carries the alpha bit.
// Intended: wrong result: an R5G6B5 image copied in the A1R5G5B5 layout had its channels shifted and its colours lost.
inline u16 pack16(ECOLOR_FORMAT format, u32 r, u32 g, u32 b, bool alpha)
{
	if (format == ECF_R5G6B5)
		return static_cast<u16>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
	// Reached for every format but R5G6B5, so callers must pass one of the two 16-bit layouts.
	return static_cast<u16>((alpha ? 0x8000 : 0) | (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
}

//! A 16-bit pixel in its own layout as an A8R8G8B8 word with expanded channels.
inline u32 unpack16(ECOLOR_FORMAT format, u16 c)
{
	if (format == ECF_R5G6B5)
	{
		// Green has 6 bits here, so its top 2 bits fill the gap: 63 gives 252 + 3 = 255. This
		// layout has no alpha and comes out opaque.
		const u32 g = c >> 5 & 0x3F;
		return 0xFF000000u | expand5(c >> 11) << 16 | ((g << 2) | (g >> 4)) << 8 | expand5(c & 0x1F);
	}
	return (c & 0x8000 ? 0xFF000000u : 0u) | expand5(c >> 10 & 0x1F) << 16 | expand5(c >> 5 & 0x1F) << 8 |
	       expand5(c & 0x1F);
}

// Moves alpha from the top byte of the word to the bottom: 0xFF102030 becomes 0x102030FF.
inline u32 rotateToRGBA(u32 c) { return (c << 8) | (c >> 24); }

void executeBlit_Color_16_to_16(const SBlitJob& job)
{
	// Converted once for the whole area. The result is A1R5G5B5, the only 16-bit destination
	// BlitTable gives this routine.
	const u16 c = argbTo1555(job.argb);
	for (s32 y = 0; y < job.height; ++y)
	{
		u16* d = job.dstRow<u16>(y);
		for (s32 x = 0; x < job.width; ++x)
			d[x] = c;
	}
}

void executeBlit_Color_32_to_32(const SBlitJob& job)
{
	for (s32 y = 0; y < job.height; ++y)
	{
		u32* d = job.dstRow<u32>(y);
		for (s32 x = 0; x < job.width; ++x)
			d[x] = job.argb;
	}
}

void executeBlit_ColorAlpha_16_to_16(const SBlitJob& job)
{
	const u32 alpha = job.argb >> 24;
	// Scales alpha to the 0 to 32 that blendColor16 expects: 255 gives 256 >> 3 = 32, the full
	// colour, 128 gives 16, 0 gives 0.
	const u32 k = (alpha + (alpha >> 7)) >> 3;
	const u32 c = argbTo1555(job.argb);
	for (s32 y = 0; y < job.height; ++y)
	{
		u16* d = job.dstRow<u16>(y);
		for (s32 x = 0; x < job.width; ++x)
			d[x] = blendColor16(d[x], c, k);
	}
}

void executeBlit_ColorAlpha_32_to_32(const SBlitJob& job)
{
	const u32 alpha = job.argb >> 24;
	// Adding the top bit stretches 0..255 to 0..256, so alpha 255 replaces the colour fully rather
	// than by 255/256; 128 gives 129.
	const u32 k = alpha + (alpha >> 7);
	for (s32 y = 0; y < job.height; ++y)
	{
		u32* d = job.dstRow<u32>(y);
		for (s32 x = 0; x < job.width; ++x)
			d[x] = blendColor32(d[x], job.argb, k);
	}
}

void executeBlit_TextureCopy_x_to_x(const SBlitJob& job)
{
	// Formats are equal here, so the destination's pixel size holds for the source too. memcpy
	// needs rows that don't overlap.
	const size_t rowBytes = static_cast<size_t>(job.width) * job.dstBytesPerPixel;
	for (s32 y = 0; y < job.height; ++y)
		memcpy(job.dstRow<u8>(y), job.srcRow<u8>(y), rowBytes);
}

void executeBlit_TextureCopy_32_to_16(const SBlitJob& job)
{
	for (s32 y = 0; y < job.height; ++y)
	{
		const u32* s = job.srcRow<u32>(y);
		u16* d = job.dstRow<u16>(y);
		for (s32 x = 0; x < job.width; ++x)
		{
			const u32 alpha = s[x] >> 24;
			// Colours are darkened by their alpha before packing, and alpha 128 or more sets the
			// alpha bit. 0x80FF0000 has k = 129, red 255 * 129 >> 8 = 128, and becomes 0xC000 in
			// A1R5G5B5.
			const u32 k = alpha + (alpha >> 7);
			d[x] = pack16(job.dstFormat, ((s[x] >> 16 & 0xFF) * k) >> 8, ((s[x] >> 8 & 0xFF) * k) >> 8,
			              ((s[x] & 0xFF) * k) >> 8, alpha >= 128);
		}
	}
}

void executeBlit_TextureCopy_24_to_16(const SBlitJob& job)
{
	for (s32 y = 0; y < job.height; ++y)
	{
		const u8* s = job.srcRow<u8>(y);
		u16* d = job.dstRow<u16>(y);
		// The source is bytes in red, green, blue order, hence the step of 3; having no alpha, it
		// is packed as opaque.
		for (s32 x = 0; x < job.width; ++x, s += 3)
			d[x] = pack16(job.dstFormat, s[0], s[1], s[2], true);
	}
}

void executeBlit_TextureCopy_16_to_32(const SBlitJob& job)
{
	for (s32 y = 0; y < job.height; ++y)
	{
		const u16* s = job.srcRow<u16>(y);
		u32* d = job.dstRow<u32>(y);
		for (s32 x = 0; x < job.width; ++x)
			d[x] = unpack16(job.srcFormat, s[x]);
	}
}

void executeBlit_TextureCopy_16_to_32_RGBA(const SBlitJob& job)
{
	for (s32 y = 0; y < job.height; ++y)
	{
		const u16* s = job.srcRow<u16>(y);
		u32* d = job.dstRow<u32>(y);
		// Expands to A8R8G8B8 first and then rotates, so both 16-bit sources share unpack16.
		for (s32 x = 0; x < job.width; ++x)
			d[x] = rotateToRGBA(unpack16(job.srcFormat, s[x]));
	}
}

void executeBlit_TextureCopy_24_to_32(const SBlitJob& job)
{
	for (s32 y = 0; y < job.height; ++y)
	{
		const u8* s = job.srcRow<u8>(y);
		u32* d = job.dstRow<u32>(y);
		for (s32 x = 0; x < job.width; ++x, s += 3)
			d[x] = 0xFF000000u | u32(s[0]) << 16 | u32(s[1]) << 8 | s[2];
	}
}

void executeBlit_TextureCopy_32_to_32_RGBA(const SBlitJob& job)
{
	for (s32 y = 0; y < job.height; ++y)
	{
		const u32* s = job.srcRow<u32>(y);
		u32* d = job.dstRow<u32>(y);
		for (s32 x = 0; x < job.width; ++x)
			d[x] = rotateToRGBA(s[x]);
	}
}

void executeBlit_TextureBlend_16_to_16(const SBlitJob& job)
{
	for (s32 y = 0; y < job.height; ++y)
	{
		const u16* s = job.srcRow<u16>(y);
		u16* d = job.dstRow<u16>(y);
		// A source pixel with its alpha bit set replaces the colour. A source of 0x0000 leaves the
		// destination's colour and clears its alpha bit.
		for (s32 x = 0; x < job.width; ++x)
			d[x] = static_cast<u16>(s[x] | (d[x] & ((s[x] & 0x8000) ? 0x8000 : 0x7FFF)));
	}
}

void executeBlit_TextureBlend_32_to_32(const SBlitJob& job)
{
	for (s32 y = 0; y < job.height; ++y)
	{
		const u32* s = job.srcRow<u32>(y);
		u32* d = job.dstRow<u32>(y);
		for (s32 x = 0; x < job.width; ++x)
		{
			const u32 alpha = s[x] >> 24;
			// Alpha 0 leaves the destination pixel wholly alone and 255 copies the word with its
			// alpha; only values between go through blendColor32, which ends with alpha byte 0.
			if (alpha == 0)
				continue;
			d[x] = alpha == 255 ? s[x] : blendColor32(d[x], s[x], alpha + (alpha >> 7));
		}
	}
}

void executeBlit_TextureBlendColor_16_to_16(const SBlitJob& job)
{
	const u32 b = argbTo1555(job.argb);
	for (s32 y = 0; y < job.height; ++y)
	{
		const u16* s = job.srcRow<u16>(y);
		u16* d = job.dstRow<u16>(y);
		for (s32 x = 0; x < job.width; ++x)
		{
			const u32 c = s[x];
			// Multiplies channel by channel without moving them down first: red's product sits 20
			// bits up, green's 10, and each is divided by 32 and put back in place. 31 * 31 >> 5
			// is 30, so white times white comes out one step darker. The alpha bit survives only
			// if both have it.
			const u32 m = (((c & 0x7C00) * (b & 0x7C00)) >> 25) << 10 | (((c & 0x3E0) * (b & 0x3E0)) & 0xF8000) >> 10 |
			              ((c & 0x1F) * (b & 0x1F)) >> 5 | (c & b & 0x8000);
			d[x] = static_cast<u16>(m | (d[x] & ((m & 0x8000) ? 0x8000 : 0x7FFF)));
		}
	}
}

void executeBlit_TextureBlendColor_32_to_32(const SBlitJob& job)
{
	for (s32 y = 0; y < job.height; ++y)
	{
		const u32* s = job.srcRow<u32>(y);
		u32* d = job.dstRow<u32>(y);
		for (s32 x = 0; x < job.width; ++x)
		{
			u32 m = 0;
			// Modulates all four channels, alpha included, by argb / 256: 255 * 255 >> 8 is 254.
			// The resulting alpha then steers the blend, so a zero alpha on either side leaves the
			// pixel untouched.
			for (u32 shift = 0; shift < 32; shift += 8)
				m |= (((s[x] >> shift & 0xFF) * (job.argb >> shift & 0xFF)) >> 8) << shift;
			const u32 alpha = m >> 24;
			if (alpha != 0)
				d[x] = blendColor32(d[x], m, alpha + (alpha >> 7));
		}
	}
}

typedef void (*BlitRoutine)(const SBlitJob& job);

struct SBlitterEntry
{
	eBlitter operation;
	ECOLOR_FORMAT destFormat;
	//! ECF_UNKNOWN for the operations that draw a colour and read no source.
	ECOLOR_FORMAT sourceFormat;
	BlitRoutine routine;
};

// Searched for an exact match of operation and both formats. A pair not listed makes Blit answer
// 0, so a new routine takes effect only once it has a row here.
const SBlitterEntry BlitTable[] = {
    {BLITTER_COLOR, ECF_A1R5G5B5, ECF_UNKNOWN, executeBlit_Color_16_to_16},
    {BLITTER_COLOR, ECF_A8R8G8B8, ECF_UNKNOWN, executeBlit_Color_32_to_32},
    {BLITTER_COLOR_ALPHA, ECF_A1R5G5B5, ECF_UNKNOWN, executeBlit_ColorAlpha_16_to_16},
    {BLITTER_COLOR_ALPHA, ECF_A8R8G8B8, ECF_UNKNOWN, executeBlit_ColorAlpha_32_to_32},
    {BLITTER_TEXTURE, ECF_A1R5G5B5, ECF_A8R8G8B8, executeBlit_TextureCopy_32_to_16},
    {BLITTER_TEXTURE, ECF_R5G6B5, ECF_A8R8G8B8, executeBlit_TextureCopy_32_to_16},
    {BLITTER_TEXTURE, ECF_A1R5G5B5, ECF_R8G8B8, executeBlit_TextureCopy_24_to_16},
    {BLITTER_TEXTURE, ECF_R5G6B5, ECF_R8G8B8, executeBlit_TextureCopy_24_to_16},
    {BLITTER_TEXTURE, ECF_A8R8G8B8, ECF_A1R5G5B5, executeBlit_TextureCopy_16_to_32},
    {BLITTER_TEXTURE, ECF_A8R8G8B8, ECF_R5G6B5, executeBlit_TextureCopy_16_to_32},
    {BLITTER_TEXTURE, ECF_R8G8B8A8, ECF_A1R5G5B5, executeBlit_TextureCopy_16_to_32_RGBA},
    {BLITTER_TEXTURE, ECF_R8G8B8A8, ECF_R5G6B5, executeBlit_TextureCopy_16_to_32_RGBA},
    {BLITTER_TEXTURE, ECF_A8R8G8B8, ECF_R8G8B8, executeBlit_TextureCopy_24_to_32},
    {BLITTER_TEXTURE, ECF_R8G8B8A8, ECF_A8R8G8B8, executeBlit_TextureCopy_32_to_32_RGBA},
    {BLITTER_TEXTURE_ALPHA_BLEND, ECF_A1R5G5B5, ECF_A1R5G5B5, executeBlit_TextureBlend_16_to_16},
    {BLITTER_TEXTURE_ALPHA_BLEND, ECF_A8R8G8B8, ECF_A8R8G8B8, executeBlit_TextureBlend_32_to_32},
    {BLITTER_TEXTURE_ALPHA_COLOR_BLEND, ECF_A1R5G5B5, ECF_A1R5G5B5, executeBlit_TextureBlendColor_16_to_16},
    {BLITTER_TEXTURE_ALPHA_COLOR_BLEND, ECF_A8R8G8B8, ECF_A8R8G8B8, executeBlit_TextureBlendColor_32_to_32},
};

BlitRoutine findBlitter(eBlitter operation, ECOLOR_FORMAT destFormat, ECOLOR_FORMAT sourceFormat)
{
	// Same-format copies need no row in the table; blends between equal formats still do.
	if (operation == BLITTER_TEXTURE && destFormat == sourceFormat && sourceFormat <= ECF_A8)
		return executeBlit_TextureCopy_x_to_x;
	for (const SBlitterEntry& entry : BlitTable)
		if (entry.operation == operation && entry.destFormat == destFormat && entry.sourceFormat == sourceFormat)
			return entry.routine;
	return nullptr;
}

core::rect<s32> wholeImage(const IImage* image)
{
	return image ? core::rect<s32>(0, 0, image->getDimension().Width, image->getDimension().Height)
	             : core::rect<s32>();
}

//! r limited to the bounds; an inverted result means empty.
core::rect<s32> limitedTo(core::rect<s32> r, const core::rect<s32>& bounds)
{
	// The larger upper-left and the smaller lower-right corner win. Limiting 0..10 to 20..30 gives
	// 20..10, the inverted form callers must test for.
	r.UpperLeftCorner.X = r.UpperLeftCorner.X > bounds.UpperLeftCorner.X ? r.UpperLeftCorner.X : bounds.UpperLeftCorner.X;
	r.UpperLeftCorner.Y = r.UpperLeftCorner.Y > bounds.UpperLeftCorner.Y ? r.UpperLeftCorner.Y : bounds.UpperLeftCorner.Y;
	r.LowerRightCorner.X =
	    r.LowerRightCorner.X < bounds.LowerRightCorner.X ? r.LowerRightCorner.X : bounds.LowerRightCorner.X;
	r.LowerRightCorner.Y =
	    r.LowerRightCorner.Y < bounds.LowerRightCorner.Y ? r.LowerRightCorner.Y : bounds.LowerRightCorner.Y;
	return r;
}
} // namespace

// Picks the routine, clips, locks, runs the routine and unlocks. Every early return comes before
// the first lock, so none leaves an image locked.
s32 Blit(eBlitter operation, IImage* dest, const core::rect<s32>* destClipping,
         const core::position2d<s32>* destPos, IImage* source, const core::rect<s32>* sourceClipping, u32 argb)
{
	if (!dest)
		return 0;
	// A null source becomes ECF_UNKNOWN, which matches the colour rows of the table. A colour
	// operation given a source of a known format therefore finds no routine.
	const ECOLOR_FORMAT sourceFormat = source ? source->getColorFormat() : ECF_UNKNOWN;
	const BlitRoutine routine = findBlitter(operation, dest->getColorFormat(), sourceFormat);
	if (!routine)
		return 0;

	// Rectangles reaching outside their images are cut to them, so no pixel outside either block is
	// touched whatever the caller passes. Cutting the source moves its placement by the same amount.
	const core::rect<s32> wholeSource = source ? wholeImage(source) : core::rect<s32>();
	const core::rect<s32> requested = sourceClipping ? *sourceClipping : wholeSource;
	// Without a source, sourceClipping isn't cut to an image: it simply gives the size of the
	// fill.
	const core::rect<s32> sourceRect = source ? limitedTo(requested, wholeSource) : requested;
	const core::rect<s32> destClip = limitedTo(destClipping ? *destClipping : wholeImage(dest), wholeImage(dest));

	// If columns -4..12 of a source 16 wide are requested at x 10, the source is cut to 0..12 and
	// its placement moves to 10 + 0 + 4 = 14, so remaining pixels land where they would have
	// without the cut.
	const s32 placedX = (destPos ? destPos->X : 0) + sourceRect.UpperLeftCorner.X - requested.UpperLeftCorner.X;
	const s32 placedY = (destPos ? destPos->Y : 0) + sourceRect.UpperLeftCorner.Y - requested.UpperLeftCorner.Y;
	const core::rect<s32> placed(placedX, placedY, placedX + sourceRect.getWidth(), placedY + sourceRect.getHeight());
	const core::rect<s32> area = limitedTo(placed, destClip);
	// Also catches inverted rectangles, from images that don't meet or from an inverted request.
	if (area.UpperLeftCorner.X >= area.LowerRightCorner.X || area.UpperLeftCorner.Y >= area.LowerRightCorner.Y)
		return 0;

	SBlitJob job;
	job.width = area.getWidth();
	job.height = area.getHeight();
	job.argb = argb;
	job.dstFormat = dest->getColorFormat();
	job.dstBytesPerPixel = dest->getBytesPerPixel();
	job.dstPitch = static_cast<s32>(dest->getPitch());
	// Widening to ptrdiff_t before multiplying keeps the offset from overflowing s32 where
	// pointers are 64-bit.
	job.dst = static_cast<u8*>(dest->lock()) + static_cast<ptrdiff_t>(area.UpperLeftCorner.Y) * job.dstPitch +
	          static_cast<ptrdiff_t>(area.UpperLeftCorner.X) * job.dstBytesPerPixel;
	job.srcFormat = sourceFormat;
	if (source)
	{
		// Clipping at the destination skips the same pixels in the source: with placedX 14 and the
		// area starting at 20, reading starts at source column 6.
		const s32 startX = sourceRect.UpperLeftCorner.X + area.UpperLeftCorner.X - placedX;
		const s32 startY = sourceRect.UpperLeftCorner.Y + area.UpperLeftCorner.Y - placedY;
		job.srcBytesPerPixel = source->getBytesPerPixel();
		job.srcPitch = static_cast<s32>(source->getPitch());
		job.src = static_cast<const u8*>(source->lock()) + static_cast<ptrdiff_t>(startY) * job.srcPitch +
		          static_cast<ptrdiff_t>(startX) * job.srcBytesPerPixel;
	}
	else
	{
		job.srcBytesPerPixel = 0;
		job.srcPitch = job.width * static_cast<s32>(job.dstBytesPerPixel);
		job.src = nullptr;
	}

	routine(job);

	// Both locks are held until the routine has finished, as job.src and job.dst point into the
	// locked pixels.
	if (source)
		source->unlock();
	dest->unlock();
	return 1;
}
} // namespace video
} // namespace zaz
