// The process-wide real and virtual clocks, with a replaceable real-time source.
#ifndef ZAZ_OS_TIMER_H
#define ZAZ_OS_TIMER_H

#include "zazTypes.h"

namespace zaz
{
namespace os
{
//! Virtual time is sampled, not live: getTime is based on the real time of the last tick, so every
//! reading within a frame agrees. All times are milliseconds in 32 bits and wrap; elapsed times are
//! unsigned differences, correct across the wrap.
class Timer
{
public:
	//! A source of real milliseconds. It must never go back (apart from the 32-bit wrap).
	typedef u32 (*RealTimeSource)();

	//! The default source: wall-clock seconds x 1000 + microseconds / 1000, cut to 32 bits.
	static u32 getWallClockMilliseconds();

	//! Milliseconds of the monotonic clock, cut to 32 bits (for pacing that must not follow the date).
	static u32 getMonotonicMilliseconds();

	//! Replaces the real-time source (tests drive time through this); null restores the default.
	//! Returns the previous source.
	static RealTimeSource setRealTimeSource(RealTimeSource source);

	static u32 getRealTime();
	//! Both restart the real-time base at the current real time.
	static void initTimer();
	static void initVirtualTimer();
	//! Samples the real time and counts the tick.
	static void tick();

	static u32 getTime();
	//! Sets the virtual time and restarts the real-time base.
	static void setTime(u32 time);
	//! The first stop freezes the time; only the start that balances the last stop restarts the clock.
	static void stopTimer();
	static void startTimer();
	//! Fixes the time reached so far, then runs at speed (0 for negative or not-a-number speeds).
	static void setSpeed(f32 speed);
	static f32 getSpeed();
	static bool isStopped();

	//! Virtual milliseconds per real millisecond.
	static f32 VirtualTimerSpeed;
	//! 0 while running; each stop subtracts one, each start adds one.
	static s32 VirtualTimerStopCounter;
	//! Virtual time at the last restart, or the frozen time while stopped.
	static u32 LastVirtualTime;
	//! Real time sampled by the last tick or restart.
	static u32 StaticTime;
	//! Real time of the last restart.
	static u32 StartRealTime;
	//! Number of ticks: the frame number that static batching reads.
	static u32 TickCount;

private:
	static void restartRealTimeBase();

	static RealTimeSource Source;
};
} // namespace os
} // namespace zaz

#endif
