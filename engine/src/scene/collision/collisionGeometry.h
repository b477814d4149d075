// Tests shared by the collision manager and the triangle selectors: segment against box, triangle against bounds.
#ifndef ZAZ_COLLISION_GEOMETRY_H
#define ZAZ_COLLISION_GEOMETRY_H

#include "aabbox3d.h"
#include "line3d.h"
#include "matrix4.h"
#include "triangle3d.h"

#include <cmath>

namespace zaz
{
namespace scene
{
namespace collision
{
//! Separating-axis test of a segment against a box. The three box-axis tests run in double precision
//! so that far-away boxes are not lost to rounding; a zero-length segment keeps a zero direction.
inline bool segmentMissesBox(const core::aabbox3df& box, const core::line3df& line)
{
	const core::vector3df e = box.getExtent() * 0.5f;
	const core::vector3df middle = line.getMiddle();
	core::vector3df d = line.getVector();
	const f32 h = d.getLength() * 0.5f;
	if (d.getLengthSQ() != 0.0f)
		d.normalize();
	const core::vector3df c = box.getCenter();
	if (std::fabs(f64(c.X) - middle.X) > f64(e.X) + std::fabs(f64(d.X)) * h ||
	    std::fabs(f64(c.Y) - middle.Y) > f64(e.Y) + std::fabs(f64(d.Y)) * h ||
	    std::fabs(f64(c.Z) - middle.Z) > f64(e.Z) + std::fabs(f64(d.Z)) * h)
		return true;
	const core::vector3df t = c - middle;
	return std::fabs(t.Y * d.Z - t.Z * d.Y) > e.Y * std::fabs(d.Z) + e.Z * std::fabs(d.Y) ||
	       std::fabs(t.Z * d.X - t.X * d.Z) > e.X * std::fabs(d.Z) + e.Z * std::fabs(d.X) ||
	       std::fabs(t.X * d.Y - t.Y * d.X) > e.X * std::fabs(d.Y) + e.Y * std::fabs(d.X);
}

//! True when, on some axis, all three points lie strictly below the bounds or all strictly above them.
inline bool triangleOutsideBounds(const core::triangle3df& tri, const core::aabbox3df& bounds)
{
	const core::vector3df* p[3] = {&tri.pointA, &tri.pointB, &tri.pointC};
	for (int axis = 0; axis < 3; ++axis)
	{
		const f32 lo = axis == 0 ? bounds.MinEdge.X : axis == 1 ? bounds.MinEdge.Y : bounds.MinEdge.Z;
		const f32 hi = axis == 0 ? bounds.MaxEdge.X : axis == 1 ? bounds.MaxEdge.Y : bounds.MaxEdge.Z;
		int below = 0;
		int above = 0;
		for (const core::vector3df* v : p)
		{
			const f32 value = axis == 0 ? v->X : axis == 1 ? v->Y : v->Z;
			below += value < lo;
			above += value > hi;
		}
		if (below == 3 || above == 3)
			return true;
	}
	return false;
}

//! The box spanned by a segment's ends.
inline core::aabbox3df boundsOf(const core::line3df& line)
{
	core::aabbox3df box(line.start);
	box.addInternalPoint(line.end);
	return box;
}

//! The inverse of a node transformation, bringing world queries into the node's object space; a
//! transformation without an inverse is used as it is.
inline core::matrix4 worldToObject(const core::matrix4& absolute)
{
	core::matrix4 m(absolute);
	m.makeInverse();
	return m;
}
} // namespace collision
} // namespace scene
} // namespace zaz

#endif
