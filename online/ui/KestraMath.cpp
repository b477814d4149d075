// The online host's random numbers over the C library's rand().
#include "KestraMath.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace kestra
{
namespace Math
{

int Random(int n)
{
	const int64_t range = static_cast<int64_t>(n) + 1;
	return range == 0 ? 0 : static_cast<int>(std::rand() % range);
}

int Random(int a, int b)
{
	if (a == b)
		return a;
	const int64_t lo = std::min(a, b), hi = std::max(a, b);
	// 64 bits: the span of two far-apart ints does not fit in an int.
	return static_cast<int>(lo + std::rand() % (hi - lo + 1));
}

} // namespace Math
} // namespace kestra
