// 16.16 fixed-point arithmetic of the GLT family: reciprocals, square root, table sine and angles.
#include "GLTFixed.h"

namespace kestra
{

int64_t GLTInv(int64_t d)
{
	return d == 0 ? 0 : (static_cast<int64_t>(1) << 48) / d >> 16;
}

int GLTDiv(int64_t a, int64_t d)
{
	return static_cast<int>((a * GLTInv(d)) >> 16);
}

int GLTSin(int angleIndex)
{
	const int b = angleIndex & (GLT_ANGLE_STEPS - 1);
	if (b <= 1024)
		return GLT_TSIN[b];
	if (b <= 2048)
		return GLT_TSIN[2048 - b];
	if (b <= 3072)
		return -GLT_TSIN[b - 2048];
	// 4095 - b, not 4096 - b: the fourth quadrant reads one entry further than a mirror would.
	return -GLT_TSIN[4095 - b];
}

int GLTCos(int angleIndex)
{
	return GLTSin((angleIndex + 1024) & (GLT_ANGLE_STEPS - 1));
}

int GLTAngleIndex(int degrees)
{
	// 745654 / 2^32 is just below 1 / 5760, the indices per 16.16 degree.
	return static_cast<int>((static_cast<int64_t>(degrees) * 745654) >> 32) & (GLT_ANGLE_STEPS - 1);
}

int GLTSqrt(int v)
{
	uint32_t bit = 0x40000000u;
	uint32_t root = 0;
	uint32_t rem = static_cast<uint32_t>(v);
	for (int step = 0; step < 23; ++step)
	{
		if (root + bit <= rem)
		{
			rem -= root + bit;
			root += 2 * bit;
		}
		bit >>= 1;
		rem <<= 1;
	}
	return static_cast<int>(root >> 8);
}

void GLTQuatToPackedRotation(int x, int y, int z, int w, int* e)
{
	const int xx = GLTMul(x, x), yy = GLTMul(y, y), zz = GLTMul(z, z), ww = GLTMul(w, w);
	const int xy = GLTMul(x, y), xz = GLTMul(x, z), yz = GLTMul(y, z);
	const int xw = GLTMul(x, w), yw = GLTMul(y, w), zw = GLTMul(z, w);
	e[0] = ww + xx - yy - zz;
	e[1] = 2 * (xy + zw);
	e[2] = 2 * (xz - yw);
	e[3] = 2 * (xy - zw);
	e[4] = ww + yy - xx - zz;
	e[5] = 2 * (yz + xw);
	e[6] = 2 * (xz + yw);
	e[7] = 2 * (yz - xw);
	e[8] = ww + zz - xx - yy;
	e[9] = e[10] = e[11] = 0;
}

} // namespace kestra
