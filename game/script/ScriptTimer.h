// ScriptTimer: a script-visible clock that runs at its own speed.
#ifndef GAME_SCRIPT_SCRIPT_TIMER_H
#define GAME_SCRIPT_SCRIPT_TIMER_H

struct ScriptTimer
{
	float speed = 1.0f;
	float time = 0.0f; // milliseconds, scaled by speed
};

#endif
