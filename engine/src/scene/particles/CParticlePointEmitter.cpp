// The point emitter: one particle at the origin whenever one is due, and its attributes.
#include "CParticlePointEmitter.h"

namespace zaz
{
namespace scene
{
// Emits at most one particle per call. The particle is a single member handed out by pointer, so
// each emission overwrites the one before and the caller must copy it before calling again.
// Emission holds the settings and the timing, fills in the particle, and reads and writes the
// attributes.
CParticlePointEmitter::CParticlePointEmitter(const core::vector3df& direction, u32 minParticlesPerSecond,
                                             u32 maxParticlesPerSecond, video::SColor minStartColor,
                                             video::SColor maxStartColor, u32 lifeTimeMin, u32 lifeTimeMax,
                                             s32 maxAngleDegrees)
    : CParticleEmitterCommon(direction, minParticlesPerSecond, maxParticlesPerSecond, minStartColor, maxStartColor,
                             lifeTimeMin, lifeTimeMax, maxAngleDegrees),
      Particle()
{
}

s32 CParticlePointEmitter::emitt(u32 now, u32 timeSinceLastCall, SParticle*& out)
{
	if (!Emission.isDue(timeSinceLastCall))
		return 0;
	// Whatever Time held is dropped, not carried over into the wait for the next particle.
	Emission.Time = 0;
	Emission.finishParticle(Particle, now, Emission.Direction);
	out = &Particle;
	return 1;
}

void CParticlePointEmitter::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
	if (out)
		Emission.writeAttributes(out);
}

s32 CParticlePointEmitter::deserializeAttributes(s32, io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
	return in ? Emission.readAttributes(in) : -1;
}
} // namespace scene
} // namespace zaz
