// The attraction affector: particles move towards the point (or away) by speed times the seconds elapsed.
#include "CParticleAttractionAffector.h"

namespace zaz
{
namespace scene
{
CParticleAttractionAffector::CParticleAttractionAffector(const core::vector3df& point, f32 speed, bool attract,
                                                         bool affectX, bool affectY, bool affectZ)
    : Point(point), Speed(speed), AffectX(affectX), AffectY(affectY), AffectZ(affectZ), Attract(attract)
{
}

void CParticleAttractionAffector::affect(u32 now, SParticle* particles, u32 count)
{
	if (LastTime == 0)
	{
		LastTime = now;
		return;
	}
	const f32 seconds = f32(now - LastTime) * 0.001f;
	LastTime = now;
	if (!Enabled)
		return;
	for (u32 i = 0; i < count; ++i)
	{
		core::vector3df& pos = particles[i].pos;
		core::vector3df step = Point - pos;
		if (step.getLengthSQ() != 0.0f)
			step.normalize();
		step *= seconds * Speed;
		if (!Attract)
			step = -step;
		if (AffectX)
			pos.X += step.X;
		if (AffectY)
			pos.Y += step.Y;
		if (AffectZ)
			pos.Z += step.Z;
	}
}
} // namespace scene
} // namespace zaz
