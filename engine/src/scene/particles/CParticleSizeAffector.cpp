// The size affector: full size less the particle's variation, grown in after emission, shrunk before the end.
#include "CParticleSizeAffector.h"

#include "SAttributeSequence.h"
#include "SParticleEmission.h"

namespace zaz
{
namespace scene
{
// Works out the size anew at each call from the particle's age and the time it has left, so
// nothing adds up between calls. Only the variation lasts: it is drawn in the call whose time
// equals the start time and then kept in the particle.
CParticleSizeAffector::CParticleSizeAffector(f32 targetSize, f32 variation, u32 growTime, u32 fadeTime)
    : TargetSize(targetSize), Variation(variation), GrowForTime(f32(growTime)), FadeForTime(f32(fadeTime))
{
}

void CParticleSizeAffector::affect(u32 now, SParticle* particles, u32 count)
{
	if (!Enabled)
		return;
	for (u32 i = 0; i < count; ++i)
	{
		SParticle& particle = particles[i];
		if (particle.startTime == now)
			particle.sizeVariation = drawVariation(Variation);
		// A variation of 25 on a target size of 8 gives 8 - 2 = 6.
		const f32 full = TargetSize + TargetSize * particle.sizeVariation * -0.01f;
		particle.size = full;
		const f32 age = f32(now - particle.startTime);
		if (GrowForTime > 0.0f && GrowForTime > age)
			particle.size = age / GrowForTime * full;
		const f32 left = f32(particle.endTime - now);
		// Tested after the growth, so the shrinking size wins where both apply. With a fade time
		// of 500 and 100 left, the size is a fifth of full.
		if (FadeForTime > 0.0f && FadeForTime > left)
			particle.size = left / FadeForTime * full;
	}
}

void CParticleSizeAffector::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
	if (!out)
		return;
	out->addFloat("TargetSize", TargetSize);
	out->addFloat("Variation", Variation);
	out->addFloat("GrowForTime", GrowForTime);
	out->addFloat("FadeForTime", FadeForTime);
}

s32 CParticleSizeAffector::deserializeAttributes(s32 startIndex, io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
	io::SAttributeSequence at(in, startIndex);
	f32* const fields[] = {&TargetSize, &Variation, &GrowForTime, &FadeForTime};
	const c8* const names[] = {"TargetSize", "Variation", "GrowForTime", "FadeForTime"};
	for (u32 i = 0; i < 4; ++i)
		if (at.next(names[i]))
			*fields[i] = in->getAttributeAsFloat(at.Current);
	return at.Index;
}
} // namespace scene
} // namespace zaz
