// Triangle attribute: the plane through the held triangle.
#include "CTriangleAttribute.h"

#include <cmath>

namespace zaz
{
namespace io
{
core::plane3df CTriangleAttribute::getPlane() const
{
	const core::triangle3df t = getTriangle();
	core::vector3df normal = (t.pointC - t.pointA).crossProduct(t.pointB - t.pointA);
	const f32 squaredLength = normal.getLengthSQ();
	if (squaredLength != 0.f)
		normal /= std::sqrt(squaredLength);
	return core::plane3df(normal, -normal.dotProduct(t.pointA));
}
} // namespace io
} // namespace zaz
