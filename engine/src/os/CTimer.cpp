// The device's timer object, forwarding to the process-wide clock.
#include "CTimer.h"

#include "osTimer.h"

namespace zaz
{
// Passes each call straight to the static os::Timer, using no state of the object, so all CTimer
// objects read and change one clock: a stop or new speed set through one shows in the others.
u32 CTimer::getRealTime() const
{
	return os::Timer::getRealTime();
}

u32 CTimer::getTime() const
{
	return os::Timer::getTime();
}

void CTimer::setTime(u32 time)
{
	os::Timer::setTime(time);
}

void CTimer::stop()
{
	os::Timer::stopTimer();
}

void CTimer::start()
{
	os::Timer::startTimer();
}

void CTimer::setSpeed(f32 speed)
{
	os::Timer::setSpeed(speed);
}

f32 CTimer::getSpeed() const
{
	return os::Timer::getSpeed();
}

bool CTimer::isStopped() const
{
	return os::Timer::isStopped();
}

void CTimer::tick()
{
	os::Timer::tick();
}
} // namespace zaz
