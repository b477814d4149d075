// FrameLimiter: keeps the main loop at its frame rate by sleeping until the next frame is due.
#include "core/FrameLimiter.h"

#include "osTimer.h"

#include <SDL.h>

namespace
{
void sdlDelay(zaz::u32 milliseconds)
{
	SDL_Delay(milliseconds);
}
} // namespace

FrameLimiter::FrameLimiter()
	: FrameLimiter(&zaz::os::Timer::getMonotonicMilliseconds, &sdlDelay)
{
}

FrameLimiter::FrameLimiter(Clock clock, Sleep sleep)
	: m_clock(clock)
	, m_sleep(sleep)
{
}

void FrameLimiter::restart(zaz::u32 now, int framesPerSecond)
{
	m_rate = framesPerSecond;
	m_anchor = now;
	m_frames = 0;
}

void FrameLimiter::waitForNextFrame(int framesPerSecond)
{
	if (m_cap > 0 && (framesPerSecond <= 0 || framesPerSecond > m_cap))
		framesPerSecond = m_cap;
	const zaz::u32 now = m_clock();
	if (framesPerSecond <= 0 || framesPerSecond != m_rate)
		return restart(now, framesPerSecond);
	++m_frames;
	// Unsigned sums and a signed difference: the schedule survives the clock's 32-bit wrap.
	const zaz::u32 due = m_anchor + static_cast<zaz::u32>(m_frames * 1000u / static_cast<zaz::u64>(m_rate));
	const zaz::s32 early = static_cast<zaz::s32>(due - now);
	const zaz::s32 period = 1000 / m_rate;
	if (early > 0)
		m_sleep(static_cast<zaz::u32>(early));
	else if (-early > period)
		restart(now, m_rate);
}
