// Conversion of script and movie numbers to integers: toward zero, saturated, NaN as 0, since scripts hand any
// number where an int goes.
#ifndef GAME_SCRIPT_SCRIPT_NUMBER_H
#define GAME_SCRIPT_SCRIPT_NUMBER_H

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

//! The number as an integer of type `Integer` (at most 32 bits): toward zero, saturated to the type's
//! range, NaN as 0.
template <class Integer, class Number>
Integer ScriptToInteger(Number value)
{
	static_assert(std::is_integral<Integer>::value && sizeof(Integer) <= 4, "a type every bound of which a float holds");
	static_assert(std::is_floating_point<Number>::value, "a script number");
	if (std::isnan(value))
		return 0;
	// The bounds as numbers: the highest rounds up to a power of two, the lowest is one.
	if (value >= static_cast<Number>(std::numeric_limits<Integer>::max()))
		return std::numeric_limits<Integer>::max();
	if (value <= static_cast<Number>(std::numeric_limits<Integer>::min()))
		return std::numeric_limits<Integer>::min();
	return static_cast<Integer>(value);
}

inline int ScriptToInt(float value)
{
	return ScriptToInteger<int>(value);
}

inline int ScriptToInt(double value)
{
	return ScriptToInteger<int>(value);
}

#endif
