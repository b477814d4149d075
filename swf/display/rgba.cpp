// Colour records, colour numbers and blending.
#include "display/rgba.h"

#include "base/log.h"
#include "base/stream.h"

#include <cmath>

namespace swf
{
namespace
{
//! A channel blended and truncated into 8 bits.
uint8_t lerp_channel(uint8_t a, uint8_t b, float t)
{
	// Intended: wrong result: values out of range (t outside 0..1, or NaN) are limited to 0..255 first; converted to a
	// byte they had no defined result.
	const float value = float(a) + 0.5f + t * (float(b) - float(a));
	if (!(value >= 0.0f))
		return 0;
	return value >= 255.0f ? 255 : uint8_t(value);
}
} // namespace

void rgba::set(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
	m_r = r;
	m_g = g;
	m_b = b;
	m_a = a;
}

void rgba::set(double rgb)
{
	// Intended: wrong result: numbers outside the 32-bit range, and NaN, give black; converted to an integer they had no
	// defined value.
	const double truncated = std::trunc(rgb);
	const int64_t n = (truncated >= -2147483648.0 && truncated <= 4294967295.0) ? int64_t(truncated) : 0;
	set(uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n), 255);
}

uint32_t rgba::get() const
{
	return (uint32_t(m_r) << 16) | (uint32_t(m_g) << 8) | m_b;
}

void rgba::read(stream* in, int tag_type)
{
	if (tag_type <= 22)
		read_rgb(in);
	else
		read_rgba(in);
}

void rgba::read_rgb(stream* in)
{
	m_r = uint8_t(in->read_u8());
	m_g = uint8_t(in->read_u8());
	m_b = uint8_t(in->read_u8());
	m_a = 255;
}

void rgba::read_rgba(stream* in)
{
	read_rgb(in);
	m_a = uint8_t(in->read_u8());
}

void rgba::set_lerp(const rgba& a, const rgba& b, float t)
{
	m_r = lerp_channel(a.m_r, b.m_r, t);
	m_g = lerp_channel(a.m_g, b.m_g, t);
	m_b = lerp_channel(a.m_b, b.m_b, t);
	m_a = lerp_channel(a.m_a, b.m_a, t);
}

void rgba::print() const
{
	log_msg("rgba: %d %d %d %d\n", m_r, m_g, m_b, m_a);
}
} // namespace swf
