// zaz::scene::IParticleCylinderEmitter: an emitter whose particles start in or on a cylinder.
#ifndef ZAZ_I_PARTICLE_CYLINDER_EMITTER_H
#define ZAZ_I_PARTICLE_CYLINDER_EMITTER_H

#include "IParticleEmitter.h"

namespace zaz
{
namespace scene
{
class IParticleCylinderEmitter : public IParticleEmitter
{
public:
	virtual void setCenter(const core::vector3df& center) = 0;
	//! The axis; its length scales the cylinder's length.
	virtual void setNormal(const core::vector3df& normal) = 0;
	virtual void setRadius(f32 radius) = 0;
	virtual void setLength(f32 length) = 0;
	//! Particles start on the mantle only.
	virtual void setOutlineOnly(bool outlineOnly) = 0;
	virtual const core::vector3df& getCenter() const = 0;
	virtual const core::vector3df& getNormal() const = 0;
	virtual f32 getRadius() const = 0;
	virtual f32 getLength() const = 0;
	virtual bool getOutlineOnly() const = 0;
	E_PARTICLE_EMITTER_TYPE getType() const override { return EPET_CYLINDER; }
};
} // namespace scene
} // namespace zaz

#endif
