// The fade-out affector: in the last FadeOutTime milliseconds a particle's colour goes to the target.
#include "CParticleFadeOutAffector.h"

#include "SAttributeSequence.h"
#include "zazMath.h"

namespace zaz
{
namespace scene
{
// A time of 0 becomes 1 millisecond, which keeps the division in affect defined.
CParticleFadeOutAffector::CParticleFadeOutAffector(const video::SColor& targetColor, u32 fadeOutTime)
    : TargetColor(targetColor), FadeOutTime(fadeOutTime ? f32(fadeOutTime) : 1.0f)
{
}

void CParticleFadeOutAffector::affect(u32 now, SParticle* particles, u32 count)
{
	if (!Enabled)
		return;
	for (u32 i = 0; i < count; ++i)
	{
		SParticle& particle = particles[i];
		// Unsigned: a particle past its end has a huge time left and is not touched.
		const f32 left = f32(particle.endTime - now);
		// The time left is never negative, so a FadeOutTime of 0 read from attributes skips every
		// particle here, before the division.
		if (!(left < FadeOutTime))
			continue;
		// With a FadeOutTime of 1000 and 250 left, faded is 0.75, and a channel going from 200 to
		// 0 becomes 50.
		const f32 faded = 1.0f - core::clamp(left / FadeOutTime, 0.0f, 1.0f);
		// Blends from the start colour, not the current one, so the result depends on the time
		// alone and not on how often affect runs. The conversion to f32 comes before the
		// subtraction, which would wrap in u32 when the target is darker.
		const auto channel = [faded](u32 start, u32 target) {
			return u32(core::clamp(f32(start) + faded * (f32(target) - f32(start)), 0.0f, 255.0f));
		};
		const video::SColor& s = particle.startColor;
		particle.color.set(channel(s.getAlpha(), TargetColor.getAlpha()), channel(s.getRed(), TargetColor.getRed()),
		                   channel(s.getGreen(), TargetColor.getGreen()), channel(s.getBlue(), TargetColor.getBlue()));
	}
}

void CParticleFadeOutAffector::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
	if (!out)
		return;
	out->addColor("TargetColor", TargetColor);
	out->addFloat("FadeOutTime", FadeOutTime);
}

// Looks for the attributes in the order serializeAttributes writes them, so the two must change
// together. The index reached is returned.
s32 CParticleFadeOutAffector::deserializeAttributes(s32 startIndex, io::IAttributes* in,
                                                    io::SAttributeReadWriteOptions*)
{
	io::SAttributeSequence at(in, startIndex);
	if (at.next("TargetColor"))
		TargetColor = in->getAttributeAsColor(at.Current);
	if (at.next("FadeOutTime"))
		FadeOutTime = in->getAttributeAsFloat(at.Current);
	return at.Index;
}
} // namespace scene
} // namespace zaz
