// Fixed-point math: tables, sine quadrants, square roots, angles, matrices, quaternions and divisions.
#include "CFMath.h"
#include "GLTFixed.h"
#include "GLTmatrix.h"
#include "GLTquat.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

using namespace kestra;

namespace
{
// Checks integer maths against double-precision results, the C library or values worked by hand.
// Most values are 16.16 fixed point, where 65536 is 1, and angles are indices with 4096 steps to a
// turn, so 1024 is a quarter. The cases build on one another: the sine tables come first, then the
// sines that mirror them by quadrant, then the rotations and matrices made from those sines. Exact
// comparisons pin the rounding direction, and tolerances appear where a reciprocal, root or
// normalisation loses low bits.
const double kTwoPi = 6.283185307179586476925286766559;

// Rounds to the nearest 16.16 value, so Fixed(0.5) is 32768. The result must fit an int, which
// limits v to less than 32768 in size.
int Fixed(double v)
{
	return static_cast<int>(std::lround(v * 65536.0));
}
} // namespace

TEST(FixedPoint, SineTablesHoldAQuarterWave)
{
	for (int i = 0; i < GLT_TSIN_SIZE; ++i)
	{
		// One table is rounded to the nearest 1/65536, hence the half-unit tolerance; the other is
		// floored to 1/4096 and must match exactly. Both include index 1024, the peak itself.
		const double exact = std::sin(i * kTwoPi / 4096.0);
		EXPECT_LE(std::fabs(GLT_TSIN[i] - 65536.0 * exact), 0.5) << i;
		EXPECT_EQ(CFMath::m_sinTable[i], static_cast<int>(std::floor(4096.0 * exact))) << i;
	}
	EXPECT_EQ(GLT_TSIN[1024], 65536);
	EXPECT_EQ(CFMath::m_sinTable[1024], 4096);
}

TEST(FixedPoint, SineQuadrants)
{
	struct Case
	{
		int index;
		int sine;
	};
	// The second quarter mirrors about 1024, so 1025 reads entry 2048 - 1025 = 1023. The last
	// quarter reads entry 4095 - index: 3073 gives 1022 and 4095 gives 0. An index past a turn
	// wraps, but -1024 gives entry 1023 negated where 3072 gives the full -65536.
	const Case cases[] = {
		{0, 0},          {1024, 65536},  {1023, GLT_TSIN[1023]}, {1025, GLT_TSIN[1023]}, {2048, 0},
		{2049, -GLT_TSIN[1]}, {3072, -65536}, {3073, -GLT_TSIN[1022]}, {4095, -GLT_TSIN[0]},
		{4096 + 1024, 65536}, {-1024, -GLT_TSIN[1023]},
	};
	for (const Case& c : cases)
		EXPECT_EQ(GLTSin(c.index), c.sine) << c.index;
	EXPECT_EQ(GLTCos(0), 65536);
	EXPECT_EQ(GLTCos(1024), 0);

	CFMath math;
	// This class mirrors its last quarter about 4096 instead, so 3073 reads entry 1023, not 1022.
	EXPECT_EQ(math.Sin(3073), -CFMath::m_sinTable[1023]);
	EXPECT_EQ(math.Sin(3072), -4096);
	EXPECT_EQ(math.Sin(2047), CFMath::m_sinTable[1]);
}

TEST(FixedPoint, SquareRoots)
{
	struct Case
	{
		int value;
		int root;
	};
	// A root below 1 is larger than its value: 0x4000 is 0.25 and its root 0x8000 is 0.5.
	const Case cases[] = {{0, 0}, {0x10000, 0x10000}, {0x40000, 0x20000}, {0x90000, 0x30000},
	                      {0x4000, 0x8000}, {Fixed(100.0), Fixed(10.0)}};
	for (const Case& c : cases)
		EXPECT_EQ(GLTSqrt(c.value), c.root) << c.value;
	// Digit by digit over 23 steps keeps about 16 significant bits.
	for (double v : {2.0, 3.0, 1000.5, INT_MAX / 65536.0})
		EXPECT_NEAR(GLTSqrt(Fixed(v)) / 65536.0, std::sqrt(v), std::sqrt(v) * 1e-4) << v;
}

