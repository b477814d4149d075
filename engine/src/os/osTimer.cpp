// The process-wide real and virtual clocks.
#include "osTimer.h"

#include <chrono>
#include <cmath>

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
	if (!(value >= 0.0) || !std::isfinite(value))
		return 0;
	return static_cast<u32>(std::fmod(value, 4294967296.0));
}
} // namespace

f32 Timer::VirtualTimerSpeed = 1.0f;
s32 Timer::VirtualTimerStopCounter = 0;
u32 Timer::LastVirtualTime = 0;
u32 Timer::StaticTime = 0;
u32 Timer::StartRealTime = 0;
u32 Timer::TickCount = 0;
Timer::RealTimeSource Timer::Source = &Timer::getMonotonicMilliseconds;

// Intended: the monotonic clock, not the wall clock, so setting the system's date back or forward neither freezes
// the game's time nor makes it leap.
u32 Timer::getMonotonicMilliseconds()
{
	const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
	return static_cast<u32>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count());
}

Timer::RealTimeSource Timer::setRealTimeSource(RealTimeSource source)
{
	const RealTimeSource previous = Source;
	Source = source ? source : &getMonotonicMilliseconds;
	return previous;
}

u32 Timer::getRealTime()
{
	return Source();
}

void Timer::restartRealTimeBase()
{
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
	if (!isStopped())
		LastVirtualTime = getTime();
	--VirtualTimerStopCounter;
}

void Timer::startTimer()
{
	++VirtualTimerStopCounter;
	if (!isStopped())
		restartRealTimeBase();
}

void Timer::setSpeed(f32 speed)
{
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
