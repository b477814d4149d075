// The spin affector: the angle rises from 0 to just under a full turn in the particle's turn time.
#include "CParticleSpinAffector.h"

#include "SAttributeSequence.h"
#include "SParticleEmission.h"

namespace zaz
{
namespace scene
{
// Works out the angle from the particle's age at each call, so it does not depend on how often
// calls come. The variation, drawn in the call at the start time, changes the turn time by a
// percentage. The constructor turns a time of 0 into 1000, while setSpinTime keeps 0, which holds
// the angle at 0.
CParticleSpinAffector::CParticleSpinAffector(u32 spinTime, f32 variation)
    : SpinTime(spinTime ? spinTime : 1000), Variation(variation)
{
}

void CParticleSpinAffector::setSpinTime(f32 spinTime)
{
	// Converting a float beyond the range of u32 is undefined, hence the limit, the largest float
	// below 2^32.
	SpinTime = spinTime > 0.0f ? (spinTime < 4294967040.0f ? u32(spinTime) : 4294967040u) : 0;
}

void CParticleSpinAffector::affect(u32 now, SParticle* particles, u32 count)
{
	if (!Enabled)
		return;
	const f32 spinTime = f32(SpinTime);
	for (u32 i = 0; i < count; ++i)
	{
		SParticle& particle = particles[i];
		if (particle.startTime == now)
			particle.spinVariation = drawVariation(Variation);
		particle.spin = 0.0f;
		const f32 turnTime = spinTime + (-0.01f * particle.spinVariation) * spinTime;
		const s32 period = turnTime < 2147483520.0f ? s32(turnTime) : 2147483520;
		// Also keeps % from dividing by 0. Age 1250 with period 1000 leaves 250, a quarter turn.
		if (period > 0)
			particle.spin = f32(s32(now - particle.startTime) % period) / f32(period) * 6.2831855f;
	}
}

void CParticleSpinAffector::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
	if (!out)
		return;
	out->addFloat("SpinTime", f32(SpinTime));
	out->addFloat("Variation", Variation);
}

s32 CParticleSpinAffector::deserializeAttributes(s32 startIndex, io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
	io::SAttributeSequence at(in, startIndex);
	if (at.next("SpinTime"))
		setSpinTime(in->getAttributeAsFloat(at.Current));
	if (at.next("Variation"))
		Variation = in->getAttributeAsFloat(at.Current);
	return at.Index;
}
} // namespace scene
} // namespace zaz
