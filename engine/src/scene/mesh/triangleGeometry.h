// Triangle helpers of the mesh tools: face normals, corner angles and index range checks.
#ifndef ZAZ_TRIANGLE_GEOMETRY_H
#define ZAZ_TRIANGLE_GEOMETRY_H

#include "vector3d.h"

namespace zaz
{
namespace scene
{
//! The engine's face normal: normalise((p1 - p0) x (p2 - p0)), the side from which the corners turn
//! counter-clockwise (the front); zero for a degenerate triangle.
// Intended: wrong result: (p2 - p0) x (p1 - p0) points to the back of counter-clockwise front faces, so lit surfaces were lit from behind.
inline core::vector3df faceNormal(const core::vector3df& p0, const core::vector3df& p1, const core::vector3df& p2)
{
	return (p1 - p0).crossProduct(p2 - p0).normalize();
}

//! Interior angles in radians at p0, p1 and p2, from the squared side lengths. A triangle with a
//! zero-length side has none (all 0), and rounding that pushes a cosine past 1 is clamped, so that
//! degenerate triangles never bring NaN into weighted sums.
// Intended: wrong result: a zero-length side divided by zero and made every normal it touched no number.
inline core::vector3df cornerAngles(const core::vector3df& p0, const core::vector3df& p1, const core::vector3df& p2)
{
	const f32 a = p1.getDistanceFromSQ(p2);
	const f32 b = p0.getDistanceFromSQ(p2);
	const f32 c = p0.getDistanceFromSQ(p1);
	if (a == 0.f || b == 0.f || c == 0.f)
		return core::vector3df(0.f);
	const f32 sa = sqrtf(a);
	const f32 sb = sqrtf(b);
	const f32 sc = sqrtf(c);
	auto angle = [](f32 cosine) { return acosf(core::clamp(cosine, -1.f, 1.f)); };
	return core::vector3df(angle((c + b - a) / (2.f * sb * sc)), angle((c + a - b) / (2.f * sa * sc)),
	                       angle((b + a - c) / (2.f * sa * sb)));
}

//! True when all three indices of the triangle starting at indices name one of vertexCount vertices.
inline bool triangleInRange(const u16* indices, u32 vertexCount)
{
	return indices[0] < vertexCount && indices[1] < vertexCount && indices[2] < vertexCount;
}
} // namespace scene
} // namespace zaz

#endif
