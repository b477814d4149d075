// FrameClock: the engine's clock for runs that a script drives, moved on by one logic step per frame.
#ifndef GAME_CORE_FRAME_CLOCK_H
#define GAME_CORE_FRAME_CLOCK_H

#include "zazTypes.h"

//! Once installed, the engine's real-time source is this clock: it starts at a fixed time and moves only
//! when the main loop finishes a frame, by that frame's one logic step. Every timer of the game (pacing and
//! the world's step count, the controls' press timing, the tutorial's delays, the HUD's clocks) reads the
//! engine's clock, so a scripted run plays the same whatever the machine's load or frame rate.
class FrameClock
{
public:
	//! The time the clock shows when installed: far from 0, which some timers take for "never".
	static constexpr zaz::u32 START_MS = 1000000;

	static void Install();
	//! Gives the engine back its monotonic clock.
	static void Uninstall();
	static bool IsInstalled() { return s_installed; }
	//! Moves the clock on by one frame worth `milliseconds`; nothing while it is not installed.
	static void Advance(zaz::u32 milliseconds);

private:
	static zaz::u32 now() { return s_now; }

	static zaz::u32 s_now;
	static bool s_installed;
};

#endif