TEST(FixedPoint, AngleIndicesFromDegrees)
{
	struct Case
	{
		int degrees;
		int index;
	};
	// Results are floored: 21 degrees is 238.93 steps and gives 238. Exact quarters land one step
	// low, 90 on 1023 and 360 on 4095, while -90 floors to -1024 and wraps to 3072.
	const Case cases[] = {{Fixed(90.0), 1023}, {Fixed(21.0), 238}, {Fixed(360.0), 4095},
	                      {Fixed(-90.0), 3072}, {0, 0}, {Fixed(45.5), 517}};
	for (const Case& c : cases)
		EXPECT_EQ(GLTAngleIndex(c.degrees), c.index) << c.degrees;
}

TEST(FixedPoint, FloorDivMod)
{
	struct Case
	{
		int a, b, q, r;
	};
	// The remainder takes the divisor's side of zero: -7 = -4 x 2 + 1. A zero divisor gives zero
	// for both results.
	const Case cases[] = {{-7, 2, -4, 1}, {-6, 2, -3, 0}, {7, 2, 3, 1},        {0, 5, 0, 0},
	                      {-1, 4096, -1, 4095}, {INT_MIN, 3, -715827883, 1}, {5, 0, 0, 0}};
	for (const Case& c : cases)
	{
		// 99 is no expected result, so an output left unwritten would show.
		int q = 99, r = 99;
		CFMath::FloorDivMod(c.a, c.b, q, r);
		EXPECT_EQ(q, c.q) << c.a << " / " << c.b;
		EXPECT_EQ(r, c.r) << c.a << " / " << c.b;
	}
}

TEST(FixedPoint, FastDivTruncatesLikeDivisionForEveryTableDivisor)
{
	CFMath math;
	// Truncation gives -3 here, where FloorDivMod gives -4 for the same operands.
	EXPECT_EQ(math.FastDiv(-7, 2), -3);
	EXPECT_EQ(math.FastDiv(7, 2), 3);
	EXPECT_EQ(math.FastDiv(-4, 2), -2);
	// The lowest numerator is INT_MIN + 1, whose negation still fits an int.
	const int numerators[] = {0, 1, -1, 4095, 4096, -4097, 123456789, -987654321, INT_MAX, INT_MIN + 1};
	for (int b = 1; b <= CFMath::kMaxFastDivisor; ++b)
		for (int a : numerators)
			ASSERT_EQ(math.FastDiv(a, b), a / b) << a << " / " << b;
}

TEST(FixedPoint, FastDivOutsideItsTableDividesPlainly)
{
	CFMath math;
	EXPECT_EQ(math.FastDiv(100000, 5000), 20);
	EXPECT_EQ(math.FastDiv(-9, -4), 2);
	EXPECT_EQ(math.FastDiv(INT_MAX, INT_MAX), 1);
	// A zero divisor gives 0 instead of trapping.
	EXPECT_EQ(math.FastDiv(5, 0), 0);
}

TEST(FixedPoint, RotatesPointsAboutACentre)
{
	CFMath math;
	CFMath::Point2D out{};
	// The point lies (10, 0) from the centre; a quarter turn takes that to (0, 10), so positive
	// angles turn x towards y.
	math.Rotate(out, {110, 50}, {100, 50}, 1024);
	EXPECT_EQ(out.x, 100);
	EXPECT_EQ(out.y, 60);
	math.Rotate(out, {110, 50}, {100, 50}, 2048);
	EXPECT_EQ(out.x, 90);
	EXPECT_EQ(out.y, 50);
}

TEST(FixedPoint, RandomMatchesMrand48AfterTheCorrespondingSeed)
{
	// The seed of all ones shows that only the low 48 bits count.
	for (unsigned long long seed : {0ull, 1ull, 0x123456789ABCull, 0xFFFFFFFFFFFFFFFFull})
	{
		CFMath math;
		math.SetRandomSeed(seed);
		const unsigned long long state = (seed ^ 0x5DEECE66Dull) & 0xFFFFFFFFFFFFull;
		// seed48 takes the 48-bit state as three 16-bit words, lowest first.
		unsigned short seed16[3] = {static_cast<unsigned short>(state), static_cast<unsigned short>(state >> 16),
		                            static_cast<unsigned short>(state >> 32)};
		// This sets the process-wide state that mrand48 advances, so both generators step together
		// from here.
		seed48(seed16);
		for (int i = 0; i < 100; ++i)
			ASSERT_EQ(math.NextRandom(32), static_cast<int>(mrand48())) << seed << " step " << i;
	}
	CFMath math;
	math.SetRandomSeed(42);
	for (int i = 0; i < 100; ++i)
	{
		// Five bits give 0 to 31.
		const int value = math.NextRandom(5);
		ASSERT_GE(value, 0);
		ASSERT_LT(value, 32);
	}
	// Bit counts outside 1 to 32 count as the nearer end.
	CFMath none, one, many, all;
	// Equal seeds let the generators be compared draw by draw.
	for (CFMath* m : {&none, &one, &many, &all})
		m->SetRandomSeed(7);
	for (int i = 0; i < 20; ++i)
	{
		ASSERT_EQ(none.NextRandom(0), one.NextRandom(1)) << i;
		ASSERT_EQ(many.NextRandom(99), all.NextRandom(32)) << i;
	}
}

