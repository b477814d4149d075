// zaz::scene::IParticleSizeAffector: gives particles a size that grows after emission and shrinks before the end.
#ifndef ZAZ_I_PARTICLE_SIZE_AFFECTOR_H
#define ZAZ_I_PARTICLE_SIZE_AFFECTOR_H

#include "IParticleAffector.h"

namespace zaz
{
namespace scene
{
class IParticleSizeAffector : public IParticleAffector
{
public:
	virtual void setTargetSize(f32 targetSize) = 0;
	//! Largest per-particle reduction of the size, in percent.
	virtual void setVariation(f32 variation) = 0;
	//! Milliseconds to grow to full size after emission; 0: no growing.
	virtual void setGrowForTime(f32 growForTime) = 0;
	//! Milliseconds to shrink before the end of life; 0: no shrinking.
	virtual void setFadeForTime(f32 fadeForTime) = 0;
	virtual f32 getTargetSize() const = 0;
	virtual f32 getVariation() const = 0;
	virtual f32 getGrowForTime() const = 0;
	virtual f32 getFadeForTime() const = 0;
	E_PARTICLE_AFFECTOR_TYPE getType() const override { return EPAT_SIZE; }
};
} // namespace scene
} // namespace zaz

#endif
