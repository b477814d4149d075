// Complement-multiply-with-carry generator of lag 8, multiplier 716514398.
#include "base/rt_random.h"

namespace swf
{
namespace rt_random
{
namespace
{
const uint32_t k_default_state[8] = {0x0ECE59F5, 0x7BE3FAAD, 0x927D4636, 0x6DC8F60B,
                                     0x123C5E6F, 0xA7CFA077, 0x2BEC5B77, 0xB0DF8DF6};
const uint32_t k_default_carry = 362436;
const uint32_t k_multiplier = 716514398;

generator s_generator;
} // namespace

generator::generator()
	: m_c(k_default_carry)
	, m_i(7)
{
	for (int k = 0; k < 8; ++k)
		m_q[k] = k_default_state[k];
}

void generator::seed_random(unsigned seed)
{
	// Xorshift maps 0 to 0, so a zero seed would fill all eight words with zeros.
	if (seed == 0)
		seed = 12345;
	m_c = k_default_carry;
	// The step advances the index before reading, so 7 makes the first draw use word 0.
	m_i = 7;
	for (int k = 0; k < 8; ++k)
	{
		seed ^= seed << 13;
		seed ^= seed >> 17;
		seed ^= seed << 5;
		m_q[k] = seed;
	}
}

uint32_t generator::next_random()
{
	m_i = (m_i + 1) & 7;
	const uint64_t t = uint64_t(m_q[m_i]) * k_multiplier + m_c;
	m_c = uint32_t(t >> 32);
	uint32_t x = uint32_t(t) + m_c;
	// A sum below the carry has wrapped past 2^32: low word 0xFFFFFFFF plus carry 2 gives 1,
	// corrected to 2 with carry 3.
	if (x < m_c)
	{
		++x;
		++m_c;
	}
	m_q[m_i] = 0xFFFFFFFEu - x;
	return m_q[m_i];
}

float generator::get_unit_float()
{
	// The top 24 bits fit a float exactly; 0xFFFFFF scales to 1.0.
	return float(next_random() >> 8) * (1.0f / 16777215.0f);
}

void seed_random(unsigned seed)
{
	s_generator.seed_random(seed);
}

uint32_t next_random()
{
	return s_generator.next_random();
}

float get_unit_float()
{
	return s_generator.get_unit_float();
}
} // namespace rt_random
} // namespace swf