TEST(FixedPoint, DegenerateFrustumLeavesItsDividedElementsAtZero)
{
	GLTmatrix m;
	m.SetFrustrum(Fixed(-1), Fixed(1), Fixed(-2), Fixed(2), Fixed(1), Fixed(3));
	// With near 1, far 3, width 2 and height 4: m[0] is 2 x 1 / 2, m[5] is 2 x 1 / 4, m[10] is -(3
	// + 1) / 2 and m[14] is -2 x 3 x 1 / 2.
	EXPECT_EQ(m.m[0], Fixed(1));
	EXPECT_EQ(m.m[5], Fixed(0.5));
	EXPECT_EQ(m.m[8], 0);
	EXPECT_EQ(m.m[10], Fixed(-2));
	EXPECT_EQ(m.m[14], Fixed(-3));
	EXPECT_EQ(m.m[11], Fixed(-1));
	EXPECT_EQ(m.m[15], 0);

	// Near equals far: the two depth elements stay zero while m[0] is still worked out, 2 x 2 / 2.
	m.SetFrustrum(Fixed(-1), Fixed(1), Fixed(-2), Fixed(2), Fixed(2), Fixed(2));
	EXPECT_EQ(m.m[10], 0);
	EXPECT_EQ(m.m[14], 0);
	EXPECT_EQ(m.m[0], Fixed(2));
	// Zero width and height clear the four elements divided by them.
	m.SetFrustrum(Fixed(3), Fixed(3), Fixed(1), Fixed(1), Fixed(1), Fixed(3));
	for (int i : {0, 8, 5, 9})
		EXPECT_EQ(m.m[i], 0) << i;

	// Quotients go through a 16.16 reciprocal, which keeps few bits for large divisors.
	m.SetOrtho(0, Fixed(480), Fixed(320), 0, Fixed(-1), Fixed(-1));
	EXPECT_NEAR(m.m[0], Fixed(2.0 / 480), 2);
	// The tolerance of 512 is 1/128, room for the error of the reciprocal of 480 or 320 multiplied
	// back up.
	EXPECT_NEAR(m.m[12], Fixed(-1), 512);
	EXPECT_NEAR(m.m[13], Fixed(1), 512);
	EXPECT_EQ(m.m[10], 0);
	EXPECT_EQ(m.m[14], 0);
	EXPECT_EQ(m.m[15], Fixed(1));
}

