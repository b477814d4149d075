// zaz::scene::CParticleFadeOutAffector: blends particle colours from their start colour to a target colour.
#ifndef ZAZ_C_PARTICLE_FADE_OUT_AFFECTOR_H
#define ZAZ_C_PARTICLE_FADE_OUT_AFFECTOR_H

#include "IParticleFadeOutAffector.h"

namespace zaz
{
namespace scene
{
class CParticleFadeOutAffector : public IParticleFadeOutAffector
{
public:
	//! A fade-out time of 0 is taken as 1 millisecond.
	CParticleFadeOutAffector(const video::SColor& targetColor = video::SColor(0, 0, 0, 0), u32 fadeOutTime = 1000);

	void affect(u32 now, SParticle* particles, u32 count) override;
	void setTargetColor(const video::SColor& targetColor) override { TargetColor = targetColor; }
	void setFadeOutTime(f32 fadeOutTime) override { FadeOutTime = fadeOutTime; }
	const video::SColor& getTargetColor() const override { return TargetColor; }
	f32 getFadeOutTime() const override { return FadeOutTime; }

	//! "TargetColor", "FadeOutTime".
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	using IParticleAffector::deserializeAttributes;
	s32 deserializeAttributes(s32 startIndex, io::IAttributes* in,
	                          io::SAttributeReadWriteOptions* options = nullptr) override;

private:
	video::SColor TargetColor;
	f32 FadeOutTime;
};
} // namespace scene
} // namespace zaz

#endif
