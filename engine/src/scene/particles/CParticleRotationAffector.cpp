// The rotation affector: positions turn about the pivot, about X, then Y, then Z.
#include "CParticleRotationAffector.h"

#include "zazMath.h"

#include <cmath>

namespace zaz
{
namespace scene
{
namespace
{
//! Turns the offsets (a, b) by degreesPerSecond over seconds: a' = c a - s b, b' = s a + c b.
void turn(f32& a, f32& b, f32 degreesPerSecond, f32 seconds)
{
	const f64 radians = f64(seconds * degreesPerSecond) * core::DEGTORAD64;
	const f32 s = f32(std::sin(radians));
	const f32 c = f32(std::cos(radians));
	const f32 a0 = a;
	a = c * a0 - s * b;
	b = s * a0 + c * b;
}
} // namespace

CParticleRotationAffector::CParticleRotationAffector(const core::vector3df& speed, const core::vector3df& pivotPoint)
    : PivotPoint(pivotPoint), Speed(speed)
{
}

void CParticleRotationAffector::affect(u32 now, SParticle* particles, u32 count)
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
		core::vector3df offset = particles[i].pos - PivotPoint;
		if (Speed.X != 0.0f)
			turn(offset.Y, offset.Z, Speed.X, seconds);
		if (Speed.Y != 0.0f)
			turn(offset.X, offset.Z, Speed.Y, seconds);
		if (Speed.Z != 0.0f)
			turn(offset.X, offset.Y, Speed.Z, seconds);
		particles[i].pos = PivotPoint + offset;
	}
}
} // namespace scene
} // namespace zaz
