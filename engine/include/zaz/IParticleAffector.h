// zaz::scene::IParticleAffector: changes live particles in place each step; the affector kinds and their names.
#ifndef ZAZ_I_PARTICLE_AFFECTOR_H
#define ZAZ_I_PARTICLE_AFFECTOR_H

#include "IAttributeExchangingObject.h"
#include "SParticle.h"

namespace zaz
{
namespace scene
{
enum E_PARTICLE_AFFECTOR_TYPE
{
	EPAT_NONE = 0,
	EPAT_ATTRACT,
	EPAT_FADE_OUT,
	EPAT_GRAVITY,
	EPAT_ROTATE,
	EPAT_SIZE,
	EPAT_SPIN,
	EPAT_COUNT
};

//! The names scene files store the affector kinds under, in kind order, ended by null.
extern const c8* const ParticleAffectorTypeNames[];

class IParticleAffector : public virtual io::IAttributeExchangingObject
{
public:
	using io::IAttributeExchangingObject::deserializeAttributes;

	//! Changes count particles from the first, at timer time now (milliseconds).
	virtual void affect(u32 now, SParticle* particles, u32 count) = 0;
	//! A disabled affector leaves every particle as it is.
	virtual void setEnabled(bool enabled) { Enabled = enabled; }
	virtual bool getEnabled() const { return Enabled; }
	//! Reads the affector's own attributes from the flat list from startIndex on, in its order; the index
	//! after the last one consumed (0 here).
	virtual s32 deserializeAttributes(s32 /*startIndex*/, io::IAttributes* /*in*/,
	                                  io::SAttributeReadWriteOptions* /*options*/ = nullptr)
	{
		return 0;
	}
	virtual E_PARTICLE_AFFECTOR_TYPE getType() const = 0;

protected:
	bool Enabled = true;
};
} // namespace scene
} // namespace zaz

#endif
