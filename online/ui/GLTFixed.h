// 16.16 fixed-point arithmetic of the GLT family: products, reciprocals, square root, table sine and angles.
#ifndef KESTRA_GLT_FIXED_H
#define KESTRA_GLT_FIXED_H

#include <cstdint>

namespace kestra
{

//! 1.0 in 16.16.
const int GLT_ONE = 0x10000;
//! Angle indices: 4096 steps per turn, 1024 a quarter.
const int GLT_ANGLE_STEPS = 4096;
const int GLT_TSIN_SIZE = 1025;
//! A quarter sine wave in 16.16: entry i = round(65536 * sin(i * 2pi / 4096)).
extern const int32_t GLT_TSIN[GLT_TSIN_SIZE];

//! The 16.16 product: the 64-bit product shifted right by 16 (toward minus infinity).
inline int GLTMul(int a, int b)
{
	return static_cast<int>((static_cast<int64_t>(a) * b) >> 16);
}

//! 1/d in 16.16 as (2^48 / d) >> 16, kept in 64 bits (1/d overflows 32 bits for |d| below 1.0); 0 for d = 0.
int64_t GLTInv(int64_t d);
//! a / d as the product of a and GLTInv(d); 0 when d is 0 (a degenerate projection or axis).
int GLTDiv(int64_t a, int64_t d);

//! Sine and cosine of an angle index in 16.16 (only the low 12 bits of the index count).
int GLTSin(int angleIndex);
int GLTCos(int angleIndex);
//! The angle index of an angle in 16.16 degrees: the upper word of angle * 745654, masked to 12 bits.
int GLTAngleIndex(int degrees);

//! Square root of a 16.16 value as a 16.16 value, digit by digit.
int GLTSqrt(int v);

//! Writes the packed 3 x 3 rotation of the quaternion (x, y, z, w) into e[0..8], column after column
//! (element = column * 3 + row), and 0 into e[9..11].
void GLTQuatToPackedRotation(int x, int y, int z, int w, int* e);

} // namespace kestra

#endif
