// zaz::scene::IParticleGravityAffector: bends particle velocities towards a gravity vector.
#ifndef ZAZ_I_PARTICLE_GRAVITY_AFFECTOR_H
#define ZAZ_I_PARTICLE_GRAVITY_AFFECTOR_H

#include "IParticleAffector.h"

namespace zaz
{
namespace scene
{
class IParticleGravityAffector : public IParticleAffector
{
public:
	//! Milliseconds after emission at which the velocity has become the gravity vector.
	virtual void setTimeForceLost(f32 timeForceLost) = 0;
	//! The final velocity in units per millisecond.
	virtual void setGravity(const core::vector3df& gravity) = 0;
	virtual f32 getTimeForceLost() const = 0;
	virtual const core::vector3df& getGravity() const = 0;
	E_PARTICLE_AFFECTOR_TYPE getType() const override { return EPAT_GRAVITY; }
};
} // namespace scene
} // namespace zaz

#endif
