// FrameLimiter: keeps the main loop at its frame rate by sleeping until the next frame is due.
#ifndef GAME_CORE_FRAME_LIMITER_H
#define GAME_CORE_FRAME_LIMITER_H

#include "zazTypes.h"

//! Frames are due at fixed times from an anchor (frame k at anchor + k * 1000 / rate ms, so a rate
//! that does not divide 1000 keeps its average). A frame finished early sleeps until its successor is
//! due; a frame late by more than one period starts a new anchor instead of rushing to catch up, and
//! so does a change of rate. The clock is the monotonic wall clock, never the engine's, which a scripted
//! run moves by frames (FrameClock); tests replace it.
class FrameLimiter
{
public:
	typedef zaz::u32 (*Clock)();
	typedef void (*Sleep)(zaz::u32 milliseconds);

	//! The monotonic clock and SDL's delay by default.
	FrameLimiter();
	FrameLimiter(Clock clock, Sleep sleep);

	//! Called once a frame has been made: returns when the next one is due at `framesPerSecond`
	//! (not positive: at once).
	void waitForNextFrame(int framesPerSecond);

	//! Frames never come faster than `framesPerSecond`, whatever rate is asked (not positive: no cap).
	void setCap(int framesPerSecond) { m_cap = framesPerSecond; }

private:
	void restart(zaz::u32 now, int framesPerSecond);

	Clock m_clock;
	Sleep m_sleep;
	int m_cap = 0;
	int m_rate = 0;
	zaz::u32 m_anchor = 0;
	zaz::u64 m_frames = 0;
};

#endif
