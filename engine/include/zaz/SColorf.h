// zaz::video::SColorf: a colour of four float channels, 0 to 1 for ordinary colours.
#ifndef ZAZ_S_COLORF_H
#define ZAZ_S_COLORF_H

#include "SColor.h"

namespace zaz
{
namespace video
{
class SColorf
{
public:
	//! Opaque black.
	SColorf() = default;
	SColorf(f32 r, f32 g, f32 b, f32 a = 1.f) : R(r), G(g), B(b), A(a) {}
	//! Each channel of c divided by 255, alpha included.
	explicit SColorf(const SColor& c)
	    : R(c.getRed() / 255.f), G(c.getGreen() / 255.f), B(c.getBlue() / 255.f), A(c.getAlpha() / 255.f)
	{
	}

	f32 R = 0.f;
	f32 G = 0.f;
	f32 B = 0.f;
	f32 A = 1.f;
};
} // namespace video
} // namespace zaz

#endif
