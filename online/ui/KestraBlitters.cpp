// The online UI's software pixel back end: copies, blends, fills, lines and textured spans.
#include "KestraBlitters.h"

#include "CKestraImage.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace kestra
{

namespace
{

// Destination formats: pixel type, channel masks and the reduction of an 0xAARRGGBB colour.
struct F12
{
	using Pixel = uint16_t;
	// The masks run red, green, blue; FillBlend relies on that order when it picks the colour byte
	// for index i.
	static constexpr uint32_t kMasks[3] = {0x0F00, 0x00F0, 0x000F};
	// The low bits of each channel are cut off, not rounded: 0xFF8040 becomes 0xF84.
	static Pixel FromArgb(uint32_t s) { return static_cast<Pixel>((s >> 12 & 0xF00) | (s >> 8 & 0xF0) | (s >> 4 & 0xF)); }
};
struct F16
{
	using Pixel = uint16_t;
	static constexpr uint32_t kMasks[3] = {0xF800, 0x07E0, 0x001F};
	// Keeps the top 5, 6 and 5 bits of the channels: 0xFF8040 becomes 0xFC08.
	static Pixel FromArgb(uint32_t s) { return static_cast<Pixel>((s >> 8 & 0xF800) | (s >> 5 & 0x07E0) | (s >> 3 & 0x1F)); }
};
struct F24
{
	using Pixel = uint32_t;
	static constexpr uint32_t kMasks[3] = {0xFF0000, 0x00FF00, 0x0000FF};
	// The alpha byte is cleared, so the top byte of a converted pixel is 0.
	static Pixel FromArgb(uint32_t s) { return s & 0xFFFFFF; }
};

//! Each channel moved from d toward s by weight / 256, rounding toward minus infinity.
template <class F>
typename F::Pixel Blend(uint32_t d, uint32_t s, int weight)
{
	// Weight 0 keeps d and weight 256 gives s exactly. An alpha byte reaches just 255, which stops
	// short of s: a 5-bit blue going from 0 to 31 ends at 255 * 31 >> 8 = 30.
	uint32_t out = 0;
	for (uint32_t mask : F::kMasks)
	{
		// Channels are blended in place, without shifting them down. Signed 64 bits are needed
		// because the difference can be negative and red 0xFF0000 times 256 no longer fits in 32
		// bits.
		const int64_t dc = d & mask, sc = s & mask;
		// The mask drops the fraction bits that the product leaves below the channel, which would
		// otherwise land in the neighbouring one.
		out |= static_cast<uint32_t>(dc + ((weight * (sc - dc)) >> 8)) & mask;
	}
	return static_cast<typename F::Pixel>(out);
}

// Copying the bytes lets a pixel sit at an address that is not aligned for T, and avoids reading
// the buffer through a pointer of another type.
template <class T>
T Load(const uint8_t* at)
{
	T value;
	std::memcpy(&value, at, sizeof value);
	return value;
}

template <class T>
void Store(uint8_t* at, T value)
{
	std::memcpy(at, &value, sizeof value);
}

//! The common loop: for each source pixel, rule(destination pixel, source pixel, alpha byte) gives whether
//! the destination pixel is written back.
template <class S, class D, class Rule>
void Blit(void* dst, const void* src, const BlitParam* p, Rule rule)
{
	// The rules passed in read p without testing it, which relies on this return coming before the
	// first call.
	if (!dst || !src || !p)
		return;
	uint8_t* dstRow = static_cast<uint8_t*>(dst);
	const uint8_t* srcRow = static_cast<const uint8_t*>(src);
	// The map holds one alpha byte per source pixel; without a map the rule receives 0xFF.
	const uint8_t* alphaRow = p->alphaMap;
	for (int y = 0; y < p->height; ++y)
	{
		uint8_t* d = dstRow;
		const uint8_t* s = srcRow;
		// The destination step comes from the parameters and not from the size of D, so a row can
		// be written backwards or with gaps, while the source is read without gaps.
		for (int x = 0; x < p->width; ++x, d += p->dstPixelStep, s += sizeof(S))
		{
			// The destination is loaded first because the blending rules start from it; a rule
			// that returns false leaves it untouched.
			D pixel = Load<D>(d);
			if (rule(pixel, Load<S>(s), alphaRow ? alphaRow[x] : 0xFF))
				Store<D>(d, pixel);
		}
		// Strides are counted in bytes from the start of a row, not from where the inner loop
		// stopped.
		srcRow += p->srcStride;
		dstRow += p->dstRowStep;
		// The alpha map moves on by the source stride too, so its rows must be laid out as far
		// apart as those of the source.
		if (alphaRow)
			alphaRow += p->srcStride;
	}
}

// The entries must already be in the destination's pixel format. The source byte indexes them
// unchecked, so the palette has to cover the highest index the image uses.
const uint16_t* Palette16(const BlitParam* p)
{
	return static_cast<const uint16_t*>(p->palette);
}

const uint32_t* Palette32(const BlitParam* p)
{
	return static_cast<const uint32_t*>(p->palette);
}

//! The 5-6-5 colour moved toward white (b > 0) or black (b < 0) by b sixteenths, on 6-bit channels.
uint16_t Brighten(uint16_t c, int b)
{
	// b moves a channel by sixteenths of the distance left to 63 or to 0. For channel 20, b = 8
	// gives 20 + 8 * 43 / 16 = 41 and b = -8 gives 10.
	const auto shift = [b](int channel) {
		const int moved = b > 0 ? channel + b * (63 - channel) / 16 : channel + b * channel / 16;
		// Intended: wrong result: a brightness beyond 16 sixteenths either way is held to white or black instead of running into the next channel's bits.
		return std::min(63, std::max(0, moved));
	};
	// Red and blue are doubled to the 6-bit range of green and halved afterwards, so one formula
	// serves the three channels and b = 0 returns the colour unchanged.
	const int red = shift((c >> 11) * 2) / 2, green = shift(c >> 5 & 63), blue = shift((c & 31) * 2) / 2;
	return static_cast<uint16_t>(red << 11 | green << 5 | blue);
}

} // namespace

// Before C++17 a static constexpr array that is used by reference, as the loop in Blend does, also
// needs this definition outside the struct, or linking can fail.
constexpr uint32_t F12::kMasks[3];
constexpr uint32_t F16::kMasks[3];
constexpr uint32_t F24::kMasks[3];

// 8-bit sources.

void BlitD8S8(void* dst, const void* src, const BlitParam* p)
{
	// Indices are copied without a palette, so source and destination must share one.
	Blit<uint8_t, uint8_t>(dst, src, p, [](uint8_t& d, uint8_t s, uint8_t) {
		d = s;
		return true;
	});
}

// The key is compared with the index itself, and a matching pixel leaves the destination as it
// was.
void BlitD8S8K(void* dst, const void* src, const BlitParam* p)
{
	Blit<uint8_t, uint8_t>(dst, src, p, [p](uint8_t& d, uint8_t s, uint8_t) {
		if (s != p->key)
			d = s;
		return s != p->key;
	});
}

void BlitD16S8P(void* dst, const void* src, const BlitParam* p)
{
	Blit<uint8_t, uint16_t>(dst, src, p, [p](uint16_t& d, uint8_t s, uint8_t) {
		d = Palette16(p)[s];
		return true;
	});
}

void BlitD24S8P(void* dst, const void* src, const BlitParam* p)
{
	Blit<uint8_t, uint32_t>(dst, src, p, [p](uint32_t& d, uint8_t s, uint8_t) {
		d = Palette32(p)[s];
		return true;
	});
}

// Opacity is a weight in 256ths: 0 leaves the destination and 256 gives the palette colour itself.
void BlitD12S8PO(void* dst, const void* src, const BlitParam* p)
{
	Blit<uint8_t, uint16_t>(dst, src, p, [p](uint16_t& d, uint8_t s, uint8_t) {
		d = Blend<F12>(d, Palette16(p)[s], p->opacity);
		return true;
	});
}

void BlitD16S8PO(void* dst, const void* src, const BlitParam* p)
{
	Blit<uint8_t, uint16_t>(dst, src, p, [p](uint16_t& d, uint8_t s, uint8_t) {
		d = Blend<F16>(d, Palette16(p)[s], p->opacity);
		return true;
	});
}

void BlitD24S8PO(void* dst, const void* src, const BlitParam* p)
{
	Blit<uint8_t, uint32_t>(dst, src, p, [p](uint32_t& d, uint8_t s, uint8_t) {
		d = Blend<F24>(d, Palette32(p)[s], p->opacity);
		return true;
	});
}

// The key is a 16-bit palette colour here, not an index, so two indices with the same colour are
// both transparent. BlitD24S8PK and BlitD12S8PKO compare the index instead.
void BlitD16S8PK(void* dst, const void* src, const BlitParam* p)
{
	// p is tested here because it is read before Blit gets to make its own null test.
	if (p && p->brightness != 0)
		return BlitD16S8PB(dst, src, p);
	Blit<uint8_t, uint16_t>(dst, src, p, [p](uint16_t& d, uint8_t s, uint8_t) {
		const uint16_t c = Palette16(p)[s];
		if (c != p->key)
			d = c;
		return c != p->key;
	});
}

// Here the key is an index, tested before the palette is read.
void BlitD24S8PK(void* dst, const void* src, const BlitParam* p)
{
	Blit<uint8_t, uint32_t>(dst, src, p, [p](uint32_t& d, uint8_t s, uint8_t) {
		if (s != p->key)
			d = Palette32(p)[s];
		return s != p->key;
	});
}

void BlitD16S8PB(void* dst, const void* src, const BlitParam* p)
{
	Blit<uint8_t, uint16_t>(dst, src, p, [p](uint16_t& d, uint8_t s, uint8_t) {
		const uint16_t c = Palette16(p)[s];
		// The key is compared with the palette colour before brightening, so the brightness does
		// not change which pixels are transparent.
		if (c != p->key)
			d = Brighten(c, p->brightness);
		return c != p->key;
	});
}

// As in BlitD24S8PK the key is an index; the 5-6-5 version below compares the palette colour.
void BlitD12S8PKO(void* dst, const void* src, const BlitParam* p)
{
	Blit<uint8_t, uint16_t>(dst, src, p, [p](uint16_t& d, uint8_t s, uint8_t) {
		if (s != p->key)
			d = Blend<F12>(d, Palette16(p)[s], p->opacity);
		return s != p->key;
	});
}

void BlitD16S8PKO(void* dst, const void* src, const BlitParam* p)
{
	Blit<uint8_t, uint16_t>(dst, src, p, [p](uint16_t& d, uint8_t s, uint8_t) {
		const uint16_t c = Palette16(p)[s];
		if (c != p->key)
			d = Blend<F16>(d, c, p->opacity);
		return c != p->key;
	});
}

void BlitD24S8PKO(void* dst, const void* src, const BlitParam* p)
{
	Blit<uint8_t, uint32_t>(dst, src, p, [p](uint32_t& d, uint8_t s, uint8_t) {
		if (s != p->key)
			d = Blend<F24>(d, Palette32(p)[s], p->opacity);
		return s != p->key;
	});
}

// Transparency comes from the alpha map alone and the key is not looked at. Without a map the
// weight is 255, so a little of the destination can remain.
void BlitD16S8A(void* dst, const void* src, const BlitParam* p)
{
	if (p && p->brightness != 0)
		return BlitD16S8AB(dst, src, p);
	Blit<uint8_t, uint16_t>(dst, src, p, [p](uint16_t& d, uint8_t s, uint8_t alpha) {
		d = Blend<F16>(d, Palette16(p)[s], alpha);
		return true;
	});
}

void BlitD16S8AB(void* dst, const void* src, const BlitParam* p)
{
	Blit<uint8_t, uint16_t>(dst, src, p, [p](uint16_t& d, uint8_t s, uint8_t alpha) {
		// Brightness is applied after the blend, so it acts on the destination's share of the
		// pixel as well.
		d = Brighten(Blend<F16>(d, Palette16(p)[s], alpha), p->brightness);
		return true;
	});
}

// 32-bit sources with alpha.

template <class F>
void BlitAlpha(void* dst, const void* src, const BlitParam* p, bool withOpacity)
{
	// The source is read as one 0xAARRGGBB word, which on a little-endian machine is the byte
	// order B, G, R, A that CKestraRgbImage keeps.
	Blit<uint32_t, typename F::Pixel>(dst, src, p, [p, withOpacity](typename F::Pixel& d, uint32_t s, uint8_t) {
		const int alpha = static_cast<int>(s >> 24);
		// The product is taken before the shift: opacity 128 with alpha 255 gives 32640 >> 8 =
		// 127, and opacity 256 leaves alpha as it is.
		d = Blend<F>(d, F::FromArgb(s), withOpacity ? p->opacity * alpha >> 8 : alpha);
		return true;
	});
}

void BlitD12S32A(void* dst, const void* src, const BlitParam* p)
{
	BlitAlpha<F12>(dst, src, p, false);
}

void BlitD16S32A(void* dst, const void* src, const BlitParam* p)
{
	BlitAlpha<F16>(dst, src, p, false);
}

void BlitD24S32A(void* dst, const void* src, const BlitParam* p)
{
	BlitAlpha<F24>(dst, src, p, false);
}

// The AO variants scale the pixel's own alpha by p->opacity, so a pixel of alpha 0 leaves the
// destination's colour channels alone at whatever opacity.
void BlitD12S32AO(void* dst, const void* src, const BlitParam* p)
{
	BlitAlpha<F12>(dst, src, p, true);
}

void BlitD16S32AO(void* dst, const void* src, const BlitParam* p)
{
	BlitAlpha<F16>(dst, src, p, true);
}

void BlitD24S32AO(void* dst, const void* src, const BlitParam* p)
{
	BlitAlpha<F24>(dst, src, p, true);
}

// Sources of the destination's own format.

template <class F>
void BlitSame(void* dst, const void* src, const BlitParam* p, bool keyed, bool withOpacity)
{
	using Pixel = typename F::Pixel;
	// The key is cut to the pixel's width before comparing. For F24 the comparison covers the top
	// byte too, so source and key must agree there as well.
	Blit<Pixel, Pixel>(dst, src, p, [p, keyed, withOpacity](Pixel& d, Pixel s, uint8_t) {
		if (keyed && s == static_cast<Pixel>(p->key))
			return false;
		// A plain copy keeps the whole pixel, while a blend builds it from the masked channels and
		// so leaves unused bits at 0.
		d = withOpacity ? Blend<F>(d, s, p->opacity) : s;
		return true;
	});
}

void BlitD16S16(void* dst, const void* src, const BlitParam* p)
{
	BlitSame<F16>(dst, src, p, false, false);
}

void BlitD16S16In2Byte(void* dst, const void* src, const BlitParam* p)
{
	BlitD16S16(dst, src, p);
}

void BlitD16S16In4Byte(void* dst, const void* src, const BlitParam* p)
{
	if (!p || p->dstPixelStep <= 0)
		return;
	// The caller's parameters are const, so the halved width and doubled step go into a copy. Six
	// pixels at a step of 2 bytes become three words at a step of 4; the row strides are in bytes
	// and stay.
	BlitParam words = *p;
	words.width = static_cast<uint16_t>(p->width / 2);
	words.dstPixelStep = static_cast<int16_t>(2 * p->dstPixelStep);
	Blit<uint32_t, uint32_t>(dst, src, &words, [](uint32_t& d, uint32_t s, uint8_t) {
		d = s;
		return true;
	});
}

// The source is 4-4-4-4 with red in the top four bits and alpha in the lowest four; the
// destination is 5-6-5.
void BlitD16S16A(void* dst, const void* src, const BlitParam* p)
{
	Blit<uint16_t, uint16_t>(dst, src, p, [](uint16_t& d, uint16_t s, uint8_t) {
		const int alpha = s & 0xF;
		// Dividing by 15 makes both ends exact: alpha 0 keeps the destination and alpha 15 gives
		// the source. In between, alpha 5 takes 31 toward 16 as 31 - 75 / 15 = 26.
		const auto mix = [alpha](int dc, int sc) { return dc + alpha * (sc - dc) / 15; };
		// Four-bit channels are widened by multiplying, by 2 for red and blue and by 4 for green,
		// so they reach 30 and 60.
		const int red = mix(d >> 11, (s >> 12) * 2), green = mix(d >> 5 & 63, (s >> 8 & 15) * 4);
		const int blue = mix(d & 31, (s >> 4 & 15) * 2);
		d = static_cast<uint16_t>(red << 11 | green << 5 | blue);
		return true;
	});
}

void BlitD24S24(void* dst, const void* src, const BlitParam* p)
{
	BlitSame<F24>(dst, src, p, false, false);
}

void BlitD12S12O(void* dst, const void* src, const BlitParam* p)
{
	BlitSame<F12>(dst, src, p, false, true);
}

void BlitD16S16O(void* dst, const void* src, const BlitParam* p)
{
	BlitSame<F16>(dst, src, p, false, true);
}

void BlitD24S24O(void* dst, const void* src, const BlitParam* p)
{
	BlitSame<F24>(dst, src, p, false, true);
}

// The key is a colour in the pixel format itself, since there is no palette between source and
// destination.
void BlitD16S16K(void* dst, const void* src, const BlitParam* p)
{
	BlitSame<F16>(dst, src, p, true, false);
}

void BlitD24S24K(void* dst, const void* src, const BlitParam* p)
{
	BlitSame<F24>(dst, src, p, true, false);
}

void BlitD12S12KO(void* dst, const void* src, const BlitParam* p)
{
	BlitSame<F12>(dst, src, p, true, true);
}

void BlitD16S16KO(void* dst, const void* src, const BlitParam* p)
{
	BlitSame<F16>(dst, src, p, true, true);
}

void BlitD24S24KO(void* dst, const void* src, const BlitParam* p)
{
	BlitSame<F24>(dst, src, p, true, true);
}

// Fills.

namespace
{

// Paint receives the current pixel, which the blending fills need and the plain ones ignore. The
// stride is in bytes, a null dst draws nothing, and clipping is left to the caller.
template <class T, class Paint>
void Fill(void* dst, int width, int height, int stride, Paint paint)
{
	uint8_t* row = static_cast<uint8_t*>(dst);
	for (int y = 0; row && y < height; ++y, row += stride)
		for (int x = 0; x < width; ++x)
			Store<T>(row + x * sizeof(T), paint(Load<T>(row + x * sizeof(T))));
}

//! A blend with the colour's own alpha, channel by channel: the top bits of alpha x the colour's 8-bit channel,
//! plus the destination channel x (256 - alpha) >> 8.
template <class F>
typename F::Pixel FillBlend(uint32_t d, uint32_t argb)
{
	const int alpha = static_cast<int>(argb >> 24);
	uint32_t out = 0;
	for (int i = 0; i < 3; ++i)
	{
		const uint32_t mask = F::kMasks[i];
		int shift = 0, bits = 0;
		// Place and width of the channel are read off its mask, so one routine serves the three
		// formats: 0x07E0 gives shift 5 and 6 bits.
		while (!(mask >> shift & 1))
			++shift;
		while (mask >> (shift + bits) & 1)
			++bits;
		const int colour = static_cast<int>(argb >> (16 - 8 * i) & 0xFF);
		const int maximum = (1 << bits) - 1;
		// The colour's share comes straight from the 16-bit product, without reducing the colour
		// first. For a 5-bit channel with alpha 128, colour 255 and destination 31, it is 32640 >>
		// 11 = 15 plus 31 * 128 >> 8 = 15, so 30.
		const int channel = (alpha * colour >> (16 - bits)) + (static_cast<int>((d & mask) >> shift) * (256 - alpha) >> 8);
		out |= static_cast<uint32_t>(std::min(channel, maximum)) << shift;
	}
	return static_cast<typename F::Pixel>(out);
}

} // namespace

// The colour must already be in the destination's format, unlike the ARGB fills, which take
// 0xAARRGGBB and convert it.
void FillRect16(void* dst, int width, int height, int stride, unsigned color)
{
	Fill<uint16_t>(dst, width, height, stride, [color](uint16_t) { return static_cast<uint16_t>(color); });
}

void FillRect24(void* dst, int width, int height, int stride, unsigned color)
{
	Fill<uint32_t>(dst, width, height, stride, [color](uint32_t) { return static_cast<uint32_t>(color); });
}

// An alpha of 0 multiplies the destination by 256 / 256 and so keeps its channels.
void FillRectARGB12(void* dst, int width, int height, int stride, unsigned argb)
{
	Fill<uint16_t>(dst, width, height, stride, [argb](uint16_t d) {
		return FillBlend<F12>(d, argb);
	});
}

void FillRectARGB16(void* dst, int width, int height, int stride, unsigned argb)
{
	Fill<uint16_t>(dst, width, height, stride, [argb](uint16_t d) {
		return FillBlend<F16>(d, argb);
	});
}

void FillRectARGB24(void* dst, int width, int height, int stride, unsigned argb)
{
	Fill<uint32_t>(dst, width, height, stride, [argb](uint32_t d) {
		return FillBlend<F24>(d, argb);
	});
}

// Lines.

namespace
{

// Bresenham's line with dx and dy as offsets from start. Both ends are drawn, so offsets of 0 give
// one pixel. Nothing is clipped: the whole line must lie inside the image.
template <class T>
void Line(T* start, int dx, int dy, int stride, T color)
{
	if (!start)
		return;
	uint8_t* at = reinterpret_cast<uint8_t*>(start);
	const int xStep = (dx < 0 ? -1 : 1) * static_cast<int>(sizeof(T)), yStep = dy < 0 ? -stride : stride;
	// The longer side takes one step per pixel, which leaves no gaps in steep lines.
	const bool alongX = std::abs(dx) >= std::abs(dy);
	const int n = alongX ? std::abs(dx) : std::abs(dy), minor = alongX ? std::abs(dy) : std::abs(dx);
	const int majorStep = alongX ? xStep : yStep, minorStep = alongX ? yStep : xStep;
	// For dx = 4 and dy = 2 the error runs 0, -4, 0, -4, 0, so the minor step is taken after the
	// first and third pixels and the line passes (0,0), (1,1), (2,1), (3,2), (4,2).
	int error = 2 * minor - n;
	for (int i = 0; i <= n; ++i)
	{
		Store<T>(at, color);
		at += majorStep;
		if (error >= 0)
		{
			at += minorStep;
			error -= 2 * n;
		}
		error += 2 * minor;
	}
}

} // namespace

// The stride is in bytes even though start points to pixels.
void DrawLine16(uint16_t* start, int dx, int dy, int stride, unsigned color)
{
	Line<uint16_t>(start, dx, dy, stride, static_cast<uint16_t>(color));
}

void DrawLine24(uint32_t* start, int dx, int dy, int stride, unsigned color)
{
	Line<uint32_t>(start, dx, dy, stride, static_cast<uint32_t>(color));
}

// Textured spans.

namespace
{

//! rule(destination pixel, texel address) for each pixel whose texel lies inside the texture.
template <class D, class Rule>
void Span(int u, int du, int v, int dv, CKestraImage* texture, void* row, int x, int count, int texelBytes, Rule rule)
{
	if (!texture || !texture->GetPixels() || !row)
		return;
	// x and count are in pixels and are not checked against the row, so the caller must clip the
	// span first.
	uint8_t* out = static_cast<uint8_t*>(row) + static_cast<ptrdiff_t>(x) * static_cast<ptrdiff_t>(sizeof(D));
	// The steps stand in the loop header so that a skipped pixel still moves u, v and the output
	// on.
	for (int i = 0; i < count; ++i, u += du, v += dv, out += sizeof(D))
	{
		// Texture coordinates have 12 fraction bits: u = 0x1800 is column 1. The shift keeps the
		// sign, so negative coordinates give a negative column or line and are skipped below; the
		// texture does not repeat.
		const int column = u >> 12, line = v >> 12;
		if (column < 0 || line < 0 || column >= texture->GetWidth() || line >= texture->GetHeight())
			continue;
		D pixel = Load<D>(out);
		// Lines are found through the row length in bytes, so padded rows work; texelBytes has to
		// match the texture's real pixel size.
		if (rule(pixel, texture->GetPixels() + line * texture->GetRowLength() + column * texelBytes))
			Store<D>(out, pixel);
	}
}

//! The palette colour of an indexed texel, unless transparent or past the palette.
template <class C>
bool PaletteColour(CKestraImage* texture, unsigned paletteOffset, const uint8_t* texel, C& colour)
{
	// The offset selects a part of a larger palette: offset 16 and texel 3 read entry 19.
	// Transparency is tested on the texel before the offset, so the same index is transparent in
	// whichever part is chosen.
	const unsigned entry = paletteOffset + *texel;
	if (*texel == texture->GetTransparentColor() || !texture->GetPalette() ||
	    entry >= static_cast<unsigned>(texture->GetPaletteSize()))
		return false;
	// The entries are read as C, so the palette must already hold pixels of the destination's
	// format.
	colour = static_cast<const C*>(texture->GetPalette())[entry];
	return true;
}

template <class F>
void IndexedSpan(int u, int du, int v, int dv, CKestraImage* texture, void* row, int x, int count,
                 unsigned paletteOffset, int opacity, bool blend)
{
	using Pixel = typename F::Pixel;
	Span<Pixel>(u, du, v, dv, texture, row, x, count, 1, [&](Pixel& d, const uint8_t* texel) {
		Pixel colour;
		if (!PaletteColour(texture, paletteOffset, texel, colour))
			return false;
		// With blend false the opacity is not used; the PK callers pass 256 just to fill the
		// argument.
		d = blend ? Blend<F>(d, colour, opacity) : colour;
		return true;
	});
}

void AlphaSpan(int u, int du, int v, int dv, CKestraImage* texture, void* row, int x, int count, int opacity)
{
	// Texels are read as four bytes, so the texture must have 32-bit pixels; its transparent
	// colour and palette are not consulted.
	Span<uint16_t>(u, du, v, dv, texture, row, x, count, 4, [opacity](uint16_t& d, const uint8_t* texel) {
		const uint32_t s = Load<uint32_t>(texel);
		// Opacity scales the texel's alpha before the blend, and 256 leaves it unchanged.
		d = Blend<F16>(d, F16::FromArgb(s), opacity * static_cast<int>(s >> 24) >> 8);
		return true;
	});
}

} // namespace

void FillHLineTD16S8PK(int u, int du, int v, int dv, CKestraImage* texture, void* row, int x, int count,
                       unsigned paletteOffset)
{
	IndexedSpan<F16>(u, du, v, dv, texture, row, x, count, paletteOffset, 256, false);
}

void FillHLineTD24S8PK(int u, int du, int v, int dv, CKestraImage* texture, void* row, int x, int count,
                       unsigned paletteOffset)
{
	IndexedSpan<F24>(u, du, v, dv, texture, row, x, count, paletteOffset, 256, false);
}

// The palette must hold 4-4-4 colours here, since they are blended without conversion.
void FillHLineTD12S8PKO(int u, int du, int v, int dv, CKestraImage* texture, void* row, int x, int count,
                        unsigned paletteOffset, int opacity)
{
	IndexedSpan<F12>(u, du, v, dv, texture, row, x, count, paletteOffset, opacity, true);
}

void FillHLineTD16S8PKO(int u, int du, int v, int dv, CKestraImage* texture, void* row, int x, int count,
                        unsigned paletteOffset, int opacity)
{
	IndexedSpan<F16>(u, du, v, dv, texture, row, x, count, paletteOffset, opacity, true);
}

void FillHLineTD24S8PKO(int u, int du, int v, int dv, CKestraImage* texture, void* row, int x, int count,
                        unsigned paletteOffset, int opacity)
{
	IndexedSpan<F24>(u, du, v, dv, texture, row, x, count, paletteOffset, opacity, true);
}

// Uses the full opacity of 256, so the texel's alpha alone decides the blend.
void FillHLineTD16S32A(int u, int du, int v, int dv, CKestraImage* texture, void* row, int x, int count)
{
	AlphaSpan(u, du, v, dv, texture, row, x, count, 256);
}

void FillHLineTD16S32AO(int u, int du, int v, int dv, CKestraImage* texture, void* row, int x, int count, int opacity)
{
	AlphaSpan(u, du, v, dv, texture, row, x, count, opacity);
}

} // namespace kestra
