// Integer helpers of the online UI: a 12-bit sine, point rotation, floor and fast division, 48-bit random.
#ifndef KESTRA_CF_MATH_H
#define KESTRA_CF_MATH_H

#include <cstdint>

namespace kestra
{

class CFMath
{
public:
	struct Point2D
	{
		int x, y;
	};

	static const int kSinTableSize = 1025;
	static const int kMaxFastDivisor = 4096;

	CFMath();
	virtual ~CFMath() {}

	//! Sine of an angle index (4096 per turn) with 1.0 = 4096.
	int Sin(int a) const;
	//! out = p turned by the angle index a about centre.
	void Rotate(Point2D& out, const Point2D& p, const Point2D& centre, int a) const;
	//! Floor division: q = floor(a / b) and r in 0 to b - 1 (for b > 0); q = r = 0 for b = 0.
	static void FloorDivMod(int a, int b, int& q, int& r);
	//! a / b truncated toward zero through the reciprocal table for b from 1 to 4096; other divisors take
	//! the plain division, and b = 0 gives 0.
	int FastDiv(int a, int b) const;

	//! The 48-bit generator of the drand48 recurrence, seeded with (seed XOR 0x5DEECE66D) mod 2^48.
	void SetRandomSeed(unsigned long long seed);
	//! The top bits (1 to 32) of the next state.
	int NextRandom(int bits);

	//! A quarter sine wave with 1.0 = 4096: entry i = floor(4096 * sin(i * 2pi / 4096)).
	static const int16_t m_sinTable[kSinTableSize];

private:
	uint64_t RandomState() const;

	//! Entry i = 0xFFFFFFFF / i; entry 0 = 0xFFFFFFFF.
	uint32_t m_reciprocals[kMaxFastDivisor + 1];
	uint32_t m_randomLow = 0;
	uint32_t m_randomHigh = 0;
};

} // namespace kestra

#endif
