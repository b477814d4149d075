// zaz::scene::CParticleSphereEmitter: particles start within a radius of a centre.
#ifndef ZAZ_C_PARTICLE_SPHERE_EMITTER_H
#define ZAZ_C_PARTICLE_SPHERE_EMITTER_H

#include "CParticleEmitterCommon.h"
#include "IParticleSphereEmitter.h"

namespace zaz
{
namespace scene
{
//! The offset (d, d, d) is turned three times, so particles start up to the radius times the square root
//! of 3 from the centre, not evenly spread.
class CParticleSphereEmitter : public CParticleEmitterCommon<IParticleSphereEmitter>
{
public:
	CParticleSphereEmitter(const core::vector3df& center, f32 radius, const core::vector3df& direction,
	                       u32 minParticlesPerSecond, u32 maxParticlesPerSecond, const video::SColor& minStartColor,
	                       const video::SColor& maxStartColor, u32 lifeTimeMin, u32 lifeTimeMax,
	                       s32 maxAngleDegrees);

	s32 emitt(u32 now, u32 timeSinceLastCall, SParticle*& out) override;
	void setCenter(const core::vector3df& center) override { Center = center; }
	void setRadius(f32 radius) override { Radius = radius; }
	const core::vector3df& getCenter() const override { return Center; }
	f32 getRadius() const override { return Radius; }

private:
	core::vector3df Center;
	f32 Radius;
};
} // namespace scene
} // namespace zaz

#endif
