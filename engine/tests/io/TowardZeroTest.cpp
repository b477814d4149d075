// Float to integer conversions that stay defined for any float a file may hold: the low byte colour
// loaders keep of a scaled float.
#include "../../src/io/towardZero.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zaz
{
namespace
{
TEST(TowardZero, LowByteWrapsAsATwosComplementIntegerAndIsZeroForNoNumber)
{
	const f64 infinity = std::numeric_limits<f64>::infinity();
	const struct
	{
		f64 value;
		u8 expected;
	} cases[] = {
	    {0.0, 0}, {255.9, 255}, {256.0, 0}, {510.0, 254}, {-0.5, 0}, {-1.0, 255}, {-256.5, 0},
	    {-257.0, 255}, {4294967551.0, 255}, {1e30, 0}, {std::nan(""), 0}, {infinity, 0}, {-infinity, 0},
	};
	for (const auto& c : cases)
		EXPECT_EQ(io::lowByteTowardZero(c.value), c.expected) << c.value;
}
} // namespace
} // namespace zaz
