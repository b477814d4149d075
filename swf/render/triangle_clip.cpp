// Sutherland-Hodgman clipping of one triangle by another.
#include "render/triangle_clip.h"

namespace swf
{
namespace
{
using zaz::core::vector2df;

//! Twice the signed area: positive when a, b, c turn counter-clockwise in a y-up frame.
float cross(const vector2df& a, const vector2df& b, const vector2df& c)
{
	return (b.X - a.X) * (c.Y - a.Y) - (b.Y - a.Y) * (c.X - a.X);
}

//! Keeps the part of the polygon on the inner side of the edge from e0 to e1 (side gives which is inner).
//! Clipping a convex polygon by one half-plane adds at most one corner. Rounding can make a clipped polygon
//! slightly non-convex, so the output is bounded by what any polygon can give: its corners plus one
//! crossing per edge.
int clip_by_edge(const vector2df* in, int count, const vector2df& e0, const vector2df& e1, float side,
                 vector2df* out)
{
	int written = 0;
	for (int i = 0; i < count; ++i)
	{
		const vector2df& p = in[i];
		const vector2df& q = in[(i + 1) % count];
		const float dp = side * cross(e0, e1, p);
		const float dq = side * cross(e0, e1, q);
		if (dp >= 0.0f)
			out[written++] = p;
		// The edge from p to q crosses the line: its crossing point is a corner of the clipped polygon.
		if ((dp >= 0.0f) != (dq >= 0.0f))
		{
			const float t = dp / (dp - dq);
			out[written++] = vector2df(p.X + t * (q.X - p.X), p.Y + t * (q.Y - p.Y));
		}
	}
	return written;
}
} // namespace

int clip_triangle_by_triangle(const vector2df* a, const vector2df* b, vector2df out[max_clipped_corners])
{
	const float area = cross(b[0], b[1], b[2]);
	if (area == 0.0f || cross(a[0], a[1], a[2]) == 0.0f)
		return 0;
	const float side = area > 0.0f ? 1.0f : -1.0f;
	// By the bound of clip_by_edge: 3 corners become at most 6, then 12, then 24.
	vector2df first[24];
	vector2df second[12];
	int count = clip_by_edge(a, 3, b[0], b[1], side, first);
	count = clip_by_edge(first, count, b[1], b[2], side, second);
	count = clip_by_edge(second, count, b[2], b[0], side, first);
	if (count < 3)
		return 0;
	// Rounding at a shared corner can add one point too many; the corners beyond six are dropped.
	if (count > max_clipped_corners)
		count = max_clipped_corners;
	for (int i = 0; i < count; ++i)
		out[i] = first[i];
	// Triangles that only touch along an edge or at a corner leave no area.
	float twice_area = 0.0f;
	for (int i = 1; i + 1 < count; ++i)
		twice_area += cross(out[0], out[i], out[i + 1]);
	return twice_area != 0.0f ? count : 0;
}
} // namespace swf
