// AccelerometerSDL: the accelerometer read as SDL joystick 0 once per frame while switched on.
#ifndef GAME_INPUT_ACCELEROMETER_SDL_H
#define GAME_INPUT_ACCELEROMETER_SDL_H

#include "input/AccelerometerBase.h"

#include <SDL.h>

//! The joystick calls the accelerometer makes; SDL's own unless a test replaces them.
struct JoystickSource
{
	SDL_Joystick* (*open)(int index);
	void (*close)(SDL_Joystick* joystick);
	Sint16 (*getAxis)(SDL_Joystick* joystick, int axis);
};

//! Switched on by a balance's start and off by its end; false at start.
extern bool accelerationEnabled;
//! Joystick 0 while switched on, null otherwise (or when it could not be opened).
extern SDL_Joystick* g_joystick;

//! Opens joystick 0 when switching on and closes it when switching off; a request that changes nothing opens or
//! closes nothing.
void EnableAccelerator(bool enable);

class AccelerometerSDL : public AccelerometerBase
{
public:
	explicit AccelerometerSDL(EventManager& bus) : AccelerometerBase(bus) {}
	//! Closes the joystick and switches the accelerometer off.
	~AccelerometerSDL() override;

	//! While switched on, reads axes 0 to 2 and reports them (one event per call); nothing while off.
	void update(double ms) override;
	//! The sensor's axes point the other way: every component is negated.
	void moved(float x, float y, float z) override;

	//! Replaces the joystick calls; returns the previous ones.
	static JoystickSource setJoystickSource(const JoystickSource& source);
};

#endif
