// zaz::scene::CParticleSpinAffector: turns each particle's quad once in a spin time, again and again.
#ifndef ZAZ_C_PARTICLE_SPIN_AFFECTOR_H
#define ZAZ_C_PARTICLE_SPIN_AFFECTOR_H

#include "IParticleSpinAffector.h"

namespace zaz
{
namespace scene
{
//! While a node has a spin affector, enabled or not, it turns every quad by the particle's spin.
class CParticleSpinAffector : public IParticleSpinAffector
{
public:
	//! A spin time of 0 is taken as 1000 milliseconds.
	CParticleSpinAffector(u32 spinTime = 1000, f32 variation = 0.0f);

	void affect(u32 now, SParticle* particles, u32 count) override;
	//! Stored as whole milliseconds; a negative time becomes 0.
	void setSpinTime(f32 spinTime) override;
	void setVariation(f32 variation) override { Variation = variation; }
	f32 getSpinTime() const override { return f32(SpinTime); }
	f32 getVariation() const override { return Variation; }

	//! "SpinTime", "Variation".
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	using IParticleAffector::deserializeAttributes;
	s32 deserializeAttributes(s32 startIndex, io::IAttributes* in,
	                          io::SAttributeReadWriteOptions* options = nullptr) override;

private:
	u32 SpinTime;
	f32 Variation;
};
} // namespace scene
} // namespace zaz

#endif
