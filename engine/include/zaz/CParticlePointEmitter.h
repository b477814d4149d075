// zaz::scene::CParticlePointEmitter: one particle at the origin per emission, left to the node to place.
#ifndef ZAZ_C_PARTICLE_POINT_EMITTER_H
#define ZAZ_C_PARTICLE_POINT_EMITTER_H

#include "CParticleEmitterCommon.h"
#include "IParticleEmitter.h"

namespace zaz
{
namespace scene
{
class CParticlePointEmitter : public CParticleEmitterCommon<IParticleEmitter>
{
public:
	CParticlePointEmitter(const core::vector3df& direction = core::vector3df(0.0f, 0.03f, 0.0f),
	                      u32 minParticlesPerSecond = 5, u32 maxParticlesPerSecond = 10,
	                      video::SColor minStartColor = video::SColor(255, 0, 0, 0),
	                      video::SColor maxStartColor = video::SColor(255, 255, 255, 255), u32 lifeTimeMin = 2000,
	                      u32 lifeTimeMax = 4000, s32 maxAngleDegrees = 0);

	//! One particle whenever one is due, whatever the time elapsed.
	s32 emitt(u32 now, u32 timeSinceLastCall, SParticle*& out) override;
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	using IParticleEmitter::deserializeAttributes;
	s32 deserializeAttributes(s32 startIndex, io::IAttributes* in,
	                          io::SAttributeReadWriteOptions* options = nullptr) override;

private:
	SParticle Particle;
};
} // namespace scene
} // namespace zaz

#endif
