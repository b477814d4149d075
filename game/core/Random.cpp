// Random: the shared generator's step and range reduction.
#include "core/Random.h"

#include <cstdint>
#include <cstdlib>

int Random::s_seed = 0;

int Random::NextSeed()
{
	// The product and sum wrap as 32-bit signed arithmetic does on the game's targets.
	const std::uint32_t wrapped = static_cast<std::uint32_t>(s_seed) * 59051u + 177149u;
	s_seed = static_cast<std::int32_t>(wrapped) % 14348907;
	return s_seed;
}

int Random::GetRandom(int min, int max)
{
	if (min == max)
		return min;
	const int seed = NextSeed();
	// The range is taken in 64 bits, so extreme bounds cannot overflow; the result is the same
	// wherever the 32-bit difference does not.
	const std::int64_t range = static_cast<std::int64_t>(max) - min;
	return static_cast<int>(min + std::llabs(seed % range));
}
