// RunGuard: the wall-clock bound a test gives the game before it stops a run that is stuck.
#ifndef TESTS_RUN_GUARD_H
#define TESTS_RUN_GUARD_H

#include <cstdlib>

//! `seconds` for a run at the game's own rate (30 frames a second), stretched when the tests themselves run
//! with `SKATE_MAX_FPS` below it: every game a test starts inherits the cap and takes that much longer over
//! the same frames. The bound never decides a result; it only ends a run that has stopped advancing.
inline int guardSeconds(int seconds)
{
	constexpr int GAME_FRAMES_A_SECOND = 30;
	const char* cap = std::getenv("SKATE_MAX_FPS");
	const int framesASecond = cap ? std::atoi(cap) : 0;
	if (framesASecond <= 0 || framesASecond >= GAME_FRAMES_A_SECOND)
		return seconds;
	return (seconds * GAME_FRAMES_A_SECOND + framesASecond - 1) / framesASecond;
}

#endif
