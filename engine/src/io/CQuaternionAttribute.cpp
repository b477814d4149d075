// Quaternion attribute: the rotation matrix of the held quaternion.
#include "CQuaternionAttribute.h"

namespace zaz
{
namespace io
{
// Expands the held quaternion into a rotation matrix without normalising it, so the result is a
// pure rotation only for a quaternion of unit length.
core::matrix4 CQuaternionAttribute::getMatrix() const
{
	const core::quaternion q = getQuaternion();
	const f32 X = q.X, Y = q.Y, Z = q.Z, W = q.W;
	// The matrix starts without set elements, so all sixteen must be written below. A quarter turn
	// about Z (Z and W about 0.707) gives M[1] -1 and M[4] 1.
	core::matrix4 m(core::matrix4::EM4CONST_NOTHING);
	m.setDefinitelyIdentityMatrix(false);
	m.M[0] = 1.f - 2.f * Y * Y - 2.f * Z * Z;
	m.M[1] = 2.f * X * Y - 2.f * Z * W;
	m.M[2] = 2.f * X * Z + 2.f * Y * W;
	m.M[3] = 0.f;
	m.M[4] = 2.f * X * Y + 2.f * Z * W;
	m.M[5] = 1.f - 2.f * X * X - 2.f * Z * Z;
	m.M[6] = 2.f * Y * Z - 2.f * X * W;
	m.M[7] = 0.f;
	m.M[8] = 2.f * X * Z - 2.f * Y * W;
	m.M[9] = 2.f * Y * Z + 2.f * X * W;
	m.M[10] = 1.f - 2.f * X * X - 2.f * Y * Y;
	m.M[11] = 0.f;
	m.M[12] = 0.f;
	m.M[13] = 0.f;
	m.M[14] = 0.f;
	m.M[15] = 1.f;
	return m;
}
} // namespace io
} // namespace zaz
