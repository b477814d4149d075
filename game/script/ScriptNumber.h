// Conversion of script and movie numbers to integers: toward zero, saturated, NaN as 0, since scripts hand any
// number where an int goes.
#ifndef GAME_SCRIPT_SCRIPT_NUMBER_H
#define GAME_SCRIPT_SCRIPT_NUMBER_H

#include <cmath>
#include <cstdint>

inline int ScriptToInt(float value)
{
	if (std::isnan(value))
		return 0;
	if (value >= 2147483647.0f)
		return INT32_MAX;
	if (value <= -2147483648.0f)
		return INT32_MIN;
	return static_cast<int>(value);
}

inline int ScriptToInt(double value)
{
	if (std::isnan(value))
		return 0;
	if (value >= 2147483647.0)
		return INT32_MAX;
	if (value <= -2147483648.0)
		return INT32_MIN;
	return static_cast<int>(value);
}

#endif
