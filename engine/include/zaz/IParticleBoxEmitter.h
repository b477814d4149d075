// zaz::scene::IParticleBoxEmitter: an emitter whose particles start anywhere in an axis-aligned box.
#ifndef ZAZ_I_PARTICLE_BOX_EMITTER_H
#define ZAZ_I_PARTICLE_BOX_EMITTER_H

#include "IParticleEmitter.h"
#include "aabbox3d.h"

namespace zaz
{
namespace scene
{
class IParticleBoxEmitter : public IParticleEmitter
{
public:
	virtual void setBox(const core::aabbox3df& box) = 0;
	virtual const core::aabbox3df& getBox() const = 0;
	E_PARTICLE_EMITTER_TYPE getType() const override { return EPET_BOX; }
};
} // namespace scene
} // namespace zaz

#endif
