// Integer helpers of the online UI: a 12-bit sine, point rotation, floor and fast division, 48-bit random.
#include "CFMath.h"

#include <algorithm>
#include <cstdlib>

namespace kestra
{

namespace
{
const uint64_t kRandomMultiplier = 0x5DEECE66Dull;
const uint64_t kRandomAddend = 11;
const uint64_t kRandomMask = (1ull << 48) - 1;
} // namespace

CFMath::CFMath()
{
	m_reciprocals[0] = 0xFFFFFFFFu;
	for (int i = 1; i <= kMaxFastDivisor; ++i)
		m_reciprocals[i] = 0xFFFFFFFFu / static_cast<uint32_t>(i);
}

int CFMath::Sin(int a) const
{
	const int b = a & 4095;
	if (b <= 1024)
		return m_sinTable[b];
	if (b <= 2048)
		return m_sinTable[2048 - b];
	if (b <= 3072)
		return -m_sinTable[b - 2048];
	return -m_sinTable[4096 - b];
}

void CFMath::Rotate(Point2D& out, const Point2D& p, const Point2D& centre, int a) const
{
	// Intended: wrong result: the offsets and products are 64-bit, since 32-bit products overflow (undefined) for points far from the centre.
	const int64_t dx = static_cast<int64_t>(p.x) - centre.x;
	const int64_t dy = static_cast<int64_t>(p.y) - centre.y;
	const int cosine = Sin(a + 1024);
	const int sine = Sin(a);
	out.x = static_cast<int>(centre.x + ((dx * cosine - dy * sine) >> 12));
	out.y = static_cast<int>(centre.y + ((dy * cosine + dx * sine) >> 12));
}

void CFMath::FloorDivMod(int a, int b, int& q, int& r)
{
	// Intended: crash: a divisor of 0, or a = INT_MIN (negated, or divided by -1), trapped or overflowed; 0 gives 0 and 0, and the rest is worked in 64 bits.
	if (b == 0)
	{
		q = r = 0;
		return;
	}
	const int64_t a64 = a, b64 = b;
	int64_t quotient = a64 / b64;
	int64_t remainder;
	if (a64 >= 0)
		remainder = a64 % b64;
	else
	{
		remainder = (-a64) % b64;
		if (remainder != 0)
		{
			quotient -= 1;
			remainder = b64 - remainder;
		}
	}
	q = static_cast<int>(quotient);
	r = static_cast<int>(remainder);
}

int CFMath::FastDiv(int a, int b) const
{
	if (b < 1 || b > kMaxFastDivisor)
		return b == 0 ? 0 : static_cast<int>(static_cast<int64_t>(a) / b);
	const uint64_t m = a < 0 ? 0ull - static_cast<uint64_t>(static_cast<int64_t>(a)) : static_cast<uint64_t>(a);
	uint64_t q = (m * m_reciprocals[b]) >> 32;
	if (m - static_cast<uint64_t>(b) * q >= static_cast<uint64_t>(b))
		q += 1;
	return a >= 0 ? static_cast<int>(q) : -static_cast<int>(q);
}

uint64_t CFMath::RandomState() const
{
	return static_cast<uint64_t>(m_randomHigh & 0xFFFF) << 32 | m_randomLow;
}

void CFMath::SetRandomSeed(unsigned long long seed)
{
	const uint64_t state = (seed ^ kRandomMultiplier) & kRandomMask;
	m_randomLow = static_cast<uint32_t>(state);
	m_randomHigh = static_cast<uint32_t>(state >> 32);
}

int CFMath::NextRandom(int bits)
{
	// Intended: wrong result: a bit count outside 1 to 32 shifted the state by a negative or 64-plus amount (undefined); it counts as 1 or 32.
	bits = std::max(1, std::min(bits, 32));
	const uint64_t state = (RandomState() * kRandomMultiplier + kRandomAddend) & kRandomMask;
	m_randomLow = static_cast<uint32_t>(state);
	m_randomHigh = static_cast<uint32_t>(state >> 32);
	return static_cast<int>(static_cast<uint32_t>(state >> (48 - bits)));
}

} // namespace kestra
