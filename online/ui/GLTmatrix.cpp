// A 4 x 4 matrix in 16.16 fixed point: rotations, projections and quaternion poses.
#include "GLTmatrix.h"

#include "GLTFixed.h"

#include <algorithm>

namespace kestra
{

// The struct has no initialiser, so a fresh GLTmatrix holds undefined values until this or another
// setter has filled it.
void GLTmatrix::SetIdentity()
{
	std::fill(m, m + 16, 0);
	m[0] = m[5] = m[10] = m[15] = GLT_ONE;
}

// Column 1 is (0, c, s) and column 2 is (0, -s, c), so index 1024, a quarter turn, carries the y
// axis onto z.
void GLTmatrix::SetRotateX(int a)
{
	SetIdentity();
	const int c = GLTCos(a), s = GLTSin(a);
	m[5] = c;
	m[6] = s;
	m[9] = -s;
	m[10] = c;
}

// The sines sit the other way round than in the x and z turns: a quarter turn carries z onto x,
// and x onto minus z.
void GLTmatrix::SetRotateY(int a)
{
	SetIdentity();
	const int c = GLTCos(a), s = GLTSin(a);
	m[0] = c;
	m[2] = -s;
	m[8] = s;
	m[10] = c;
}

void GLTmatrix::SetRotateZ(int a)
{
	SetIdentity();
	const int c = GLTCos(a), s = GLTSin(a);
	m[0] = c;
	m[1] = s;
	m[4] = -s;
	m[5] = c;
}

void GLTmatrix::SetRotate(int angle, int x, int y, int z)
{
	// The squares are 16.16 products, so components from -255 to 255 square to 0; an axis made up
	// of such components is used as given.
	const int lengthSquared = GLTMul(x, x) + GLTMul(y, y) + GLTMul(z, z);
	if (lengthSquared != 0)
	{
		const int length = GLTSqrt(lengthSquared);
		if (length != 0 && length != GLT_ONE)
		{
			// GLTDiv goes through a 16-bit reciprocal: for the axis (3.0, 4.0, 0) the length is
			// 5.0, its reciprocal 13107, and x becomes 39321, just under 0.6.
			x = GLTDiv(x, length);
			y = GLTDiv(y, length);
			z = GLTDiv(z, length);
		}
	}
	// This overload takes degrees while the three-angle one takes indices. 90.0 degrees gives
	// index 1023, because the factor in GLTAngleIndex is rounded down.
	const int index = GLTAngleIndex(angle);
	const int c = GLTCos(index), s = GLTSin(index);
	const int C = GLT_ONE - c;
	SetIdentity();
	m[0] = c + GLTMul(GLTMul(x, x), C);
	m[1] = GLTMul(GLTMul(x, y), C) + GLTMul(z, s);
	m[2] = GLTMul(GLTMul(x, z), C) - GLTMul(y, s);
	m[4] = GLTMul(GLTMul(x, y), C) - GLTMul(z, s);
	m[5] = c + GLTMul(GLTMul(y, y), C);
	m[6] = GLTMul(GLTMul(y, z), C) + GLTMul(x, s);
	m[8] = GLTMul(GLTMul(x, z), C) + GLTMul(y, s);
	m[9] = GLTMul(GLTMul(y, z), C) - GLTMul(x, s);
	m[10] = c + GLTMul(GLTMul(z, z), C);
}

// Written out as one product, so a vector is turned about z first, then y, then x. SetRotateX,
// RotateY and RotateZ called in that order give the same matrix up to rounding.
void GLTmatrix::SetRotate(int ax, int ay, int az)
{
	const int cx = GLTCos(ax), sx = GLTSin(ax);
	const int cy = GLTCos(ay), sy = GLTSin(ay);
	const int cz = GLTCos(az), sz = GLTSin(az);
	SetIdentity();
	m[0] = GLTMul(cy, cz);
	m[4] = -GLTMul(cy, sz);
	m[8] = sy;
	m[1] = GLTMul(cx, sz) + GLTMul(GLTMul(sx, sy), cz);
	m[5] = GLTMul(cx, cz) - GLTMul(GLTMul(sx, sy), sz);
	m[9] = -GLTMul(sx, cy);
	m[2] = GLTMul(sx, sz) - GLTMul(GLTMul(cx, sy), cz);
	m[6] = GLTMul(sx, cz) + GLTMul(GLTMul(cx, sy), sz);
	m[10] = GLTMul(cx, cy);
}

void GLTmatrix::RotateColumns(int i, int j, int c, int s)
{
	for (int row = 0; row < 4; ++row)
	{
		// Both old values are read before either is stored, since each new column needs both.
		const int a = m[i * 4 + row], b = m[j * 4 + row];
		m[i * 4 + row] = GLTMul(c, a) + GLTMul(s, b);
		m[j * 4 + row] = GLTMul(-s, a) + GLTMul(c, b);
	}
}

void GLTmatrix::RotateX(int a)
{
	RotateColumns(1, 2, GLTCos(a), GLTSin(a));
}

void GLTmatrix::RotateY(int a)
{
	// The sine is negated because column 0 of a y turn is (c, 0, -s), the opposite sign to the x
	// and z turns.
	RotateColumns(0, 2, GLTCos(a), -GLTSin(a));
}

void GLTmatrix::RotateZ(int a)
{
	RotateColumns(0, 1, GLTCos(a), GLTSin(a));
}

void GLTmatrix::SetFrustrum(int left, int right, int bottom, int top, int near, int far)
{
	// The differences are taken in 64 bits, so bounds far apart on either side of 0 do not
	// overflow.
	const int64_t width = static_cast<int64_t>(right) - left;
	const int64_t height = static_cast<int64_t>(top) - bottom;
	const int64_t depth = static_cast<int64_t>(far) - near;
	std::fill(m, m + 16, 0);
	m[0] = GLTDiv(2 * static_cast<int64_t>(near), width);
	m[8] = GLTDiv(static_cast<int64_t>(right) + left, width);
	m[5] = GLTDiv(2 * static_cast<int64_t>(near), height);
	m[9] = GLTDiv(static_cast<int64_t>(top) + bottom, height);
	m[10] = GLTDiv(-(static_cast<int64_t>(far) + near), depth);
	// Dividing before multiplying by far keeps the intermediate small: near 1.0 and far 100.0 give
	// about -2.02 first, then about -202.
	m[14] = GLTMul(far, GLTDiv(-2 * static_cast<int64_t>(near), depth));
	// Makes the resulting w equal to -z, which the perspective divide uses; element 15 therefore
	// stays 0.
	m[11] = -GLT_ONE;
}

void GLTmatrix::SetOrtho(int left, int right, int bottom, int top, int near, int far)
{
	const int64_t width = static_cast<int64_t>(right) - left;
	const int64_t height = static_cast<int64_t>(top) - bottom;
	const int64_t depth = static_cast<int64_t>(far) - near;
	std::fill(m, m + 16, 0);
	// The reciprocal keeps 16 fraction bits, so a width of 480.0 gives 136 for 1/480 and 272 here,
	// where the exact value is about 273.
	m[0] = GLTDiv(2 * GLT_ONE, width);
	m[12] = GLTDiv(-(static_cast<int64_t>(right) + left), width);
	m[5] = GLTDiv(2 * GLT_ONE, height);
	m[13] = GLTDiv(-(static_cast<int64_t>(top) + bottom), height);
	m[10] = GLTDiv(-2 * GLT_ONE, depth);
	m[14] = GLTDiv(-(static_cast<int64_t>(far) + near), depth);
	m[15] = GLT_ONE;
}

void GLTmatrix::SetFromQuaternionAndPosition(const GLTvec4D& q, GLTvec3D& position)
{
	// The quaternion is not normalised, so its squared length scales the rotation. The packed
	// elements sit at column * 3 + row, whereas RotateVector and Multiply read column * 4 + row.
	GLTQuatToPackedRotation(q.x, q.y, q.z, q.w, m);
	m[12] = position.x;
	m[13] = position.y;
	m[14] = position.z;
}

GLTmatrix GLTmatrix::Identity()
{
	GLTmatrix identity;
	identity.SetIdentity();
	return identity;
}

// The product is built in a local matrix, so the result can be assigned back to a or b.
GLTmatrix GLTmatrix::Multiply(const GLTmatrix& a, const GLTmatrix& b)
{
	GLTmatrix product;
	for (int column = 0; column < 4; ++column)
		for (int row = 0; row < 4; ++row)
		{
			int sum = 0;
			for (int k = 0; k < 4; ++k)
				sum += GLTMul(a.m[k * 4 + row], b.m[column * 4 + k]);
			product.m[column * 4 + row] = sum;
		}
	return product;
}

GLTvec3D GLTmatrix::RotateVector(const GLTvec3D& v) const
{
	return {GLTMul(m[0], v.x) + GLTMul(m[4], v.y) + GLTMul(m[8], v.z),
	        GLTMul(m[1], v.x) + GLTMul(m[5], v.y) + GLTMul(m[9], v.z),
	        GLTMul(m[2], v.x) + GLTMul(m[6], v.y) + GLTMul(m[10], v.z)};
}

// Row 3 is not read and nothing is divided by w, so this suits rotations with a translation, not
// SetFrustrum's matrices.
GLTvec3D GLTmatrix::TransformPoint(const GLTvec3D& p) const
{
	const GLTvec3D turned = RotateVector(p);
	return {turned.x + m[12], turned.y + m[13], turned.z + m[14]};
}

} // namespace kestra
