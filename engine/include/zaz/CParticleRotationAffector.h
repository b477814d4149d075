// zaz::scene::CParticleRotationAffector: turns particle positions about a pivot at degrees per second.
#ifndef ZAZ_C_PARTICLE_ROTATION_AFFECTOR_H
#define ZAZ_C_PARTICLE_ROTATION_AFFECTOR_H

#include "IParticleRotationAffector.h"

namespace zaz
{
namespace scene
{
//! The first call only starts its clock; velocities are not turned. It writes and reads no attributes,
//! so a scene file does not restore it.
class CParticleRotationAffector : public IParticleRotationAffector
{
public:
	CParticleRotationAffector(const core::vector3df& speed = core::vector3df(5.0f, 5.0f, 5.0f),
	                          const core::vector3df& pivotPoint = core::vector3df(0, 0, 0));

	void affect(u32 now, SParticle* particles, u32 count) override;
	void setPivotPoint(const core::vector3df& point) override { PivotPoint = point; }
	void setSpeed(const core::vector3df& speed) override { Speed = speed; }
	const core::vector3df& getPivotPoint() const override { return PivotPoint; }
	const core::vector3df& getSpeed() const override { return Speed; }


private:
	core::vector3df PivotPoint;
	core::vector3df Speed;
	u32 LastTime = 0;
};
} // namespace scene
} // namespace zaz

#endif
