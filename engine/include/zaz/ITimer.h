// Interface of the engine clock: real time, and the virtual time that can be stopped, set and sped up.
#ifndef ZAZ_I_TIMER_H
#define ZAZ_I_TIMER_H

#include "IReferenceCounted.h"

namespace zaz
{
class ITimer : public virtual IReferenceCounted
{
public:
	virtual ~ITimer() = default;

	//! Milliseconds of the monotonic real clock; wraps in 32 bits, so compare by unsigned difference.
	virtual u32 getRealTime() const = 0;
	//! Virtual milliseconds as of the last tick.
	virtual u32 getTime() const = 0;
	virtual void setTime(u32 time) = 0;
	//! Stops the virtual clock; stops nest, each needs its start.
	virtual void stop() = 0;
	virtual void start() = 0;
	//! Virtual milliseconds per real millisecond; negative speeds become 0.
	virtual void setSpeed(f32 speed = 1.0f) = 0;
	virtual f32 getSpeed() const = 0;
	virtual bool isStopped() const = 0;
	//! Samples the real clock; the device calls it once at the start of every frame.
	virtual void tick() = 0;
};
} // namespace zaz

#endif
