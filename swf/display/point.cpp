// Point length, bitwise comparison, blending and unit conversion.
#include "display/point.h"

#include <cmath>
#include <cstring>

namespace swf
{
// Does the arithmetic on single points; the unit conversions work in place and leave no mark of
// the unit, so callers must know whether a point holds twips or pixels.
float point::get_length() const
{
	return std::sqrt(m_x * m_x + m_y * m_y);
}

bool point::bitwise_equal(const point& p) const
{
	return std::memcmp(&m_x, &p.m_x, sizeof m_x) == 0 && std::memcmp(&m_y, &p.m_y, sizeof m_y) == 0;
}

void point::set_lerp(const point& a, const point& b, float t)
{
	m_x = a.m_x + t * (b.m_x - a.m_x);
	m_y = a.m_y + t * (b.m_y - a.m_y);
}

void point::twips_to_pixels()
{
	m_x *= 0.05f;
	m_y *= 0.05f;
}

void point::pixels_to_twips()
{
	m_x *= 20.0f;
	m_y *= 20.0f;
}
} // namespace swf
