// One outline segment of a shape: a quadratic curve from the previous point through a control point.
#ifndef SWF_DISPLAY_EDGE_H
#define SWF_DISPLAY_EDGE_H

namespace swf
{
class edge
{
public:
	edge() {}
	//! An infinite value is stored as 0 (a NaN is kept).
	edge(float cx, float cy, float ax, float ay);

	//! A straight edge has its control point on its anchor.
	bool is_straight() const { return m_cx == m_ax && m_cy == m_ay; }
	//! Hands the edge to the trapezoid tessellator, which continues from its last point.
	void tesselate_curve() const;
	//! Hands the edge to the triangle-list tessellator.
	void tesselate_curve_new() const;

	float m_cx = 0.0f, m_cy = 0.0f; // control point, twips
	float m_ax = 0.0f, m_ay = 0.0f; // anchor (end) point, twips
};
} // namespace swf

#endif
