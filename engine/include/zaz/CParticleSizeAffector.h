// zaz::scene::CParticleSizeAffector: gives each particle a size that grows in, holds and shrinks out.
#ifndef ZAZ_C_PARTICLE_SIZE_AFFECTOR_H
#define ZAZ_C_PARTICLE_SIZE_AFFECTOR_H

#include "IParticleSizeAffector.h"

namespace zaz
{
namespace scene
{
//! While a node has a size affector, enabled or not, it draws every quad size x size.
class CParticleSizeAffector : public IParticleSizeAffector
{
public:
	CParticleSizeAffector(f32 targetSize = 1.0f, f32 variation = 0.0f, u32 growTime = 1000, u32 fadeTime = 0);

	void affect(u32 now, SParticle* particles, u32 count) override;
	void setTargetSize(f32 targetSize) override { TargetSize = targetSize; }
	void setVariation(f32 variation) override { Variation = variation; }
	void setGrowForTime(f32 growForTime) override { GrowForTime = growForTime; }
	void setFadeForTime(f32 fadeForTime) override { FadeForTime = fadeForTime; }
	f32 getTargetSize() const override { return TargetSize; }
	f32 getVariation() const override { return Variation; }
	f32 getGrowForTime() const override { return GrowForTime; }
	f32 getFadeForTime() const override { return FadeForTime; }

	//! "TargetSize", "Variation", "GrowForTime", "FadeForTime".
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	using IParticleAffector::deserializeAttributes;
	s32 deserializeAttributes(s32 startIndex, io::IAttributes* in,
	                          io::SAttributeReadWriteOptions* options = nullptr) override;

private:
	f32 TargetSize;
	f32 Variation;
	f32 GrowForTime;
	f32 FadeForTime;
};
} // namespace scene
} // namespace zaz

#endif
