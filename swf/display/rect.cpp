// Rectangle record reading, tests, bounds of transformed rectangles, blending and unit conversion.
#include "display/rect.h"

#include "base/log.h"
#include "base/stream.h"
#include "display/matrix.h"

namespace swf
{
// Reads, tests, grows and blends rectangles kept as four separate limits. Nothing here sorts the
// limits, so the tests and the growing rely on each minimum not exceeding its maximum. Bounds are
// built by set_to_point first and the expand methods after it.
void rect::read(stream* in)
{
	in->align();
	// The 5-bit field gives the width of each of the four signed values, at most 31 bits.
	const int bits = int(in->read_uint(5));
	m_x_min = float(in->read_sint(bits));
	m_x_max = float(in->read_sint(bits));
	m_y_min = float(in->read_sint(bits));
	m_y_max = float(in->read_sint(bits));
}

bool rect::point_test(float x, float y) const
{
	return x >= m_x_min && x <= m_x_max && y >= m_y_min && y <= m_y_max;
}

bool rect::bound_test(const rect& r) const
{
	if (m_x_max < r.m_x_min || m_x_min > r.m_x_max || m_y_min > r.m_y_max)
		return false;
	return m_y_max >= r.m_y_min;
}

void rect::enclose_transformed_rect(const matrix& m, const rect& r)
{
	*this = r;
	// The transform works in place, so r is copied first and stays unchanged unless it is this
	// rectangle.
	m.transform(this);
}

void rect::set_lerp(const rect& a, const rect& b, float t)
{
	m_x_min = a.m_x_min + t * (b.m_x_min - a.m_x_min);
	m_x_max = a.m_x_max + t * (b.m_x_max - a.m_x_max);
	m_y_min = a.m_y_min + t * (b.m_y_min - a.m_y_min);
	m_y_max = a.m_y_max + t * (b.m_y_max - a.m_y_max);
}

void rect::twips_to_pixels()
{
	m_x_min *= 0.05f;
	m_x_max *= 0.05f;
	m_y_min *= 0.05f;
	m_y_max *= 0.05f;
}

void rect::pixels_to_twips()
{
	m_x_min *= 20.0f;
	m_x_max *= 20.0f;
	m_y_min *= 20.0f;
	m_y_max *= 20.0f;
}

void rect::print() const
{
	log_msg("xmin = %g, ymin = %g, xmax = %g, ymax = %g\n", m_x_min * 0.05, m_y_min * 0.05, m_x_max * 0.05, m_y_max * 0.05);
}

void rect::set_to_point(float x, float y)
{
	m_x_min = m_x_max = x;
	m_y_min = m_y_max = y;
}

// A default rectangle already holds (0, 0), so start from set_to_point: from (5, 5), adding (3, 9)
// gives x 3 to 5 and y 5 to 9.
void rect::expand_to_point(float x, float y)
{
	m_x_min = x < m_x_min ? x : m_x_min;
	m_x_max = x > m_x_max ? x : m_x_max;
	m_y_min = y < m_y_min ? y : m_y_min;
	m_y_max = y > m_y_max ? y : m_y_max;
}

// Two opposite corners are enough, as they carry all four limits of r.
void rect::expand_to_rect(const rect& r)
{
	expand_to_point(r.m_x_min, r.m_y_min);
	expand_to_point(r.m_x_max, r.m_y_max);
}

point rect::get_corner(int index) const
{
	const float x = (index == 0 || index == 3) ? m_x_min : m_x_max;
	const float y = index < 2 ? m_y_min : m_y_max;
	return point(x, y);
}
} // namespace swf
