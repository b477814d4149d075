// zaz::scene::IParticleSphereEmitter: an emitter whose particles start within a radius of a centre.
#ifndef ZAZ_I_PARTICLE_SPHERE_EMITTER_H
#define ZAZ_I_PARTICLE_SPHERE_EMITTER_H

#include "IParticleEmitter.h"

namespace zaz
{
namespace scene
{
class IParticleSphereEmitter : public IParticleEmitter
{
public:
	virtual void setCenter(const core::vector3df& center) = 0;
	virtual void setRadius(f32 radius) = 0;
	virtual const core::vector3df& getCenter() const = 0;
	virtual f32 getRadius() const = 0;
	E_PARTICLE_EMITTER_TYPE getType() const override { return EPET_SPHERE; }
};
} // namespace scene
} // namespace zaz

#endif
