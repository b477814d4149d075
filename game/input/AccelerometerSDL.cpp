// The accelerometer on SDL's joystick 0, and the switch that balances turn on and off.
#include "input/AccelerometerSDL.h"

#include "core/Logs.h"

#include <cstdio>

bool accelerationEnabled = false;
SDL_Joystick* g_joystick = nullptr;

namespace
{
const int ACCELEROMETER_JOYSTICK = 0;
// Axis readings are signed 16-bit fractions of the sensor's full scale.
const float FULL_SCALE = 32768.f;

JoystickSource& joystickSource()
{
	static JoystickSource source = {SDL_JoystickOpen, SDL_JoystickClose, SDL_JoystickGetAxis};
	return source;
}

// Without a joystick (a desktop has none) the readings are those of a level device.
float readAxis(int axis)
{
	return g_joystick ? joystickSource().getAxis(g_joystick, axis) / FULL_SCALE : 0.f;
}

void openJoystick()
{
	g_joystick = joystickSource().open(ACCELEROMETER_JOYSTICK);
	if (g_joystick)
		return;
	char line[160];
	std::snprintf(line, sizeof line, "Accelerometer: joystick 0 cannot be opened (%s); reading a level device",
	              SDL_GetError());
	Logs::warning(line);
}

void closeJoystick()
{
	if (g_joystick)
		joystickSource().close(g_joystick);
	g_joystick = nullptr;
}
} // namespace

void EnableAccelerator(bool enable)
{
	if (enable && !accelerationEnabled)
		openJoystick();
	else if (!enable && accelerationEnabled)
		closeJoystick();
	accelerationEnabled = enable;
}

AccelerometerSDL::~AccelerometerSDL()
{
	EnableAccelerator(false);
}

void AccelerometerSDL::update(double)
{
	if (!accelerationEnabled)
		return;
	moved(readAxis(0), -readAxis(1), readAxis(2));
}

void AccelerometerSDL::moved(float x, float y, float z)
{
	AccelerometerBase::moved(-x, -y, -z);
}

JoystickSource AccelerometerSDL::setJoystickSource(const JoystickSource& source)
{
	const JoystickSource previous = joystickSource();
	joystickSource() = source;
	return previous;
}
