// Conversions between the engine's vectors and the physics library's, and the angle between unit vectors
// whose dot product rounding has pushed just past +-1.
#ifndef GAME_WORLD_BULLETVECTORS_H
#define GAME_WORLD_BULLETVECTORS_H

#include "vector3d.h"

#include <LinearMath/btScalar.h>
#include <LinearMath/btVector3.h>

#include <cmath>

inline btVector3 toBullet(const zaz::core::vector3df& v)
{
	return btVector3(v.X, v.Y, v.Z);
}

inline zaz::core::vector3df toVector(const btVector3& v)
{
	return zaz::core::vector3df(v.x(), v.y(), v.z());
}

namespace Math
{
//! acos of a cosine clamped to [-1, 1], so that a rounding error never gives NaN.
inline float SAFE_ACOS(float c)
{
	return std::acos(btClamped(c, -1.0f, 1.0f));
}
} // namespace Math

#endif
