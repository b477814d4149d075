// The process-wide real and virtual clocks.
#include "osTimer.h"

#include <chrono>
#include <cmath>

#include <sys/time.h>

namespace zaz
{
namespace os
{
namespace
{
//! Truncates a non-negative millisecond count to 32 bits, wrapping like every engine time.
u32 wrappedMilliseconds(f32 milliseconds)
{
	const f64 value = milliseconds;
	// Written as a negated comparison so that a NaN is caught along with negative values.
	if (!(value >= 0.0) || !std::isfinite(value))
		return 0;
	// The remainder by 2^32 keeps the cast defined: 4294967808 gives 512.
	return static_cast<u32>(std::fmod(value, 4294967296.0));
}
} // namespace

f32 Timer::VirtualTimerSpeed = 1.0f;
s32 Timer::VirtualTimerStopCounter = 0;
u32 Timer::LastVirtualTime = 0;
u32 Timer::StaticTime = 0;
u32 Timer::StartRealTime = 0;
u32 Timer::TickCount = 0;
Timer::RealTimeSource Timer::Source = &Timer::getWallClockMilliseconds;

u32 Timer::getWallClockMilliseconds()
{
	timeval now{};
	gettimeofday(&now, nullptr);
	// Widened to 64 bits before the multiplication; the cast then keeps the low 32 bits, so the
	// result wraps about every 49.7 days.
	return static_cast<u32>(static_cast<u64>(now.tv_sec) * 1000u + static_cast<u64>(now.tv_usec) / 1000u);
}

u32 Timer::getMonotonicMilliseconds()
{
	const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
	return static_cast<u32>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count());
}

Timer::RealTimeSource Timer::setRealTimeSource(RealTimeSource source)
{
	const RealTimeSource previous = Source;
	Source = source ? source : &getWallClockMilliseconds;
	return previous;
}

u32 Timer::getRealTime()
{
	return Source();
}

void Timer::restartRealTimeBase()
{
	// Equal stamps make the elapsed time 0, leaving LastVirtualTime alone as the current time.
	StaticTime = StartRealTime = getRealTime();
}

void Timer::initTimer()
{
	restartRealTimeBase();
}

void Timer::initVirtualTimer()
{
	restartRealTimeBase();
}

void Timer::tick()
{
	StaticTime = getRealTime();
	++TickCount;
}

u32 Timer::getTime()
{
	if (isStopped())
		return LastVirtualTime;
	// StaticTime moves on tick, not on each call, so time stands still within a frame. The
	// unsigned difference stays right when the real clock wraps. With LastVirtualTime 1000, 200 ms
	// elapsed and speed 0.5 the answer is 1100.
	const u32 elapsedReal = StaticTime - StartRealTime;
	return LastVirtualTime + wrappedMilliseconds(static_cast<f32>(elapsedReal) * VirtualTimerSpeed);
}

void Timer::setTime(u32 time)
{
	restartRealTimeBase();
	LastVirtualTime = time;
}

void Timer::stopTimer()
{
	// Stops nest: the first one freezes the time, and two stops need two starts.
	if (!isStopped())
		LastVirtualTime = getTime();
	--VirtualTimerStopCounter;
}

void Timer::startTimer()
{
	++VirtualTimerStopCounter;
	// Rebased when the last stop is undone, so the paused span is not counted.
	if (!isStopped())
		restartRealTimeBase();
}

void Timer::setSpeed(f32 speed)
{
	// Banks the time run at the old speed first; otherwise the new speed would rescale it.
	setTime(getTime());
	VirtualTimerSpeed = speed >= 0.0f ? speed : 0.0f;
}

f32 Timer::getSpeed()
{
	return VirtualTimerSpeed;
}

bool Timer::isStopped()
{
	return VirtualTimerStopCounter != 0;
}
} // namespace os
} // namespace zaz
