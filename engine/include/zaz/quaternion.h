// Quaternion of the engine's math types (X, Y, Z, W); embedded in the binary scene files as four floats.
#ifndef ZAZ_QUATERNION_H
#define ZAZ_QUATERNION_H

#include "matrix4.h"
#include "vector3d.h"

namespace zaz
{
namespace core
{
//! A unit quaternion for the rotation by angle a about the unit axis n is (n sin(a/2), cos(a/2)).
//! getMatrix is the matrix a scene node builds from its rotation, and every part of the engine turns a
//! quaternion into a matrix this way: points are row vectors, so a node turns them by the conjugate of
//! the textbook rotation (a quarter turn about Z, (0, 0, sin 45, cos 45), takes +X to -Y).
//! Products follow the matrices: (q1 * q2).getMatrix() equals q2.getMatrix() * q1.getMatrix(),
//! that is q1's turn first.
class quaternion
{
public:
	quaternion() : X(0.0f), Y(0.0f), Z(0.0f), W(1.0f) {}
	quaternion(f32 x, f32 y, f32 z, f32 w) : X(x), Y(y), Z(z), W(w) {}
	//! From Euler angles in radians; its matrix is the transpose of matrix4::setRotationRadians's.
	quaternion(f32 x, f32 y, f32 z) { set(x, y, z); }
	explicit quaternion(const vector3df& eulerRadians) { set(eulerRadians.X, eulerRadians.Y, eulerRadians.Z); }
	//! The rotation part of a matrix without scale, laid out as getMatrix lays it out.
	explicit quaternion(const matrix4& mat) { *this = mat; }

	bool operator==(const quaternion& other) const
	{
		return X == other.X && Y == other.Y && Z == other.Z && W == other.W;
	}
	bool operator!=(const quaternion& other) const { return !(*this == other); }
	bool equals(const quaternion& other, const f32 tolerance = ROUNDING_ERROR_f32) const
	{
		return core::equals(X, other.X, tolerance) && core::equals(Y, other.Y, tolerance) &&
		       core::equals(Z, other.Z, tolerance) && core::equals(W, other.W, tolerance);
	}

	quaternion& operator=(const matrix4& mat);

	quaternion operator+(const quaternion& other) const
	{
		return quaternion(X + other.X, Y + other.Y, Z + other.Z, W + other.W);
	}
	quaternion operator*(f32 s) const { return quaternion(s * X, s * Y, s * Z, s * W); }
	quaternion& operator*=(f32 s)
	{
		X *= s;
		Y *= s;
		Z *= s;
		W *= s;
		return *this;
	}
	//! Hamilton product: other's rotation first, then this one's.
	quaternion operator*(const quaternion& other) const;
	quaternion& operator*=(const quaternion& other) { return (*this = *this * other); }
	//! Turns a vector as getMatrix().rotateVect does.
	vector3df operator*(const vector3df& v) const;

	f32 dotProduct(const quaternion& other) const { return X * other.X + Y * other.Y + Z * other.Z + W * other.W; }

	quaternion& set(f32 x, f32 y, f32 z, f32 w)
	{
		X = x;
		Y = y;
		Z = z;
		W = w;
		return *this;
	}
	//! From Euler angles in radians: about X first, then Y, then Z.
	quaternion& set(f32 x, f32 y, f32 z);

	//! Unit length. A squared length of exactly 1 changes nothing; a zero quaternion becomes the identity.
	quaternion& normalize();

	//! The conjugate: the inverse rotation of a unit quaternion.
	quaternion& makeInverse()
	{
		X = -X;
		Y = -Y;
		Z = -Z;
		return *this;
	}

	quaternion& makeIdentity() { return set(0.0f, 0.0f, 0.0f, 1.0f); }

	//! Stores the interpolation from q1 (time 0) to q2 (time 1) along the shorter arc.
	quaternion& slerp(quaternion q1, quaternion q2, f32 time);

	//! The rotation matrix, translation zero.
	matrix4 getMatrix() const;
	void getMatrix(matrix4& dest) const;

	quaternion& fromAngleAxis(f32 angle, const vector3df& axis);
	void toAngleAxis(f32& angle, vector3df& axis) const;
	//! Euler angles in radians as set(x, y, z) takes them: set(euler) gives this rotation back.
	void toEuler(vector3df& euler) const;

