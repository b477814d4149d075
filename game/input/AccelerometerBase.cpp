// The accelerometer's sample store and its acceleration event.
#include "input/AccelerometerBase.h"

#include "events/EventManager.h"
#include "events/GameEvents.h"

void AccelerometerBase::moved(float x, float y, float z)
{
	m_x = x;
	m_y = y;
	m_z = z;
	m_bus.raise(EvAcceleration(m_x, m_y, m_z));
}
