// The cylinder emitter's start positions.
#include "CParticleCylinderEmitter.h"

#include "osRandomizer.h"

namespace zaz
{
namespace scene
{
CParticleCylinderEmitter::CParticleCylinderEmitter(const core::vector3df& center, f32 radius,
                                                   const core::vector3df& normal, f32 length, bool outlineOnly,
                                                   const core::vector3df& direction, u32 minParticlesPerSecond,
                                                   u32 maxParticlesPerSecond, const video::SColor& minStartColor,
                                                   const video::SColor& maxStartColor, u32 lifeTimeMin,
                                                   u32 lifeTimeMax, s32 maxAngleDegrees)
    : CParticleEmitterCommon(direction, minParticlesPerSecond, maxParticlesPerSecond, minStartColor, maxStartColor,
                             lifeTimeMin, lifeTimeMax, maxAngleDegrees),
      Center(center), Normal(normal), Radius(radius), Length(length), OutlineOnly(outlineOnly)
{
}

s32 CParticleCylinderEmitter::emitt(u32 now, u32 timeSinceLastCall, SParticle*& out)
{
	return emitFromShape(now, timeSinceLastCall, out, [this] {
		// The radius is scaled by 1000 for the draw and back afterwards, so the integer random
		// number counts thousandths: a radius of 2 gives a limit of 2000, and a result of 1500
		// means 1.5. With OutlineOnly no random number is drawn here, which shifts the sequence
		// for the draws below.
		const f32 d = OutlineOnly ? Radius : drawRemainder(os::Randomizer::rand(), Radius * 1000.0f) * 0.001f;
		const s32 angle = os::Randomizer::rand() % 360;
		const f32 l = drawRemainder(os::Randomizer::rand(), Length * 1000.0f) * 0.001f;
		const core::vector3df turned = turnedByDegrees(core::vector3df(d, 0, d), 0, 0, angle);
		// Only X and Z of the turned offset are used, so the ring stays level whatever Normal is;
		// Normal just shifts it by l. Normal is used at its given length, so one of length 2
		// doubles the reach.
		return core::vector3df(Center.X + turned.X + l * Normal.X, Center.Y + l * Normal.Y,
		                       Center.Z + turned.Z + l * Normal.Z);
	});
}
} // namespace scene
} // namespace zaz
