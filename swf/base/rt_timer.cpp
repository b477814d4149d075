// Clock and calendar functions: durations from the monotonic clock, dates from time and localtime.
#include "base/rt_timer.h"

#include <cerrno>
#include <ctime>

namespace swf
{
namespace rt_timer
{
namespace
{
//! The local-time fields of t; the platform's time type is 32 bits wide, so only t's low 32 bits count.
std::tm local_fields(uint64_t t)
{
	const std::time_t seconds = static_cast<std::time_t>(static_cast<int32_t>(static_cast<uint32_t>(t)));
	std::tm fields = {};
	localtime_r(&seconds, &fields);
	return fields;
}

// Intended: wrong result: the monotonic clock instead of the time of day, so setting the clock never makes movie time jump.
// Only differences of ticks are ever used (the script timer), so the monotonic clock serves.
uint64_t monotonic_ticks()
{
	timespec now = {};
	clock_gettime(CLOCK_MONOTONIC, &now);
	return uint64_t(now.tv_sec) * 1000 + uint64_t(now.tv_nsec) / 1000000;
}

tick_source s_tick_source = monotonic_ticks;
} // namespace

uint64_t get_ticks()
{
	return s_tick_source();
}

void set_tick_source(tick_source source)
{
	s_tick_source = source ? source : monotonic_ticks;
}

double ticks_to_seconds(uint64_t ticks)
{
	return double(ticks) * 0.001;
}

uint64_t get_systime()
{
	return uint64_t(std::time(nullptr));
}

uint64_t get_time(uint64_t t)
{
	return uint64_t(uint32_t(t)) * 1000;
}

int get_milli(uint64_t)
{
	return 0;
}

int get_year(uint64_t t)
{
	return local_fields(t).tm_year;
}

int get_fullyear(uint64_t t)
{
	return local_fields(t).tm_year + 1900;
}

int get_month(uint64_t t)
{
	return local_fields(t).tm_mon;
}

int get_date(uint64_t t)
{
	return local_fields(t).tm_mday;
}

int get_day(uint64_t t)
{
	return local_fields(t).tm_wday;
}

int get_hours(uint64_t t)
{
	return local_fields(t).tm_hour;
}

int get_minutes(uint64_t t)
{
	return local_fields(t).tm_min;
}

int get_seconds(uint64_t t)
{
	return local_fields(t).tm_sec;
}

uint64_t get_profile_ticks()
{
	return 0;
}

double profile_ticks_to_seconds(uint64_t ticks)
{
	return double(ticks) * 0.000001;
}

double profile_ticks_to_milliseconds(uint64_t ticks)
{
	return double(ticks) * 0.001;
}

void sleep(int milliseconds)
{
	if (milliseconds <= 0)
		return;
	timespec pause = {milliseconds / 1000, long(milliseconds % 1000) * 1000000L};
	// A signal cuts the pause short; sleep the rest.
	while (nanosleep(&pause, &pause) != 0 && errno == EINTR)
	{
	}
}
} // namespace rt_timer
} // namespace swf
