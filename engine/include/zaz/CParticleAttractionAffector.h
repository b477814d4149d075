// zaz::scene::CParticleAttractionAffector: moves particles towards a point or away from it at a speed.
#ifndef ZAZ_C_PARTICLE_ATTRACTION_AFFECTOR_H
#define ZAZ_C_PARTICLE_ATTRACTION_AFFECTOR_H

#include "IParticleAttractionAffector.h"

namespace zaz
{
namespace scene
{
//! The first call only starts its clock; it measures time between calls, from whichever node. It writes
//! and reads no attributes, so a scene file does not restore it.
class CParticleAttractionAffector : public IParticleAttractionAffector
{
public:
	CParticleAttractionAffector(const core::vector3df& point = core::vector3df(0, 0, 0), f32 speed = 1.0f,
	                            bool attract = true, bool affectX = true, bool affectY = true, bool affectZ = true);

	void affect(u32 now, SParticle* particles, u32 count) override;
	void setPoint(const core::vector3df& point) override { Point = point; }
	void setAttract(bool attract) override { Attract = attract; }
	void setAffectX(bool affect) override { AffectX = affect; }
	void setAffectY(bool affect) override { AffectY = affect; }
	void setAffectZ(bool affect) override { AffectZ = affect; }
	const core::vector3df& getPoint() const override { return Point; }
	bool getAttract() const override { return Attract; }
	bool getAffectX() const override { return AffectX; }
	bool getAffectY() const override { return AffectY; }
	bool getAffectZ() const override { return AffectZ; }
	void setSpeed(f32 speed) override { Speed = speed; }
	f32 getSpeed() const override { return Speed; }


private:
	core::vector3df Point;
	f32 Speed;
	bool AffectX;
	bool AffectY;
	bool AffectZ;
	bool Attract;
	u32 LastTime = 0;
};
} // namespace scene
} // namespace zaz

#endif
