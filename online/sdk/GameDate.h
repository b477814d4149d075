// A calendar day as the C library counts it: years from 1900 and the day of the year from 0.
#ifndef OVRIN_GAME_DATE_H
#define OVRIN_GAME_DATE_H

#include <cstdint>

struct GameDate
{
	int32_t year = 0;
	int32_t yday = 0;
};

#endif
