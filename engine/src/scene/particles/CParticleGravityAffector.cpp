// The gravity affector: a particle's velocity moves linearly from its start velocity to gravity.
#include "CParticleGravityAffector.h"

#include "SAttributeSequence.h"
#include "zazMath.h"

namespace zaz
{
namespace scene
{
CParticleGravityAffector::CParticleGravityAffector(const core::vector3df& gravity, u32 timeForceLost)
    : TimeForceLost(f32(timeForceLost)), Gravity(gravity)
{
}

void CParticleGravityAffector::affect(u32 now, SParticle* particles, u32 count)
{
	if (!Enabled)
		return;
	for (u32 i = 0; i < count; ++i)
	{
		SParticle& particle = particles[i];
		const f32 age = f32(now - particle.startTime);
		// Without a time the force is lost at once: 0 / 0 at emission would give no number at all.
		const f32 lost = TimeForceLost != 0.0f ? age / TimeForceLost : (age > 0.0f ? 1.0f : 0.0f);
		const f32 kept = 1.0f - core::clamp(lost, 0.0f, 1.0f);
		particle.vector = particle.startVector * kept + Gravity * (1.0f - kept);
	}
}

void CParticleGravityAffector::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
	if (!out)
		return;
	out->addVector3d("Gravity", Gravity);
	out->addFloat("TimeForceLost", TimeForceLost);
}

s32 CParticleGravityAffector::deserializeAttributes(s32 startIndex, io::IAttributes* in,
                                                    io::SAttributeReadWriteOptions*)
{
	io::SAttributeSequence at(in, startIndex);
	if (at.next("Gravity"))
		Gravity = in->getAttributeAsVector3d(at.Current);
	if (at.next("TimeForceLost"))
		TimeForceLost = in->getAttributeAsFloat(at.Current);
	return at.Index;
}
} // namespace scene
} // namespace zaz
