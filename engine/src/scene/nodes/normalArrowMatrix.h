// The placement of a debug normal arrow, modelled along +Y, on one vertex of a mesh.
#ifndef ZAZ_SCENE_NODES_NORMAL_ARROW_MATRIX_H
#define ZAZ_SCENE_NODES_NORMAL_ARROW_MATRIX_H

#include "matrix4.h"
#include "vector3d.h"

#include <cmath>

namespace zaz
{
namespace scene
{
//! The rotation taking +Y onto normal, moved to pos. A normal pointing straight down has no half-way
//! quaternion of the form used here (it would be zero), so it gets the half turn about X.
inline core::matrix4 normalArrowMatrix(const core::vector3df& pos, const core::vector3df& normal)
{
	f32 x = normal.Z, z = -normal.X, w = 1.0f + normal.Y;
	f32 n = x * x + z * z + w * w;
	if (n == 0.0f)
	{
		x = 1.0f;
		n = 1.0f;
	}
	if (n != 1.0f)
	{
		const f32 inv = 1.0f / std::sqrt(n);
		x *= inv;
		z *= inv;
		w *= inv;
	}
	core::matrix4 m(core::matrix4::EM4CONST_NOTHING);
	m[0] = 1 - 2 * z * z, m[1] = 2 * z * w, m[2] = 2 * x * z, m[3] = 0;
	m[4] = -2 * z * w, m[5] = 1 - 2 * x * x - 2 * z * z, m[6] = 2 * x * w, m[7] = 0;
	m[8] = 2 * x * z, m[9] = -2 * x * w, m[10] = 1 - 2 * x * x, m[11] = 0;
	m[12] = pos.X, m[13] = pos.Y, m[14] = pos.Z, m[15] = 1;
	m.setDefinitelyIdentityMatrix(false);
	return m;
}
} // namespace scene
} // namespace zaz

#endif
