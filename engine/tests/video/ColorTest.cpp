// SColor and SColorf: packed word, byte order in memory, interpolation and float conversion.
#include "SColorf.h"

#include <gtest/gtest.h>

#include <cstring>

using zaz::u32;
using zaz::u8;
using zaz::video::SColor;
using zaz::video::SColorf;

TEST(Color, PackedWordAndMemoryBytes)
{
	// The word reads alpha, red, green, blue from its high byte down, while the object stores red,
	// green, blue, alpha, so the getters and the memcpy check two separate orders.
	const SColor c(0x11223344);
	EXPECT_EQ(c.getAlpha(), 0x11u);
	EXPECT_EQ(c.getRed(), 0x22u);
	EXPECT_EQ(c.getGreen(), 0x33u);
	EXPECT_EQ(c.getBlue(), 0x44u);
	EXPECT_EQ(c.toA8R8G8B8(), 0x11223344u);

	u8 bytes[4];
	memcpy(bytes, &c, 4);
	EXPECT_EQ(bytes[0], 0x22) << "red first in memory";
	EXPECT_EQ(bytes[1], 0x33);
	EXPECT_EQ(bytes[2], 0x44);
	EXPECT_EQ(bytes[3], 0x11) << "alpha last in memory";
	EXPECT_EQ(SColor(0x11, 0x22, 0x33, 0x44), c);
	// Bits above the eighth are dropped, not clamped: 0x111 becomes 0x11, where clamping would
	// give 0xFF.
	EXPECT_EQ(SColor(0x111, 0x122, 0x133, 0x144), c) << "channels keep their low 8 bits";
}

TEST(Color, InterpolationClampsAndTruncates)
{
	const SColor a(255, 200, 100, 0);
	const SColor b(0, 0, 0, 255);
	struct Case
	{
		float d;
		u32 expected;
	};
	// d is the weight of a, so 1 gives a, 0 gives b, and values outside 0 to 1 act like the nearer
	// end. Rounding 127.5 up would give 0x80, not 0x7F.
	const Case cases[] = {
	    {1.f, a.toA8R8G8B8()},  {0.f, b.toA8R8G8B8()}, {1.5f, a.toA8R8G8B8()}, {-2.f, b.toA8R8G8B8()},
	    {0.5f, 0x7F64327F}, // 127.5, 100, 50, 127.5 truncated toward zero
	};
	for (const Case& c : cases)
		EXPECT_EQ(a.getInterpolated(b, c.d).toA8R8G8B8(), c.expected) << "d = " << c.d;
}

TEST(Color, FloatColourFromBytesAndDefaults)
{
	const SColorf f(SColor(255, 0, 51, 255));
	EXPECT_FLOAT_EQ(f.R, 0.f);
	EXPECT_FLOAT_EQ(f.G, 0.2f);
	EXPECT_FLOAT_EQ(f.B, 1.f);
	EXPECT_FLOAT_EQ(f.A, 1.f);
	const SColorf d;
	EXPECT_EQ(d.R + d.G + d.B, 0.f);
	EXPECT_EQ(d.A, 1.f);
	EXPECT_EQ(SColorf(0.5f, 0.5f, 0.5f).A, 1.f);
}
