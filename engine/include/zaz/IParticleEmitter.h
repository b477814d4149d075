// zaz::scene::IParticleEmitter: makes the particles due in an elapsed time; the emitter kinds and their names.
#ifndef ZAZ_I_PARTICLE_EMITTER_H
#define ZAZ_I_PARTICLE_EMITTER_H

#include "IAttributeExchangingObject.h"
#include "SParticle.h"

namespace zaz
{
namespace scene
{
enum E_PARTICLE_EMITTER_TYPE
{
	EPET_POINT = 0,
	EPET_ANIMATED_MESH,
	EPET_BOX,
	EPET_CYLINDER,
	EPET_MESH,
	EPET_RING,
	EPET_SPHERE,
	EPET_COUNT
};

//! The names scene files store the emitter kinds under, in kind order, ended by null.
extern const c8* const ParticleEmitterTypeNames[];

class IParticleEmitter : public virtual io::IAttributeExchangingObject
{
public:
	using io::IAttributeExchangingObject::deserializeAttributes;

	//! Makes the particles due after timeSinceLastCall more milliseconds at timer time now; points out at
	//! them (the emitter keeps them until its next call) and returns their number, 0 when none are due.
	virtual s32 emitt(u32 now, u32 timeSinceLastCall, SParticle*& out) = 0;

	//! Start velocity in units per millisecond, before the random deviation.
	virtual void setDirection(const core::vector3df& direction) = 0;
	virtual void setMinParticlesPerSecond(u32 count) = 0;
	virtual void setMaxParticlesPerSecond(u32 count) = 0;
	virtual void setMinStartColor(const video::SColor& color) = 0;
	virtual void setMaxStartColor(const video::SColor& color) = 0;
	virtual const core::vector3df& getDirection() const = 0;
	virtual u32 getMinParticlesPerSecond() const = 0;
	virtual u32 getMaxParticlesPerSecond() const = 0;
	virtual const video::SColor& getMinStartColor() const = 0;
	virtual const video::SColor& getMaxStartColor() const = 0;

	//! Reads the emitter's own attributes from the flat list; the index of the last one it owns (0 here).
	virtual s32 deserializeAttributes(s32 /*startIndex*/, io::IAttributes* /*in*/,
	                                  io::SAttributeReadWriteOptions* /*options*/ = nullptr)
	{
		return 0;
	}
	virtual E_PARTICLE_EMITTER_TYPE getType() const { return EPET_POINT; }
};
} // namespace scene
} // namespace zaz

#endif
