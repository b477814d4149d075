// The player's random numbers: a complement-multiply-with-carry generator of lag 8 and its process-wide instance.
#ifndef SWF_BASE_RT_RANDOM_H
#define SWF_BASE_RT_RANDOM_H

#include <cstdint>

namespace swf
{
namespace rt_random
{
class generator
{
public:
	//! The fixed default state: every program run draws the same sequence until something seeds it.
	generator();

	//! Refills the state from the seed with xorshift steps; a seed of 0 counts as 12345.
	void seed_random(unsigned seed);
	//! One generator step.
	uint32_t next_random();
	//! One step scaled to 0.0 .. 1.0, both included.
	float get_unit_float();

private:
	uint32_t m_q[8];
	uint32_t m_c;
	uint32_t m_i;
};

// The process-wide generator.
void seed_random(unsigned seed);
uint32_t next_random();
float get_unit_float();
} // namespace rt_random
} // namespace swf

#endif
