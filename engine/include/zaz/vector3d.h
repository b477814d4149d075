// 3D vector of the engine's math types; vector3df is embedded in the binary scene files as three floats.
#ifndef ZAZ_VECTOR_3D_H
#define ZAZ_VECTOR_3D_H

#include "zazMath.h"

namespace zaz
{
namespace core
{
template <class T>
class vector3d
{
public:
	vector3d() : X(0), Y(0), Z(0) {}
	vector3d(T nx, T ny, T nz) : X(nx), Y(ny), Z(nz) {}
	explicit vector3d(T n) : X(n), Y(n), Z(n) {}

	vector3d operator-() const { return vector3d(-X, -Y, -Z); }
	vector3d operator+(const vector3d& other) const { return vector3d(X + other.X, Y + other.Y, Z + other.Z); }
	vector3d& operator+=(const vector3d& other) { X += other.X; Y += other.Y; Z += other.Z; return *this; }
	vector3d operator-(const vector3d& other) const { return vector3d(X - other.X, Y - other.Y, Z - other.Z); }
	vector3d& operator-=(const vector3d& other) { X -= other.X; Y -= other.Y; Z -= other.Z; return *this; }
	vector3d operator*(const vector3d& other) const { return vector3d(X * other.X, Y * other.Y, Z * other.Z); }
	vector3d& operator*=(const vector3d& other) { X *= other.X; Y *= other.Y; Z *= other.Z; return *this; }
	vector3d operator*(const T v) const { return vector3d(X * v, Y * v, Z * v); }
	vector3d& operator*=(const T v) { X *= v; Y *= v; Z *= v; return *this; }
	//! Coordinate by coordinate, with no test for zero.
	vector3d operator/(const vector3d& other) const { return vector3d(X / other.X, Y / other.Y, Z / other.Z); }
	vector3d& operator/=(const vector3d& other) { X /= other.X; Y /= other.Y; Z /= other.Z; return *this; }
	vector3d operator/(const T v) const { return vector3d(X / v, Y / v, Z / v); }
	vector3d& operator/=(const T v) { X /= v; Y /= v; Z /= v; return *this; }

	//! False as soon as one of other's coordinates lies outside this one plus or minus tolerance.
	bool equals(const vector3d& other, const T tolerance = static_cast<T>(ROUNDING_ERROR_f32)) const
	{
		return core::equals(X, other.X, tolerance) && core::equals(Y, other.Y, tolerance) &&
		       core::equals(Z, other.Z, tolerance);
	}
	bool operator==(const vector3d& other) const { return equals(other); }
	bool operator!=(const vector3d& other) const { return !equals(other); }

	vector3d& set(T nx, T ny, T nz) { X = nx; Y = ny; Z = nz; return *this; }
	vector3d& set(const vector3d& p) { return set(p.X, p.Y, p.Z); }

	T getLength() const { return core::squareroot(X * X + Y * Y + Z * Z); }
	T getLengthSQ() const { return X * X + Y * Y + Z * Z; }
	T dotProduct(const vector3d& other) const { return X * other.X + Y * other.Y + Z * other.Z; }
	T getDistanceFrom(const vector3d& other) const { return (*this - other).getLength(); }
	T getDistanceFromSQ(const vector3d& other) const { return (*this - other).getLengthSQ(); }

	vector3d crossProduct(const vector3d& p) const
	{
		return vector3d(Y * p.Z - Z * p.Y, Z * p.X - X * p.Z, X * p.Y - Y * p.X);
	}

	//! True when this point lies between begin and end (given that it lies on their line).
	bool isBetweenPoints(const vector3d& begin, const vector3d& end) const
	{
		const T f = (end - begin).getLengthSQ();
		return getDistanceFromSQ(begin) <= f && getDistanceFromSQ(end) <= f;
	}

	//! Unit length; the zero vector stays as it is.
	vector3d& normalize()
	{
		const f32 length = static_cast<f32>(X * X + Y * Y + Z * Z);
		if (length == 0.f)
			return *this;
		const f32 inverse = core::reciprocal_squareroot(length);
		X = static_cast<T>(X * inverse);
		Y = static_cast<T>(Y * inverse);
		Z = static_cast<T>(Z * inverse);
		return *this;
	}

	vector3d& setLength(T newLength)
	{
		normalize();
		return (*this *= newLength);
	}

	vector3d& invert()
	{
		X = -X;
		Y = -Y;
		Z = -Z;
		return *this;
	}

	//! This vector at d = 1, other at d = 0.
	vector3d getInterpolated(const vector3d& other, f64 d) const
	{
		const f64 inverse = 1.0 - d;
		return vector3d(static_cast<T>(other.X * inverse + X * d), static_cast<T>(other.Y * inverse + Y * d),
		                static_cast<T>(other.Z * inverse + Z * d));
	}

	T X;
	T Y;
	T Z;
};

typedef vector3d<f32> vector3df;
typedef vector3d<s32> vector3di;

template <class S, class T>
vector3d<T> operator*(const S scalar, const vector3d<T>& vector)
{
	return vector * static_cast<T>(scalar);
}
} // namespace core
} // namespace zaz

#endif
