// zaz::scene::CParticleCylinderEmitter: particles start in a cylinder about an axis, or on its mantle.
#ifndef ZAZ_C_PARTICLE_CYLINDER_EMITTER_H
#define ZAZ_C_PARTICLE_CYLINDER_EMITTER_H

#include "CParticleEmitterCommon.h"
#include "IParticleCylinderEmitter.h"

namespace zaz
{
namespace scene
{
//! The circle lies parallel to X and Z and its offset (d, 0, d) is turned about Y, so particles start at
//! d times the square root of 2 from the axis; the normal only moves them along it.
class CParticleCylinderEmitter : public CParticleEmitterCommon<IParticleCylinderEmitter>
{
public:
	CParticleCylinderEmitter(const core::vector3df& center, f32 radius, const core::vector3df& normal, f32 length,
	                         bool outlineOnly, const core::vector3df& direction, u32 minParticlesPerSecond,
	                         u32 maxParticlesPerSecond, const video::SColor& minStartColor,
	                         const video::SColor& maxStartColor, u32 lifeTimeMin, u32 lifeTimeMax,
	                         s32 maxAngleDegrees);

	s32 emitt(u32 now, u32 timeSinceLastCall, SParticle*& out) override;
	void setCenter(const core::vector3df& center) override { Center = center; }
	void setNormal(const core::vector3df& normal) override { Normal = normal; }
	void setRadius(f32 radius) override { Radius = radius; }
	void setLength(f32 length) override { Length = length; }
	void setOutlineOnly(bool outlineOnly) override { OutlineOnly = outlineOnly; }
	const core::vector3df& getCenter() const override { return Center; }
	const core::vector3df& getNormal() const override { return Normal; }
	f32 getRadius() const override { return Radius; }
	f32 getLength() const override { return Length; }
	bool getOutlineOnly() const override { return OutlineOnly; }

private:
	core::vector3df Center;
	core::vector3df Normal;
	f32 Radius;
	f32 Length;
	bool OutlineOnly;
};
} // namespace scene
} // namespace zaz

#endif
