// The box emitter: start positions anywhere in the box, and its attributes.
#include "CParticleBoxEmitter.h"

#include "IAttributes.h"
#include "osRandomizer.h"

namespace zaz
{
namespace scene
{
CParticleBoxEmitter::CParticleBoxEmitter(const core::aabbox3df& box, const core::vector3df& direction,
                                         u32 minParticlesPerSecond, u32 maxParticlesPerSecond,
                                         video::SColor minStartColor, video::SColor maxStartColor, u32 lifeTimeMin,
                                         u32 lifeTimeMax, s32 maxAngleDegrees)
    : CParticleEmitterCommon(direction, minParticlesPerSecond, maxParticlesPerSecond, minStartColor, maxStartColor,
                             lifeTimeMin, lifeTimeMax, maxAngleDegrees),
      Box(box)
{
}

// The box only supplies the start position; emitFromShape does the rest. The lambda holds extent
// by reference, so it may be used only during this call.
s32 CParticleBoxEmitter::emitt(u32 now, u32 timeSinceLastCall, SParticle*& out)
{
	const core::vector3df extent = Box.MaxEdge - Box.MinEdge;
	return emitFromShape(now, timeSinceLastCall, out, [this, &extent] {
		// Separate statements fix the order of the draws as X, Y, Z; inside the constructor call
		// the compiler could choose any order.
		const s32 r1 = os::Randomizer::rand();
		const s32 r2 = os::Randomizer::rand();
		const s32 r3 = os::Randomizer::rand();
		return core::vector3df(Box.MinEdge.X + drawRemainder(r1, extent.X), Box.MinEdge.Y + drawRemainder(r2, extent.Y),
		                       Box.MinEdge.Z + drawRemainder(r3, extent.Z));
	});
}

void CParticleBoxEmitter::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
	if (!out)
		return;
	// Only half the size is stored, not the place: a box from (0, 0, 0) to (10, 20, 10) is written
	// as (5, 10, 5) and read back as (-5, -10, -5) to (5, 10, 5).
	out->addVector3d("Box", (Box.MaxEdge - Box.MinEdge) * 0.5f);
	Emission.writeAttributes(out);
}

s32 CParticleBoxEmitter::deserializeAttributes(s32, io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
	if (!in)
		return -1;
	const core::vector3df half = in->getAttributeAsVector3d("Box");
	// Gives each side a positive half size, so a stored (5, 0, -2) becomes (5, 1, 1).
	const auto side = [](f32 v) { return v > 0.0f ? v : 1.0f; };
	const core::vector3df h(side(half.X), side(half.Y), side(half.Z));
	Box = core::aabbox3df(-h.X, -h.Y, -h.Z, h.X, h.Y, h.Z);
	return Emission.readAttributes(in);
}
} // namespace scene
} // namespace zaz
