// A 16.16 fixed-point quaternion with its rotation matrix and a fast normalised blend.
#include "GLTquat.h"

#include "GLTFixed.h"

namespace kestra
{

// The quaternion is used as it is: one that is not of unit length gives a rotation scaled by its
// squared length.
void GLTquat::Quat2Mat(GLTmatrix& m) const
{
	GLTQuatToPackedRotation(x, y, z, w, m.m);
}

void GLTquat::Normalise()
{
	const int lengthSquared = GLTMul(x, x) + GLTMul(y, y) + GLTMul(z, z) + GLTMul(w, w);
	if (lengthSquared == 0)
		return;
	const int length = GLTSqrt(lengthSquared);
	// GLTDiv answers 0 for a divisor of 0, so without this test a zero length would wipe out the
	// components.
	if (length == 0 || length == GLT_ONE)
		return;
	x = GLTDiv(x, length);
	y = GLTDiv(y, length);
	z = GLTDiv(z, length);
	w = GLTDiv(w, length);
}

void GLTquat::SetInterpolFast(const GLTquat& a, const GLTquat& b, int t)
{
	// The end points are copied as they are, without normalising and without the sign change
	// below.
	if (t == 0 || t == GLT_ONE)
	{
		*this = t == 0 ? a : b;
		return;
	}
	const int dot = GLTMul(a.x, b.x) + GLTMul(a.y, b.y) + GLTMul(a.z, b.z) + GLTMul(a.w, b.w);
	// q and -q are the same rotation, so b's weight is negated when the two point apart. With w =
	// 1.0 in a and -1.0 in b at t = 0.5, the blend gives w = 1.0 instead of a zero quaternion.
	const int tb = dot < 0 ? -t : t;
	const int ta = GLT_ONE - t;
	x = GLTMul(ta, a.x) + GLTMul(tb, b.x);
	y = GLTMul(ta, a.y) + GLTMul(tb, b.y);
	z = GLTMul(ta, a.z) + GLTMul(tb, b.z);
	w = GLTMul(ta, a.w) + GLTMul(tb, b.w);
	Normalise();
}

void GLTquat::SetInterpolFast(const GLTquat16& a, const GLTquat16& b, int t)
{
	if (t == 0 || t == GLT_ONE)
	{
		// 1.15 doubled is 16.16.
		const GLTquat16& q = t == 0 ? a : b;
		*this = {2 * q.x, 2 * q.y, 2 * q.z, 2 * q.w};
		return;
	}
	// Four 1.15 products can pass 2^31: the sum is kept in 64 bits.
	const int64_t dot = static_cast<int64_t>(a.x) * b.x + static_cast<int64_t>(a.y) * b.y +
	                    static_cast<int64_t>(a.z) * b.z + static_cast<int64_t>(a.w) * b.w;
	// Just the sign of the dot product matters, so its 2.30 scale needs no conversion.
	const int64_t tb = dot < 0 ? -t : t;
	const int64_t ta = GLT_ONE - t;
	// A 1.15 value times a 16.16 weight has 31 fraction bits; the shift by 15 leaves 16. Two
	// components of 16384 (0.5) at t = 0.5 sum to 2^30 and give 32768, which is 0.5 in 16.16.
	x = static_cast<int>((a.x * ta + b.x * tb) >> 15);
	y = static_cast<int>((a.y * ta + b.y * tb) >> 15);
	z = static_cast<int>((a.z * ta + b.z * tb) >> 15);
	w = static_cast<int>((a.w * ta + b.w * tb) >> 15);
	Normalise();
}

} // namespace kestra
