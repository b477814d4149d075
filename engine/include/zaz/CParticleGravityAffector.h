// zaz::scene::CParticleGravityAffector: bends particle velocities from their start velocity to gravity.
#ifndef ZAZ_C_PARTICLE_GRAVITY_AFFECTOR_H
#define ZAZ_C_PARTICLE_GRAVITY_AFFECTOR_H

#include "IParticleGravityAffector.h"

namespace zaz
{
namespace scene
{
class CParticleGravityAffector : public IParticleGravityAffector
{
public:
	//! With a time of 0 a particle keeps its start velocity in its first millisecond, then has gravity.
	CParticleGravityAffector(const core::vector3df& gravity = core::vector3df(0.0f, -0.03f, 0.0f),
	                         u32 timeForceLost = 1000);

	void affect(u32 now, SParticle* particles, u32 count) override;
	void setTimeForceLost(f32 timeForceLost) override { TimeForceLost = timeForceLost; }
	void setGravity(const core::vector3df& gravity) override { Gravity = gravity; }
	f32 getTimeForceLost() const override { return TimeForceLost; }
	const core::vector3df& getGravity() const override { return Gravity; }

	//! "Gravity", "TimeForceLost".
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	using IParticleAffector::deserializeAttributes;
	s32 deserializeAttributes(s32 startIndex, io::IAttributes* in,
	                          io::SAttributeReadWriteOptions* options = nullptr) override;

private:
	f32 TimeForceLost;
	core::vector3df Gravity;
};
} // namespace scene
} // namespace zaz

#endif
