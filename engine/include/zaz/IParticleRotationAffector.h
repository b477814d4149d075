// zaz::scene::IParticleRotationAffector: turns particle positions about a pivot.
#ifndef ZAZ_I_PARTICLE_ROTATION_AFFECTOR_H
#define ZAZ_I_PARTICLE_ROTATION_AFFECTOR_H

#include "IParticleAffector.h"

namespace zaz
{
namespace scene
{
class IParticleRotationAffector : public IParticleAffector
{
public:
	virtual void setPivotPoint(const core::vector3df& point) = 0;
	//! Degrees per second about the X, Y and Z axes.
	virtual void setSpeed(const core::vector3df& speed) = 0;
	virtual const core::vector3df& getPivotPoint() const = 0;
	virtual const core::vector3df& getSpeed() const = 0;
	E_PARTICLE_AFFECTOR_TYPE getType() const override { return EPAT_ROTATE; }
};
} // namespace scene
} // namespace zaz

#endif
