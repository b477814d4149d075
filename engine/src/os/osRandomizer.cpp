// The engine's Lehmer generator, computed by Schrage's method so that nothing overflows 32 bits.
#include "osRandomizer.h"

namespace zaz
{
namespace os
{
namespace
{
const s32 StartSeed = 0x0F0F0F0F;
const s32 Multiplier = 40692;
const s32 Modulus = 2147483399;
//! Modulus / Multiplier and Modulus % Multiplier.
const s32 Quotient = 52774;
const s32 Remainder = 3791;
} // namespace

s32 Randomizer::seed = StartSeed;

s32 Randomizer::rand()
{
	seed = Multiplier * (seed % Quotient) - Remainder * (seed / Quotient);
	if (seed < 0)
		seed += Modulus;
	return seed;
}

void Randomizer::reset()
{
	seed = StartSeed;
}
} // namespace os
} // namespace zaz
