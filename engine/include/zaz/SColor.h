// zaz::video::SColor: a colour of four 8-bit channels held in memory as red, green, blue, alpha.
#ifndef ZAZ_S_COLOR_H
#define ZAZ_S_COLOR_H

#include "zazTypes.h"

namespace zaz
{
namespace video
{
//! The four bytes lie in the order R, G, B, A, so a colour (or an array of them inside vertices) can be
//! handed to OpenGL as four unsigned bytes. Packed in one number it reads 0xAARRGGBB.
class SColor
{
public:
	//! Transparent black.
	SColor() = default;
	//! Channels in the order of the packed word; each keeps its low 8 bits.
	SColor(u32 a, u32 r, u32 g, u32 b) { set(a, r, g, b); }
	//! From the packed word 0xAARRGGBB.
	explicit SColor(u32 argb) { set(argb); }

	u32 getAlpha() const { return A; }
	u32 getRed() const { return R; }
	u32 getGreen() const { return G; }
	u32 getBlue() const { return B; }

	void setAlpha(u32 a) { A = static_cast<u8>(a); }
	void setRed(u32 r) { R = static_cast<u8>(r); }
	void setGreen(u32 g) { G = static_cast<u8>(g); }
	void setBlue(u32 b) { B = static_cast<u8>(b); }

	void set(u32 a, u32 r, u32 g, u32 b)
	{
		setAlpha(a);
		setRed(r);
		setGreen(g);
		setBlue(b);
	}
	void set(u32 argb) { set(argb >> 24, argb >> 16, argb >> 8, argb); }

	//! The packed word 0xAARRGGBB.
	u32 toA8R8G8B8() const { return u32(A) << 24 | u32(R) << 16 | u32(G) << 8 | u32(B); }

	bool operator==(const SColor& other) const
	{
		return R == other.R && G == other.G && B == other.B && A == other.A;
	}
	bool operator!=(const SColor& other) const { return !(*this == other); }

	//! Blend by d clamped to [0, 1]: d = 1 gives this colour, d = 0 gives other. Channels are computed in
	//! float, clamped to [0, 255] and truncated.
	SColor getInterpolated(const SColor& other, f32 d) const;

private:
	u8 R = 0;
	u8 G = 0;
	u8 B = 0;
	u8 A = 0;
};

static_assert(sizeof(SColor) == 4, "a colour is four bytes");
} // namespace video
} // namespace zaz

#endif
