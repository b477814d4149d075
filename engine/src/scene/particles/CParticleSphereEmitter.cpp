// The sphere emitter's start positions.
#include "CParticleSphereEmitter.h"

#include "osRandomizer.h"

namespace zaz
{
namespace scene
{
// Chooses only the start position, through a lambda given to emitFromShape. A point with three
// equal coordinates of random size is turned by a random whole number of degrees about Z, X and Y,
// then moved to the centre.
CParticleSphereEmitter::CParticleSphereEmitter(const core::vector3df& center, f32 radius,
                                               const core::vector3df& direction, u32 minParticlesPerSecond,
                                               u32 maxParticlesPerSecond, const video::SColor& minStartColor,
                                               const video::SColor& maxStartColor, u32 lifeTimeMin,
                                               u32 lifeTimeMax, s32 maxAngleDegrees)
    : CParticleEmitterCommon(direction, minParticlesPerSecond, maxParticlesPerSecond, minStartColor, maxStartColor,
                             lifeTimeMin, lifeTimeMax, maxAngleDegrees),
      Center(center), Radius(radius)
{
}

s32 CParticleSphereEmitter::emitt(u32 now, u32 timeSinceLastCall, SParticle*& out)
{
	return emitFromShape(now, timeSinceLastCall, out, [this] {
		// The draw is made in thousandths for a finer spread: a radius of 2 gives a limit of 2000,
		// which the factor 0.001 turns back into 2.
		const f32 d = drawRemainder(os::Randomizer::rand(), Radius * 1000.0f) * 0.001f;
		const s32 aboutZ = os::Randomizer::rand() % 360;
		const s32 aboutX = os::Randomizer::rand() % 360;
		const s32 aboutY = os::Randomizer::rand() % 360;
		return Center + turnedByDegrees(core::vector3df(d, d, d), aboutZ, aboutX, aboutY);
	});
}
} // namespace scene
} // namespace zaz
