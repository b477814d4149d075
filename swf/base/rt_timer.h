// The player's clock and calendar: milliseconds since 1970 and the local-time fields of a time value.
#ifndef SWF_BASE_RT_TIMER_H
#define SWF_BASE_RT_TIMER_H

#include <cstdint>

namespace swf
{
namespace rt_timer
{
//! Milliseconds of a monotonic clock with an arbitrary origin: for durations only.
uint64_t get_ticks();
//! Where get_ticks reads its milliseconds: a host that keeps its own time (a scripted run counting frames)
//! puts its clock here; null restores the monotonic clock.
typedef uint64_t (*tick_source)();
void set_tick_source(tick_source source);
double ticks_to_seconds(uint64_t ticks);
//! Seconds since 1970.
uint64_t get_systime();

// Fields of a time value t (seconds since 1970; only its low 32 bits count).
uint64_t get_time(uint64_t t);
int get_milli(uint64_t t);
int get_year(uint64_t t);
int get_fullyear(uint64_t t);
int get_month(uint64_t t);
int get_date(uint64_t t);
int get_day(uint64_t t);
int get_hours(uint64_t t);
int get_minutes(uint64_t t);
int get_seconds(uint64_t t);

//! There is no profiling clock: always 0.
uint64_t get_profile_ticks();
double profile_ticks_to_seconds(uint64_t ticks);
double profile_ticks_to_milliseconds(uint64_t ticks);

//! Blocks the calling thread for that many milliseconds (none for 0 or less).
void sleep(int milliseconds);
} // namespace rt_timer
} // namespace swf

#endif
