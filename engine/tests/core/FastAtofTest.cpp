// fast_atof: the accepted forms and where it stops, long digit runs, and agreement with strtof.
#include "fast_atof.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

using zaz::c8;
using zaz::f32;
using zaz::core::fast_atof;
using zaz::core::fast_atof_move;

namespace
{
// Distance in representable floats; floats of one sign are ordered like their bit patterns.
int64_t ulpDistance(f32 a, f32 b)
{
	int32_t ia, ib;
	memcpy(&ia, &a, 4);
	memcpy(&ib, &b, 4);
	const int64_t oa = ia < 0 ? -static_cast<int64_t>(ia & 0x7FFFFFFF) : ia;
	const int64_t ob = ib < 0 ? -static_cast<int64_t>(ib & 0x7FFFFFFF) : ib;
	return oa > ob ? oa - ob : ob - oa;
}

struct SReadCase
{
	const c8* text;
	f32 value;
	size_t consumed;
};
} // namespace

TEST(FastAtof, ReadsTheAcceptedFormsAndStopsWhereTheFormEnds)
{
	const SReadCase cases[] = {
		{"1.5", 1.5f, 3},
		{"-0.25", -0.25f, 5},
		{"2.5e3", 2500.f, 5},
		{"1.e2", 100.f, 4},
		{".5", 0.5f, 2},
		{"42", 42.f, 2},
		{"7.25e-2,", 0.0725f, 7},
		{"2e3", 2.f, 1},       // the exponent is read only after a point
		{"+5", 0.f, 0},        // no '+'
		{" 5", 0.f, 0},        // no leading blanks
		{"3.14E2", 3.14f, 4},  // no capital 'E'
		{"1.5e+3", 1.5f, 4},   // no '+' in the exponent: it reads as 10^0
		{"1.", 1.f, 2},
		{".", 0.f, 1},
		{"", 0.f, 0},
		{"abc", 0.f, 0},
	};
	for (const SReadCase& c : cases)
	{
		f32 value = -1.f;
		const c8* end = fast_atof_move(c.text, value);
		EXPECT_EQ(value, c.value) << c.text;
		EXPECT_EQ(static_cast<size_t>(end - c.text), c.consumed) << c.text;
		EXPECT_EQ(fast_atof(c.text), c.value) << c.text;
	}
}

TEST(ReadDecimalFloat, ReadsWhatExportersWriteAndStopsWhereTheNumberEnds)
{
	const SReadCase cases[] = {
		{"1.000000e+01", 10.f, 12},
		{"1e-05", 1e-5f, 5},
		{"2E3;", 2000.f, 3},
		{"-4.5E+2", -450.f, 7},
		{"1.5e3", 1500.f, 5},
		{".25e1", 2.5f, 5},
		{"7e", 7.f, 1},     // an exponent letter without digits is not part of the number
		{"7e+;", 7.f, 1},
		{"3E-x", 3.f, 1},
		{"-0.0", -0.f, 4},
		{"12.5", 12.5f, 4},
		{"+5", 0.f, 0},     // no sign but '-' in front of the number
	};
	for (const SReadCase& c : cases)
	{
		f32 value = -1.f;
		const c8* end = zaz::core::readDecimalFloat(c.text, value);
		EXPECT_EQ(value, c.value) << c.text;
		EXPECT_EQ(static_cast<size_t>(end - c.text), c.consumed) << c.text;
		// Where the forms agree, strtof is an independent oracle.
		if (c.consumed > 0)
		{
			EXPECT_EQ(value, std::strtof(std::string(c.text, c.consumed).c_str(), nullptr)) << c.text;
		}
	}
}

TEST(FastAtof, LongIntegerAndFractionRunsKeepTheirValue)
{
	const c8* texts[] = {
		"5000000000",
		"18446744073709551616",
		"123456789012345678901234567890.5",
		"0.12345678901234567890123",
		"0.00000000000000000000000000000000000001234",
		"3.14159265358979323846264338327950288419716939937510",
		"1.00000000000000000000000000000000000000000000000000000000001",
		"99999999999999999999999999999999999999.9",
	};
	for (const c8* text : texts)
	{
		f32 value;
		const c8* end = fast_atof_move(text, value);
		EXPECT_EQ(static_cast<size_t>(end - text), strlen(text)) << text;
		EXPECT_LE(ulpDistance(value, strtof(text, nullptr)), 1) << text;
	}
}

TEST(FastAtof, ExtremeExponentsSaturate)
{
	EXPECT_EQ(fast_atof("1.0e99999999999999999999"), HUGE_VALF);
	EXPECT_EQ(fast_atof("-1.0e400"), -HUGE_VALF);
	EXPECT_EQ(fast_atof("1.0e-99999999999999999999"), 0.f);
	EXPECT_EQ(fast_atof("0.0e99999"), 0.f);
	EXPECT_TRUE(std::signbit(fast_atof("-0.0")));
}

TEST(FastAtof, AgreesWithStrtofOnRandomDecimalTexts)
{
	std::mt19937_64 random(1234);
	c8 text[96];
	int worst = 0;
	for (int i = 0; i < 200000; ++i)
	{
		const unsigned long long integerPart = random() >> (random() % 64);
		const unsigned long long fraction = random() >> (random() % 64);
		const int fractionDigits = static_cast<int>(random() % 20);
		const int exponent = static_cast<int>(random() % 90) - 45;
		const bool negative = random() % 2;
		int n = snprintf(text, sizeof(text), "%s%llu.", negative ? "-" : "", integerPart % 1000000000000ull);
		if (fractionDigits > 0)
			n += snprintf(text + n, sizeof(text) - n, "%0*llu", fractionDigits, fraction % 10000000000000000000ull);
		if (i % 2)
			snprintf(text + n, sizeof(text) - n, "e%d", exponent);
		const int distance = static_cast<int>(ulpDistance(fast_atof(text), strtof(text, nullptr)));
		if (distance > worst)
			worst = distance;
		ASSERT_LE(distance, 2) << text;
	}
	RecordProperty("worst_ulp", worst);
}
