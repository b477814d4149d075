// The host's random numbers over rand(): ranges and the bounds that would divide by zero or overflow.
#include "KestraMath.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

TEST(HostRandom, EqualBoundsGiveTheBoundWithoutDrawing)
{
	std::srand(7);
	const int first = std::rand();
	std::srand(7);
	EXPECT_EQ(kestra::Math::Random(5, 5), 5);
	EXPECT_EQ(std::rand(), first);
}

TEST(HostRandom, StaysWithinEitherOrderOfBounds)
{
	std::srand(3);
	for (int i = 0; i < 500; ++i)
	{
		const int between = kestra::Math::Random(9, 3);
		ASSERT_GE(between, 3);
		ASSERT_LE(between, 9);
		const int upTo = kestra::Math::Random(4);
		ASSERT_GE(upTo, 0);
		ASSERT_LE(upTo, 4);
	}
}

TEST(HostRandom, ExtremeBoundsAreDefined)
{
	EXPECT_EQ(kestra::Math::Random(-1), 0);
	EXPECT_EQ(kestra::Math::Random(0), 0);
	const int wide = kestra::Math::Random(INT_MIN, INT_MAX); // UBSan checks the span arithmetic
	(void)wide;
	const int upTo = kestra::Math::Random(INT_MAX);
	EXPECT_GE(upTo, 0);
}
