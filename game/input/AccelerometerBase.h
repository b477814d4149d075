// AccelerometerBase: keeps the latest accelerometer sample and raises it as an acceleration event.
#ifndef GAME_INPUT_ACCELEROMETER_BASE_H
#define GAME_INPUT_ACCELEROMETER_BASE_H

#include "core/IUpdatable.h"

class EventManager;

class AccelerometerBase : public IUpdatable
{
public:
	//! Samples are raised on `bus`, which must outlive the accelerometer.
	explicit AccelerometerBase(EventManager& bus) : m_bus(bus) {}

	//! The platform part samples the sensor here.
	void update(double) override {}

	//! Stores the sample and raises an EvAcceleration with it at once.
	virtual void moved(float x, float y, float z);

	// The latest sample, in units of the sensor's full scale (about -1 to 1); 0 before the first.
	float getX() const { return m_x; }
	float getY() const { return m_y; }
	float getZ() const { return m_z; }

protected:
	float m_x = 0.f;
	float m_y = 0.f;
	float m_z = 0.f;

private:
	EventManager& m_bus;
};

#endif
