// The ring emitter's start positions; its velocity deviation turns about the centre.
#include "CParticleRingEmitter.h"

#include "osRandomizer.h"

namespace zaz
{
namespace scene
{
// Chooses only the start position, through a lambda that emitFromShape receives together with the
// centre. The radius is moved in or out by a random part of the ring's thickness, and the
// resulting point is turned about Y by a random angle, so each particle starts at the centre's
// height.
CParticleRingEmitter::CParticleRingEmitter(const core::vector3df& center, f32 radius, f32 ringThickness,
                                           const core::vector3df& direction, u32 minParticlesPerSecond,
                                           u32 maxParticlesPerSecond, const video::SColor& minStartColor,
                                           const video::SColor& maxStartColor, u32 lifeTimeMin, u32 lifeTimeMax,
                                           s32 maxAngleDegrees)
    : CParticleEmitterCommon(direction, minParticlesPerSecond, maxParticlesPerSecond, minStartColor, maxStartColor,
                             lifeTimeMin, lifeTimeMax, maxAngleDegrees),
      Center(center), Radius(radius), RingThickness(ringThickness)
{
}

s32 CParticleRingEmitter::emitt(u32 now, u32 timeSinceLastCall, SParticle*& out)
{
	const auto startPosition = [this] {
		// The limit is half the thickness in thousandths: a thickness of 4 gives 2000, which the
		// factor 0.001 turns back into 2.
		f32 d = drawRemainder(os::Randomizer::rand(), RingThickness * 500.0f) * 0.001f;
		if (os::Randomizer::rand() & 1)
			d = -d;
		const f32 distance = Radius + d;
		const f32 degrees = f32(os::Randomizer::rand() % 3600) * 0.1f;
		const core::vector3df turned = turnedByDegrees(core::vector3df(distance, 0, distance), 0, 0, degrees);
		return core::vector3df(Center.X + turned.X, Center.Y, Center.Z + turned.Z);
	};
	return emitFromShape(now, timeSinceLastCall, out, startPosition, Center);
}
} // namespace scene
} // namespace zaz
