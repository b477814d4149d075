// The engine's pseudo-random generator: a Lehmer generator with a process-wide seed.
#ifndef ZAZ_OS_RANDOMIZER_H
#define ZAZ_OS_RANDOMIZER_H

#include "zazTypes.h"

namespace zaz
{
namespace os
{
class Randomizer
{
public:
	//! The next value in [1, 2147483398]: seed = 40692 * seed mod 2147483399.
	static s32 rand();
	//! Back to the start seed 0x0F0F0F0F.
	static void reset();

	static s32 seed;
};
} // namespace os
} // namespace zaz

#endif
