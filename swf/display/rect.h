// An axis-aligned rectangle in twips, with the SWF RECT record reader.
#ifndef SWF_DISPLAY_RECT_H
#define SWF_DISPLAY_RECT_H

#include "display/point.h"

namespace swf
{
class matrix;
class stream;

class rect
{
public:
	//! Reads a RECT record; the stream is left inside its last byte (the next reader aligns).
	void read(stream* in);
	//! Edges included.
	bool point_test(float x, float y) const;
	//! Overlap test; rectangles that share an edge overlap.
	bool bound_test(const rect& r) const;
	//! The bounds of r's four corners mapped by m.
	void enclose_transformed_rect(const matrix& m, const rect& r);
	void set_lerp(const rect& a, const rect& b, float t);
	void twips_to_pixels();
	void pixels_to_twips();
	//! Logs the rectangle in pixels.
	void print() const;

	// Building and reading bounds.
	void set_to_point(float x, float y);
	void expand_to_point(float x, float y);
	void expand_to_rect(const rect& r);
	float width() const { return m_x_max - m_x_min; }
	float height() const { return m_y_max - m_y_min; }
	//! Corner 0 (x_min, y_min), 1 (x_max, y_min), 2 (x_max, y_max), 3 (x_min, y_max).
	point get_corner(int index) const;

	float m_x_min = 0.0f;
	float m_x_max = 0.0f;
	float m_y_min = 0.0f;
	float m_y_max = 0.0f;
};
} // namespace swf

#endif
