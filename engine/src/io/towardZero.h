// Float to 32-bit integer conversion toward zero that stays defined for every float.
#ifndef ZAZ_IO_TOWARD_ZERO_H
#define ZAZ_IO_TOWARD_ZERO_H

#include "zazTypes.h"

#include <cmath>
#include <cstdint>

namespace zaz
{
namespace io
{
//! value without its fraction; beyond the 32-bit range the nearest limit, a NaN 0. A plain cast is
//! undefined there, and attribute and XML texts may hold any number.
inline s32 towardZero(f64 value)
{
	if (std::isnan(value))
		return 0;
	if (value <= static_cast<f64>(INT32_MIN))
		return INT32_MIN;
	if (value >= static_cast<f64>(INT32_MAX))
		return INT32_MAX;
	return static_cast<s32>(value);
}

//! The low byte of value without its fraction, as a two's complement integer of any width keeps it
//! (-1 gives 255, 510 gives 254); a NaN or an infinity 0. Colour bytes scaled from file floats wrap so.
inline u8 lowByteTowardZero(f64 value)
{
	if (!std::isfinite(value))
		return 0;
	const f64 low = std::fmod(std::trunc(value), 256.0);
	return static_cast<u8>(low < 0 ? low + 256.0 : low);
}

//! The same into an unsigned 32-bit number: negative values give 0.
inline u32 towardZeroUnsigned(f64 value)
{
	if (std::isnan(value) || value <= 0.0)
		return 0;
	if (value >= static_cast<f64>(UINT32_MAX))
		return UINT32_MAX;
	return static_cast<u32>(value);
}
} // namespace io
} // namespace zaz

#endif