TEST(FixedPoint, RotationMatrices)
{
	GLTmatrix z;
	z.SetRotateZ(1024);
	// Elements are stored by column: m[1] is the sine in column 0 and m[4] its negative in column
	// 1.
	EXPECT_EQ(z.m[0], 0);
	EXPECT_EQ(z.m[1], Fixed(1));
	EXPECT_EQ(z.m[4], Fixed(-1));
	EXPECT_EQ(z.m[10], Fixed(1));
	EXPECT_EQ(z.m[15], Fixed(1));

	// Turning an identity with a translation by each axis equals that axis's whole rotation, translation kept.
	const struct
	{
		const char* axis;
		void (GLTmatrix::*turn)(int);
		void (GLTmatrix::*whole)(int);
	} axes[] = {{"x", &GLTmatrix::RotateX, &GLTmatrix::SetRotateX},
	            {"y", &GLTmatrix::RotateY, &GLTmatrix::SetRotateY},
	            {"z", &GLTmatrix::RotateZ, &GLTmatrix::SetRotateZ}};
	for (const auto& a : axes)
	{
		GLTmatrix turned = GLTmatrix::Identity();
		turned.m[12] = Fixed(5);
		(turned.*a.turn)(300);
		GLTmatrix whole;
		(whole.*a.whole)(300);
		// The first twelve elements are the three rotated columns; the translation starts at 12.
		for (int i = 0; i < 12; ++i)
			EXPECT_EQ(turned.m[i], whole.m[i]) << a.axis << " " << i;
		EXPECT_EQ(turned.m[12], Fixed(5)) << a.axis;
	}
	// A quarter turn about y after one about z, by hand: column 0 becomes minus column 2 (0, 0, -1) and column 2
	// becomes column 0 of the z turn (0, 1, 0).
	GLTmatrix zy;
	zy.SetRotateZ(1024);
	zy.RotateY(1024);
	const int expected[12] = {0, 0, Fixed(-1), 0, Fixed(-1), 0, 0, 0, 0, Fixed(1), 0, 0};
	for (int i = 0; i < 12; ++i)
		EXPECT_EQ(zy.m[i], expected[i]) << i;

	GLTmatrix axis;
	axis.SetRotate(Fixed(90), 0, 0, Fixed(1));
	// SetRotate takes 16.16 degrees, and 90 becomes index 1023, so the sine is just below 1.
	EXPECT_EQ(axis.m[1], GLTSin(1023)) << "a unit axis is used unchanged";
	EXPECT_EQ(axis.m[0], GLTCos(1023));
	axis.SetRotate(Fixed(90), 0, 0, Fixed(4));
	EXPECT_NEAR(axis.m[1], GLTSin(1023), 2) << "a longer axis is normalised";
	// An axis of length zero must not be divided by; the diagonal is then the bare cosine of 21
	// degrees, index 238.
	axis.SetRotate(Fixed(21), 0, 0, 0);
	for (int i : {0, 5, 10})
		EXPECT_EQ(axis.m[i], GLTCos(238)) << i;

	GLTmatrix euler;
	euler.SetRotate(0, 1024, 0);
	EXPECT_EQ(euler.m[8], Fixed(1));
	EXPECT_EQ(euler.m[0], 0);
	EXPECT_EQ(euler.m[5], Fixed(1));
	EXPECT_EQ(euler.m[15], Fixed(1));
}

TEST(FixedPoint, QuaternionMatricesAndBlends)
{
	GLTmatrix m;
	// The filler 7 shows which elements a call leaves alone.
	for (int& e : m.m)
		e = 7;
	const GLTquat identity{0, 0, 0, Fixed(1)};
	identity.Quat2Mat(m);
	// The nine rotation elements lie without gaps, so the diagonal is at 0, 4 and 8 rather than 0,
	// 5 and 10; three zeros follow.
	const int packed[12] = {Fixed(1), 0, 0, 0, Fixed(1), 0, 0, 0, Fixed(1), 0, 0, 0};
	for (int i = 0; i < 12; ++i)
		EXPECT_EQ(m.m[i], packed[i]) << i;
	for (int i = 12; i < 16; ++i)
		EXPECT_EQ(m.m[i], 7) << i;

	GLTvec3D position{1, 2, 3};
	m.SetFromQuaternionAndPosition({0, 0, 0, Fixed(1)}, position);
	// The position is stored as given, without scaling to 16.16.
	EXPECT_EQ(m.m[12], 1);
	EXPECT_EQ(m.m[14], 3);
	EXPECT_EQ(m.m[15], 7);

	const GLTquat longA{Fixed(2), 0, 0, 0};
	const GLTquat b{0, Fixed(1), 0, 0};
	GLTquat q{};
	q.SetInterpolFast(longA, b, 0);
	EXPECT_EQ(q.x, Fixed(2)) << "t = 0 gives a unnormalised";
	q.SetInterpolFast(longA, b, Fixed(1));
	EXPECT_EQ(q.y, Fixed(1));

	const GLTquat negB{0, 0, 0, Fixed(-1)};
	// The dot product is negative, so b counts with its sign turned; otherwise the two would
	// cancel to zero halfway.
	q.SetInterpolFast(identity, negB, Fixed(0.5));
	EXPECT_EQ(q.w, Fixed(1)) << "the blend takes the short way to -b";

	const GLTquat16 a16{0, 0, 0, 16384};
	const GLTquat16 b16{0, 0, 16384, 0};
	q.SetInterpolFast(a16, b16, 0);
	EXPECT_EQ(q.w, Fixed(0.5)) << "1.15 doubled into 16.16";
	// Halfway both parts are equal, and normalising makes each the root of one half.
	q.SetInterpolFast(a16, b16, Fixed(0.5));
	EXPECT_NEAR(q.w, Fixed(std::sqrt(0.5)), 4);
	EXPECT_NEAR(q.z, Fixed(std::sqrt(0.5)), 4);
}
