// zaz::scene::CParticleRingEmitter: particles start on a flat ring of some thickness about a centre.
#ifndef ZAZ_C_PARTICLE_RING_EMITTER_H
#define ZAZ_C_PARTICLE_RING_EMITTER_H

#include "CParticleEmitterCommon.h"
#include "IParticleRingEmitter.h"

namespace zaz
{
namespace scene
{
//! The start velocity's deviation turns about the centre, as if the direction were a point.
class CParticleRingEmitter : public CParticleEmitterCommon<IParticleRingEmitter>
{
public:
	CParticleRingEmitter(const core::vector3df& center, f32 radius, f32 ringThickness,
	                     const core::vector3df& direction, u32 minParticlesPerSecond, u32 maxParticlesPerSecond,
	                     const video::SColor& minStartColor, const video::SColor& maxStartColor, u32 lifeTimeMin,
	                     u32 lifeTimeMax, s32 maxAngleDegrees);

	s32 emitt(u32 now, u32 timeSinceLastCall, SParticle*& out) override;
	void setCenter(const core::vector3df& center) override { Center = center; }
	void setRadius(f32 radius) override { Radius = radius; }
	void setRingThickness(f32 ringThickness) override { RingThickness = ringThickness; }
	const core::vector3df& getCenter() const override { return Center; }
	f32 getRadius() const override { return Radius; }
	f32 getRingThickness() const override { return RingThickness; }

private:
	core::vector3df Center;
	f32 Radius;
	f32 RingThickness;
};
} // namespace scene
} // namespace zaz

#endif
