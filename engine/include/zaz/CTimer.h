// The device's timer object: a view of the one process-wide engine clock.
#ifndef ZAZ_C_TIMER_H
#define ZAZ_C_TIMER_H

#include "ITimer.h"

namespace zaz
{
//! Has no state of its own: every CTimer shows os::Timer.
class CTimer : public ITimer
{
public:
	u32 getRealTime() const override;
	u32 getTime() const override;
	void setTime(u32 time) override;
	void stop() override;
	void start() override;
	void setSpeed(f32 speed = 1.0f) override;
	f32 getSpeed() const override;
	bool isStopped() const override;
	void tick() override;
};
} // namespace zaz

#endif
