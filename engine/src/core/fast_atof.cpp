// fast_atof and readDecimalFloat: one pass over the digits in integer arithmetic, one scaling by a power of ten in double.
#include "fast_atof.h"

#include <cmath>
#include <cstdint>

namespace zaz
{
namespace core
{
const f32 fast_atof_table[16] = {0.f,   0.1f,   0.01f,   0.001f,   0.0001f,   1e-5f,   1e-6f,   1e-7f,
                                 1e-8f, 1e-9f, 1e-10f, 1e-11f, 1e-12f, 1e-13f, 1e-14f, 1e-15f};

namespace
{
// Every power of ten up to 1e22 is exact in double, so scaling by one of them rounds only once.
const f64 ExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
const s32 LargestExactPower = 22;

// Intended: wrong result: digits gathered in 32 bits wrapped modulo 2^32, so a long number read as another;
// they are gathered in 64 bits, and those beyond the 19 that fit count only toward the exponent.
// Digits beyond the 19 that fit the 64-bit accumulator lie far below a float's precision.
const uint64_t AccumulatorLimit = (UINT64_MAX - 9) / 10;

// Exponents are kept within this bound while they are read: far past where every float has
// overflowed to infinity or underflowed to zero, and far from wrapping.
const int64_t ExponentBound = 100000;

struct DecimalReader
{
	uint64_t mantissa = 0;
	int64_t exponent = 0; // the value is mantissa x 10^exponent

	bool isDigit(c8 c) const { return c >= '0' && c <= '9'; }

	const c8* readIntegerDigits(const c8* p)
	{
		for (; isDigit(*p); ++p)
		{
			if (mantissa <= AccumulatorLimit)
				mantissa = mantissa * 10 + static_cast<uint64_t>(*p - '0');
			else if (exponent < ExponentBound)
				++exponent;
		}
		return p;
	}

	const c8* readFractionDigits(const c8* p)
	{
		for (; isDigit(*p); ++p)
		{
			if (mantissa <= AccumulatorLimit)
			{
				mantissa = mantissa * 10 + static_cast<uint64_t>(*p - '0');
				--exponent;
			}
		}
		return p;
	}

	//! p is just after the exponent letter; a leading '+' is taken only when allowPlus says so.
	const c8* readExponent(const c8* p, bool allowPlus = false)
	{
		bool negative = false;
		if (*p == '-')
		{
			negative = true;
			++p;
		}
		else if (allowPlus && *p == '+')
			++p;
		int64_t value = 0;
		for (; isDigit(*p); ++p)
			if (value < ExponentBound)
				value = value * 10 + (*p - '0');
		exponent += negative ? -value : value;
		return p;
	}

	f64 value() const
	{
		const f64 m = static_cast<f64>(mantissa);
		if (mantissa == 0 || exponent == 0)
			return m;
		if (exponent > 0 && exponent <= LargestExactPower)
			return m * ExactPowersOfTen[exponent];
		if (exponent < 0 && exponent >= -LargestExactPower)
			return m / ExactPowersOfTen[-exponent];
		return m * std::pow(10.0, static_cast<f64>(exponent));
	}
};

//! The two readers differ only in where they take an exponent: fast_atof_move after a fraction and a
//! lower-case 'e' alone, readDecimalFloat after any number, 'e' or 'E' with a sign and at least one digit.
const c8* readNumber(const c8* text, f32& out, bool exporterExponent)
{
	bool negative = false;
	if (*text == '-')
	{
		negative = true;
		++text;
	}
	DecimalReader reader;
	text = reader.readIntegerDigits(text);
	const bool fraction = *text == '.';
	if (fraction)
		text = reader.readFractionDigits(text + 1);
	if (!exporterExponent)
	{
		// The exponent is only read after a point: "2e3" is 2, as the engine's files expect.
		if (fraction && *text == 'e')
			text = reader.readExponent(text + 1);
	}
	else if (*text == 'e' || *text == 'E')
	{
		const c8* digits = text + 1;
		if (*digits == '+' || *digits == '-')
			++digits;
		if (reader.isDigit(*digits))
			text = reader.readExponent(text + 1, true);
	}
	const f32 value = static_cast<f32>(reader.value());
	out = negative ? -value : value;
	return text;
}
} // namespace

const c8* fast_atof_move(const c8* text, f32& out) { return readNumber(text, out, false); }

const c8* readDecimalFloat(const c8* text, f32& out) { return readNumber(text, out, true); }

f32 decimalFloat(const c8* text)
{
	f32 value;
	readDecimalFloat(text, value);
	return value;
}

f32 fast_atof(const c8* text)
{
	f32 value;
	fast_atof_move(text, value);
	return value;
}
} // namespace core
} // namespace zaz
