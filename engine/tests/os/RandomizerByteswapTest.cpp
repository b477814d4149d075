// Random numbers against an independent 64-bit computation of the same Lehmer generator; byte-order reversal.
#include "osByteswap.h"
#include "osRandomizer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace zaz
{
namespace
{
TEST(Randomizer, FirstValuesFromTheStartSeed)
{
	os::Randomizer::reset();
	// 252645135 * 40692 leaves 632802407 when divided by 2147483399.
	EXPECT_EQ(632802407, os::Randomizer::rand());
	EXPECT_EQ(1669591634, os::Randomizer::rand());
}

TEST(Randomizer, MatchesTheDirectModularProductForAMillionDraws)
{
	os::Randomizer::reset();
	u64 reference = 0x0F0F0F0F;
	for (int i = 0; i < 1000000; ++i)
	{
		// The product stays below 2^47, so 64 bits hold it without overflow.
		reference = reference * 40692u % 2147483399u;
		const s32 value = os::Randomizer::rand();
		// A negative draw would become a huge unsigned number and so differ as well. The first
		// mismatch ends the test, as later draws depend on it.
		if (static_cast<u64>(value) != reference)
		{
			FAIL() << "draw " << i << ": " << value << " instead of " << reference;
		}
	}
	os::Randomizer::reset();
	EXPECT_EQ(0x0F0F0F0F, os::Randomizer::seed);
}

TEST(Byteswap, ReversesBytesOfEveryWidth)
{
	EXPECT_EQ(0x44332211u, os::Byteswap::byteswap(static_cast<u32>(0x11223344u)));
	// The input is negative, so a sign bit spread by a right shift would show in the result.
	EXPECT_EQ(static_cast<s32>(0x040302FF), os::Byteswap::byteswap(static_cast<s32>(0xFF020304)));
	EXPECT_EQ(0x3412, os::Byteswap::byteswap(static_cast<u16>(0x1234)));
	EXPECT_EQ(static_cast<s16>(0x01FF), os::Byteswap::byteswap(static_cast<s16>(0xFF01)));

	const f32 one = 1.0f; // 3F 80 00 00
	const f32 swapped = os::Byteswap::byteswap(one);
	u32 bits;
	// The bits are copied out because the swapped value is a tiny denormal, which says little when
	// compared as a float.
	std::memcpy(&bits, &swapped, sizeof(bits));
	EXPECT_EQ(0x0000803Fu, bits);
	EXPECT_EQ(one, os::Byteswap::byteswap(swapped));
}
} // namespace
} // namespace zaz
