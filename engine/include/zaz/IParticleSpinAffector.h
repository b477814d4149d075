// zaz::scene::IParticleSpinAffector: turns particle quads about their normal, one turn in a spin time.
#ifndef ZAZ_I_PARTICLE_SPIN_AFFECTOR_H
#define ZAZ_I_PARTICLE_SPIN_AFFECTOR_H

#include "IParticleAffector.h"

namespace zaz
{
namespace scene
{
class IParticleSpinAffector : public IParticleAffector
{
public:
	//! Milliseconds for one turn, stored as a whole number.
	virtual void setSpinTime(f32 spinTime) = 0;
	//! Largest per-particle shortening of the turn time, in percent.
	virtual void setVariation(f32 variation) = 0;
	virtual f32 getSpinTime() const = 0;
	virtual f32 getVariation() const = 0;
	E_PARTICLE_AFFECTOR_TYPE getType() const override { return EPAT_SPIN; }
};
} // namespace scene
} // namespace zaz

#endif
