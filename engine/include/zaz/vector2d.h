// 2D vector of the engine's math types.
#ifndef ZAZ_VECTOR_2D_H
#define ZAZ_VECTOR_2D_H

#include "zazMath.h"

namespace zaz
{
namespace core
{
// Holds an X and Y pair and does arithmetic on it coordinate by coordinate, for float and integer
// coordinates alike. Plain operators return new vectors, while the assigning forms, set and
// normalize change this one and return it for chaining. Comparison goes through equals and its
// tolerance, and the distance methods measure the length of a difference.
template <class T>
class vector2d
{
public:
	vector2d() : X(0), Y(0) {}
	vector2d(T nx, T ny) : X(nx), Y(ny) {}

	vector2d operator-() const { return vector2d(-X, -Y); }
	vector2d operator+(const vector2d& other) const { return vector2d(X + other.X, Y + other.Y); }
	vector2d& operator+=(const vector2d& other) { X += other.X; Y += other.Y; return *this; }
	vector2d operator-(const vector2d& other) const { return vector2d(X - other.X, Y - other.Y); }
	vector2d& operator-=(const vector2d& other) { X -= other.X; Y -= other.Y; return *this; }
	// Multiplies by coordinate and is not the dot product: (2, 3) * (4, 5) is (8, 15), while
	// dotProduct gives 23.
	vector2d operator*(const vector2d& other) const { return vector2d(X * other.X, Y * other.Y); }
	vector2d operator*(const T v) const { return vector2d(X * v, Y * v); }
	vector2d& operator*=(const T v) { X *= v; Y *= v; return *this; }
	vector2d operator/(const vector2d& other) const { return vector2d(X / other.X, Y / other.Y); }
	vector2d operator/(const T v) const { return vector2d(X / v, Y / v); }
	vector2d& operator/=(const T v) { X /= v; Y /= v; return *this; }

	bool equals(const vector2d& other, const T tolerance = static_cast<T>(ROUNDING_ERROR_f32)) const
	{
		return core::equals(X, other.X, tolerance) && core::equals(Y, other.Y, tolerance);
	}
	// Uses the default tolerance, so vectors that differ slightly can compare equal.
	bool operator==(const vector2d& other) const { return equals(other); }
	bool operator!=(const vector2d& other) const { return !equals(other); }

	vector2d& set(T nx, T ny) { X = nx; Y = ny; return *this; }

	T getLength() const { return core::squareroot(X * X + Y * Y); }
	T getLengthSQ() const { return X * X + Y * Y; }
	T dotProduct(const vector2d& other) const { return X * other.X + Y * other.Y; }
	T getDistanceFrom(const vector2d& other) const { return (*this - other).getLength(); }
	// Saves the square root, which is enough for comparing distances.
	T getDistanceFromSQ(const vector2d& other) const { return (*this - other).getLengthSQ(); }

	//! Unit length; the zero vector stays as it is.
	vector2d& normalize()
	{
		const f32 length = static_cast<f32>(X * X + Y * Y);
		if (length == 0.f)
			return *this;
		// length still holds the squared length, so this yields the scale factor directly: (3, 4)
		// has 25, the factor is 0.2 and the result (0.6, 0.8).
		const f32 inverse = core::reciprocal_squareroot(length);
		X = static_cast<T>(X * inverse);
		Y = static_cast<T>(Y * inverse);
		return *this;
	}

	//! This vector at d = 1, other at d = 0.
	vector2d getInterpolated(const vector2d& other, f64 d) const
	{
		// d is not clamped, so values outside 0 to 1 extrapolate. From X = 10 with other.X = 20, d
		// = 0.25 gives 15 + 2.5 = 17.5, cut to 17 for s32.
		const f64 inverse = 1.0 - d;
		return vector2d(static_cast<T>(other.X * inverse + X * d), static_cast<T>(other.Y * inverse + Y * d));
	}

	T X;
	T Y;
};

typedef vector2d<f32> vector2df;
typedef vector2d<s32> vector2di;
} // namespace core
} // namespace zaz

#endif
