// FrameClock: the engine's clock for runs that a script drives, moved on by one logic step per frame.
#include "core/FrameClock.h"

#include "base/rt_timer.h"
#include "osTimer.h"

zaz::u32 FrameClock::s_now = FrameClock::START_MS;
bool FrameClock::s_installed = false;

namespace
{
// The virtual time goes on from where it was, whichever real clock it follows.
void followRealClock(zaz::os::Timer::RealTimeSource source)
{
	const zaz::u32 virtualNow = zaz::os::Timer::getTime();
	zaz::os::Timer::setRealTimeSource(source);
	zaz::os::Timer::setTime(virtualNow);
}

// The movies' script timer (getTimer) reads the same clock.
uint64_t movieTicks()
{
	return zaz::os::Timer::getRealTime();
}
} // namespace

void FrameClock::Install()
{
	s_now = START_MS;
	s_installed = true;
	followRealClock(&FrameClock::now);
	swf::rt_timer::set_tick_source(&movieTicks);
}

void FrameClock::Uninstall()
{
	if (!s_installed)
		return;
	s_installed = false;
	followRealClock(nullptr);
	swf::rt_timer::set_tick_source(nullptr);
}

void FrameClock::Advance(zaz::u32 milliseconds)
{
	if (s_installed)
		s_now += milliseconds;
}
