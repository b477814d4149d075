// A run of edges of a shape: its point test and its hand-over to the tessellators.
#include "display/path.h"

#include "display/tesselate.h"
#include "display/tesselate_new.h"

#include <cmath>

namespace swf
{
namespace
{
//! The tessellators take 0-based styles with -1 as none; a path's none is 0 or, after NewStyles, -1.
int tesselator_style(int style)
{
	// Intended: crash: every none becomes -1, not the style minus one: the -2 of a NewStyles path's none reached
	// the triangle-list tessellator as a fill of style -2, past the start of the style array.
	return style > 0 ? style - 1 : -1;
}

//! Whether a straight edge from (x0, y0) to (x1, y1) crosses height y strictly right of x; the start
//! height is excluded and the end height included, so a vertex between two edges counts once.
bool straight_edge_crosses(float x, float y, float x0, float y0, float x1, float y1)
{
	float dy = y1 - y0;
	float at = dy * x0 + (y - y0) * (x1 - x0);
	if (y1 <= y && y < y0)
		return dy * x > at;
	if (y0 < y && y <= y1)
		return at > dy * x;
	return false;
}

//! How many times the quadratic from (x0, y0) over (cx, cy) to (x1, y1) crosses height y right of x.
int curve_crossings(float x, float y, float x0, float y0, float cx, float cy, float x1, float y1)
{
	if ((y0 > y && cy > y && y1 > y) || (y0 < y && cy < y && y1 < y))
		return 0;
	if (x > x0 && x > x1 && x > cx)
		return 0;
	float a = y0 - 2.0f * cy + y1;
	float b = 2.0f * (cy - y0);
	float c = y0 - y;
	float d = b * b - 4.0f * a * c;
	if (d < 0.0f)
		return 0;
	float q = b < 0.0f ? -0.5f * (b - std::sqrt(d)) : -0.5f * (b + std::sqrt(d));
	float roots[2];
	int root_count = 0;
	if (a != 0.0f)
		roots[root_count++] = q / a;
	if (q != 0.0f)
		roots[root_count++] = c / q;
	int count = 0;
	for (int i = 0; i < root_count; ++i)
	{
		float t = roots[i];
		if (t < 0.0f || t >= 1.0f)
			continue;
		float xt = x0 + 2.0f * (cx - x0) * t + (x0 - 2.0f * cx + x1) * t * t;
		if (x < xt)
			++count;
	}
	return count;
}
} // namespace

path::path(float ax, float ay, int fill0, int fill1, int line)
{
	reset(ax, ay, fill0, fill1, line);
}

void path::reset(float ax, float ay, int fill0, int fill1, int line)
{
	m_fill0 = fill0;
	m_fill1 = fill1;
	m_line = line;
	m_ax = ax;
	m_ay = ay;
	m_edges.resize(0);
}

bool path::point_test(float x, float y) const
{
	if (m_edges.size() == 0 || m_fill0 < 0)
		return false;
	return (count_crossings(x, y) & 1) != 0;
}

int path::count_crossings(float x, float y) const
{
	float x0 = m_ax, y0 = m_ay;
	int count = 0;
	for (int i = 0; i < m_edges.size(); ++i)
	{
		const edge& e = m_edges[i];
		if (e.is_straight())
			count += straight_edge_crosses(x, y, x0, y0, e.m_ax, e.m_ay) ? 1 : 0;
		else
			count += curve_crossings(x, y, x0, y0, e.m_cx, e.m_cy, e.m_ax, e.m_ay);
		x0 = e.m_ax;
		y0 = e.m_ay;
	}
	return count;
}

void path::tesselate() const
{
	tesselate::begin_path(tesselator_style(m_fill0), tesselator_style(m_fill1), tesselator_style(m_line), m_ax,
	                      m_ay);
	for (int i = 0; i < m_edges.size(); ++i)
		m_edges[i].tesselate_curve();
	tesselate::end_path();
}

void path::tesselate_new() const
{
	tesselate_new::begin_path(tesselator_style(m_fill0), tesselator_style(m_fill1), tesselator_style(m_line),
	                          m_ax, m_ay);
	for (int i = 0; i < m_edges.size(); ++i)
		m_edges[i].tesselate_curve_new();
	tesselate_new::end_path();
}
} // namespace swf