	f32 X;
	f32 Y;
	f32 Z;
	f32 W;
};

inline quaternion& quaternion::operator=(const matrix4& m)
{
	const f32 t = m[0] + m[5] + m[10];
	if (t > 0.0f)
	{
		const f32 s = std::sqrt(t + 1.0f);
		set((m[9] - m[6]) * 0.5f / s, (m[2] - m[8]) * 0.5f / s, (m[4] - m[1]) * 0.5f / s, 0.5f * s);
	}
	else if (m[0] > m[5] && m[0] > m[10])
	{
		const f32 s = std::sqrt(m[0] + 1.0f - m[10] - m[5]);
		set(0.5f * s, (m[4] + m[1]) * 0.5f / s, (m[2] + m[8]) * 0.5f / s, (m[9] - m[6]) * 0.5f / s);
	}
	else if (m[5] > m[10])
	{
		const f32 s = std::sqrt(m[5] + 1.0f - m[0] - m[10]);
		set((m[4] + m[1]) * 0.5f / s, 0.5f * s, (m[9] + m[6]) * 0.5f / s, (m[2] - m[8]) * 0.5f / s);
	}
	else
	{
		const f32 s = std::sqrt(m[10] + 1.0f - m[0] - m[5]);
		set((m[2] + m[8]) * 0.5f / s, (m[9] + m[6]) * 0.5f / s, 0.5f * s, (m[4] - m[1]) * 0.5f / s);
	}
	return normalize();
}

inline quaternion quaternion::operator*(const quaternion& b) const
{
	return quaternion(W * b.X + X * b.W + Y * b.Z - Z * b.Y, W * b.Y - X * b.Z + Y * b.W + Z * b.X,
	                  W * b.Z + X * b.Y - Y * b.X + Z * b.W, W * b.W - X * b.X - Y * b.Y - Z * b.Z);
}

inline vector3df quaternion::operator*(const vector3df& v) const
{
	// The textbook rotation by the conjugate, which is what the matrix does to a row vector.
	const vector3df axis(-X, -Y, -Z);
	const vector3df t = axis.crossProduct(v) * 2.0f;
	return v + t * W + axis.crossProduct(t);
}

inline quaternion& quaternion::set(f32 x, f32 y, f32 z)
{
	const quaternion aboutX(std::sin(x * 0.5f), 0.0f, 0.0f, std::cos(x * 0.5f));
	const quaternion aboutY(0.0f, std::sin(y * 0.5f), 0.0f, std::cos(y * 0.5f));
	const quaternion aboutZ(0.0f, 0.0f, std::sin(z * 0.5f), std::cos(z * 0.5f));
	return (*this = aboutZ * aboutY * aboutX);
}

inline quaternion& quaternion::normalize()
{
	const f32 n = X * X + Y * Y + Z * Z + W * W;
	if (n == 1.0f)
		return *this;
	if (n == 0.0f)
		return makeIdentity();
	return (*this *= 1.0f / std::sqrt(n));
}

inline quaternion& quaternion::slerp(quaternion q1, quaternion q2, f32 time)
{
	f32 angle = q1.dotProduct(q2);
	if (angle < 0.0f)
	{
		q1 *= -1.0f;
		angle = -angle;
	}
	if (angle > 0.95f)
	{
		// Nearly parallel: sin theta is too small to divide by, and the chord is close to the arc.
		*this = (q1 * (1.0f - time)) + (q2 * time);
		return normalize();
	}
	const f32 theta = std::acos(angle);
	const f32 invsintheta = 1.0f / std::sin(theta);
	const f32 scale = std::sin(theta * (1.0f - time)) * invsintheta;
	const f32 invscale = std::sin(theta * time) * invsintheta;
	return (*this = (q1 * scale) + (q2 * invscale));
}

inline void quaternion::getMatrix(matrix4& dest) const
{
	dest[0] = 1.0f - 2.0f * Y * Y - 2.0f * Z * Z;
	dest[1] = 2.0f * X * Y - 2.0f * Z * W;
	dest[2] = 2.0f * X * Z + 2.0f * Y * W;
	dest[3] = 0.0f;
	dest[4] = 2.0f * X * Y + 2.0f * Z * W;
	dest[5] = 1.0f - 2.0f * X * X - 2.0f * Z * Z;
	dest[6] = 2.0f * Y * Z - 2.0f * X * W;
	dest[7] = 0.0f;
	dest[8] = 2.0f * X * Z - 2.0f * Y * W;
	dest[9] = 2.0f * Y * Z + 2.0f * X * W;
	dest[10] = 1.0f - 2.0f * X * X - 2.0f * Y * Y;
	dest[11] = 0.0f;
	dest[12] = dest[13] = dest[14] = 0.0f;
	dest[15] = 1.0f;
	dest.setDefinitelyIdentityMatrix(false);
}

inline matrix4 quaternion::getMatrix() const
{
	matrix4 m(matrix4::EM4CONST_NOTHING);
	getMatrix(m);
	return m;
}

inline quaternion& quaternion::fromAngleAxis(f32 angle, const vector3df& axis)
{
	const f32 halfAngle = 0.5f * angle;
	const f32 s = std::sin(halfAngle);
	return set(s * axis.X, s * axis.Y, s * axis.Z, std::cos(halfAngle));
}

inline void quaternion::toAngleAxis(f32& angle, vector3df& axis) const
{
	const f32 scale = std::sqrt(X * X + Y * Y + Z * Z);
	if (iszero(scale) || W > 1.0f || W < -1.0f)
	{
		angle = 0.0f;
		axis.set(0.0f, 1.0f, 0.0f);
		return;
	}
	const f32 invscale = 1.0f / scale;
	angle = 2.0f * std::acos(W);
	axis.set(X * invscale, Y * invscale, Z * invscale);
}

inline void quaternion::toEuler(vector3df& euler) const
{
	// setRotationRadians builds the transpose of getMatrix, which is the conjugate's matrix.
	const quaternion conjugate(-X, -Y, -Z, W);
	euler = conjugate.getMatrix().getRotationDegrees() * DEGTORAD;
}
} // namespace core
} // namespace zaz

#endif
