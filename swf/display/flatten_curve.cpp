// Flattening of a quadratic curve into line segments.
#include "display/flatten_curve.h"

#include <cmath>

namespace swf
{
namespace
{
int s_pieces_left = MAX_CURVE_PIECES_PER_SHAPE;

void subdivide(float p0x, float p0y, float p1x, float p1y, float p2x, float p2y, float tolerance,
               void (*emit)(float, float), int depth)
{
	float mid_x = (p0x + p2x) * 0.5f;
	float mid_y = (p0y + p2y) * 0.5f;
	float qx = (mid_x + p1x) * 0.5f;
	float qy = (mid_y + p1y) * 0.5f;
	float dist = std::fabs(mid_x - qx) + std::fabs(mid_y - qy);
	// Intended: unsafe input: a curve stops halving after 16 levels or past the shape's piece budget; a NaN, or many huge
	// curves at a tiny tolerance, made billions of points.
	if (dist < tolerance || depth >= MAX_CURVE_DEPTH || std::isnan(dist) || s_pieces_left <= 0)
	{
		--s_pieces_left;
		emit(p2x, p2y);
		return;
	}
	subdivide(p0x, p0y, (p0x + p1x) * 0.5f, (p0y + p1y) * 0.5f, qx, qy, tolerance, emit, depth + 1);
	subdivide(qx, qy, (p1x + p2x) * 0.5f, (p1y + p2y) * 0.5f, p2x, p2y, tolerance, emit, depth + 1);
}
} // namespace

void reset_curve_piece_budget()
{
	s_pieces_left = MAX_CURVE_PIECES_PER_SHAPE;
}

void flatten_curve(float p0x, float p0y, float p1x, float p1y, float p2x, float p2y, float tolerance,
                   void (*emit)(float x, float y))
{
	subdivide(p0x, p0y, p1x, p1y, p2x, p2y, tolerance, emit, 0);
}
} // namespace swf
