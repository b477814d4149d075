// Matrix attribute: the rotation of the held matrix as a quaternion.
#include "CMatrixAttribute.h"

#include <cmath>

namespace zaz
{
namespace io
{
// Recovers a unit quaternion from the rotation part of the held matrix, using the same sign layout
// that CQuaternionAttribute::getMatrix writes.
core::quaternion CMatrixAttribute::getQuaternion() const
{
	const core::matrix4 m = getMatrix();
	const f32 trace = m[0] + m[5] + m[10];
	f32 x, y, z, w;
	// The branches solve first for a component known to be large, which keeps the root at 1 or
	// more for finite elements, so h never divides by zero. Identity gives trace 3, s 2 and w 1.
	if (trace > 0.f)
	{
		const f32 s = std::sqrt(trace + 1.f);
		const f32 h = 0.5f / s;
		w = s / 2.f;
		x = (m[9] - m[6]) * h;
		y = (m[2] - m[8]) * h;
		z = (m[4] - m[1]) * h;
	}
	else if (m[0] > m[5] && m[0] > m[10])
	{
		const f32 s = std::sqrt(1.f + m[0] - m[5] - m[10]);
		const f32 h = 0.5f / s;
		x = s / 2.f;
		y = (m[1] + m[4]) * h;
		z = (m[2] + m[8]) * h;
		w = (m[9] - m[6]) * h;
	}
	else if (m[10] >= m[5])
	{
		const f32 s = std::sqrt(1.f + m[10] - m[5] - m[0]);
		const f32 h = 0.5f / s;
		z = s / 2.f;
		x = (m[2] + m[8]) * h;
		y = (m[9] + m[6]) * h;
		w = (m[4] - m[1]) * h;
	}
	else
	{
		const f32 s = std::sqrt(1.f + m[5] - m[10] - m[0]);
		const f32 h = 0.5f / s;
		y = s / 2.f;
		x = (m[1] + m[4]) * h;
		z = (m[9] + m[6]) * h;
		w = (m[2] - m[8]) * h;
	}
	const f32 n = x * x + y * y + z * z + w * w;
	// A scaled matrix gives another length: twice the identity yields w of about 1.32, brought
	// back to 1 here.
	if (n != 1.f)
	{
		const f32 length = std::sqrt(n);
		x /= length;
		y /= length;
		z /= length;
		w /= length;
	}
	return core::quaternion(x, y, z, w);
}
} // namespace io
} // namespace zaz
