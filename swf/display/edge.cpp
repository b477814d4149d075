// One outline segment of a shape.
#include "display/edge.h"

#include "display/tesselate.h"
#include "display/tesselate_new.h"

#include <cmath>

namespace swf
{
namespace
{
// Holds one curve segment, turning infinite coordinates into 0 on construction, and passes the
// control point and then the anchor to either of two tessellators; the segment's start point is
// not passed.
float finite_or_zero(float v)
{
	return std::isinf(v) ? 0.0f : v;
}
} // namespace

edge::edge(float cx, float cy, float ax, float ay)
    : m_cx(finite_or_zero(cx)), m_cy(finite_or_zero(cy)), m_ax(finite_or_zero(ax)), m_ay(finite_or_zero(ay))
{
}

void edge::tesselate_curve() const
{
	tesselate::add_curve_segment(m_cx, m_cy, m_ax, m_ay);
}

void edge::tesselate_curve_new() const
{
	tesselate_new::add_curve_segment(m_cx, m_cy, m_ax, m_ay);
}
} // namespace swf
