// The plain 16.16 fixed-point records of the GLT family: vectors, 1.15 quaternions and texture coordinates.
#ifndef KESTRA_GLT_TYPES_H
#define KESTRA_GLT_TYPES_H

#include <cstdint>

namespace kestra
{

struct GLTvec3D
{
	int x, y, z;
};

struct GLTvec4D
{
	int x, y, z, w;
};

//! A quaternion in 1.15 (n / 32768).
struct GLTquat16
{
	int16_t x, y, z, w;
};

struct GLTvertexUV
{
	int u, v;
};

} // namespace kestra

#endif
