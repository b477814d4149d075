// Numeric constants and helpers of the engine's math types: tolerances, angles, comparisons.
#ifndef ZAZ_MATH_H
#define ZAZ_MATH_H

#include "zazTypes.h"

#include <cmath>

namespace zaz
{
namespace core
{
//! Tolerance of float comparisons: vector equality, box emptiness, matrix singularity.
const f32 ROUNDING_ERROR_f32 = 0.000001f;
//! Tolerance of double comparisons: the plane-plane determinant.
const f64 ROUNDING_ERROR_f64 = 0.00000001;

const f32 PI = 3.14159265359f;
const f64 PI64 = 3.1415926535897932384626433832795028841971693993751;
const f32 RECIPROCAL_PI = 1.0f / PI;
const f32 HALF_PI = PI / 2.0f;

//! Degrees to radians as the engine has always multiplied them, in float.
const f32 DEGTORAD = 0.017453292f;
const f32 RADTODEG = 180.0f / PI;
const f64 DEGTORAD64 = PI64 / 180.0;
const f64 RADTODEG64 = 180.0 / PI64;

template <class T>
inline const T& min_(const T& a, const T& b)
{
	return a < b ? a : b;
}

template <class T>
inline const T& max_(const T& a, const T& b)
{
	return a < b ? b : a;
}

template <class T>
inline T abs_(const T& a)
{
	return a < T(0) ? -a : a;
}

//! value limited to [low, high].
template <class T>
inline const T clamp(const T& value, const T& low, const T& high)
{
	return min_(max_(value, low), high);
}

//! Linear interpolation: a at t = 0, b at t = 1.
template <class T>
inline T lerp(const T& a, const T& b, const f32 t)
{
	return static_cast<T>(a * (1.f - t) + b * t);
}

//! True when b lies within tolerance of a, the bounds included.
inline bool equals(const f32 a, const f32 b, const f32 tolerance = ROUNDING_ERROR_f32)
{
	return (a + tolerance >= b) && (a - tolerance <= b);
}

inline bool equals(const f64 a, const f64 b, const f64 tolerance = ROUNDING_ERROR_f64)
{
	return (a + tolerance >= b) && (a - tolerance <= b);
}

//! Integer forms compare exactly unless given a tolerance.
template <class T>
inline bool equals(const T a, const T b, const T tolerance = T(0))
{
	return (a + tolerance >= b) && (a - tolerance <= b);
}

inline bool iszero(const f32 a, const f32 tolerance = ROUNDING_ERROR_f32)
{
	return std::fabs(a) <= tolerance;
}

inline bool iszero(const f64 a, const f64 tolerance = ROUNDING_ERROR_f64)
{
	return std::fabs(a) <= tolerance;
}

inline bool iszero(const s32 a, const s32 tolerance = 0)
{
	return abs_(static_cast<s64>(a)) <= tolerance;
}

inline f32 squareroot(const f32 f)
{
	return std::sqrt(f);
}

inline f64 squareroot(const f64 f)
{
	return std::sqrt(f);
}

inline s32 squareroot(const s32 f)
{
	return static_cast<s32>(std::sqrt(static_cast<f32>(f)));
}

inline f32 reciprocal(const f32 f)
{
	return 1.f / f;
}

inline f64 reciprocal(const f64 f)
{
	return 1.0 / f;
}

inline f32 reciprocal_squareroot(const f32 f)
{
	return 1.f / std::sqrt(f);
}

inline f64 reciprocal_squareroot(const f64 f)
{
	return 1.0 / std::sqrt(f);
}
} // namespace core
} // namespace zaz

#endif
