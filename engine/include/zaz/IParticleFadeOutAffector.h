// zaz::scene::IParticleFadeOutAffector: fades particle colours to a target colour before they end.
#ifndef ZAZ_I_PARTICLE_FADE_OUT_AFFECTOR_H
#define ZAZ_I_PARTICLE_FADE_OUT_AFFECTOR_H

#include "IParticleAffector.h"

namespace zaz
{
namespace scene
{
class IParticleFadeOutAffector : public IParticleAffector
{
public:
	virtual void setTargetColor(const video::SColor& targetColor) = 0;
	//! Milliseconds before the end of life at which fading starts.
	virtual void setFadeOutTime(f32 fadeOutTime) = 0;
	virtual const video::SColor& getTargetColor() const = 0;
	virtual f32 getFadeOutTime() const = 0;
	E_PARTICLE_AFFECTOR_TYPE getType() const override { return EPAT_FADE_OUT; }
};
} // namespace scene
} // namespace zaz

#endif
