// A point or vector in twips (or pixels once converted).
#ifndef SWF_DISPLAY_POINT_H
#define SWF_DISPLAY_POINT_H

namespace swf
{
class point
{
public:
	point() {}
	point(float x, float y) : m_x(x), m_y(y) {}

	float get_length() const;
	//! Byte-for-byte equality: 0.0 and -0.0 differ, and a NaN equals the same NaN.
	bool bitwise_equal(const point& p) const;
	bool operator==(const point& p) const { return m_x == p.m_x && m_y == p.m_y; }
	//! Each coordinate a + t (b - a).
	void set_lerp(const point& a, const point& b, float t);
	void twips_to_pixels();
	void pixels_to_twips();

	float m_x = 0.0f;
	float m_y = 0.0f;
};
} // namespace swf

#endif
