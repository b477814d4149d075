// The emission step every emitter shares: rate and interval, count, end time, colour and velocity deviation.
#include "SParticleEmission.h"

#include "IAttributes.h"
#include "osRandomizer.h"
#include "zazMath.h"

#include <cmath>

namespace zaz
{
namespace scene
{
namespace
{
struct STurn
{
	f32 s, c;
	explicit STurn(f64 degrees)
	{
		const f64 radians = degrees * core::DEGTORAD64;
		s = f32(std::sin(radians));
		c = f32(std::cos(radians));
	}
};

//! A whole-degree angle from -limit to limit - 1 (for a positive limit), from one draw.
s64 deviationAngle(s32 limit)
{
	// Intended: crash: twice a limit beyond 2^30 overflows 32 bits, and twice -2^31 wraps to 0, a division by zero.
	return s64(os::Randomizer::rand()) % (2 * s64(limit)) - limit;
}
} // namespace

core::vector3df turnedByDegrees(const core::vector3df& v, f64 aboutZ, f64 aboutX, f64 aboutY,
                                const core::vector3df& pivot)
{
	// One turn at a time, each on the offsets from the pivot of the two coordinates it changes.
	const STurn z(aboutZ), x(aboutX), y(aboutY);
	core::vector3df r = v;
	f32 a = r.X - pivot.X, b = r.Y - pivot.Y;
	r.X = a * z.c - b * z.s + pivot.X;
	r.Y = a * z.s + b * z.c + pivot.Y;
	a = r.Y - pivot.Y;
	b = r.Z - pivot.Z;
	r.Y = a * x.c - b * x.s + pivot.Y;
	r.Z = a * x.s + b * x.c + pivot.Z;
	a = r.X - pivot.X;
	b = r.Z - pivot.Z;
	r.X = a * y.c - b * y.s + pivot.X;
	r.Z = a * y.s + b * y.c + pivot.Z;
	return r;
}

f32 drawRemainder(s32 draw, f32 range)
{
	return range != 0.0f ? std::fmod(f32(draw), range) : 0.0f;
}

f32 drawVariation(f32 percent)
{
	if (!(percent > 0.0f))
		return 0.0f;
	const f32 hundredths = percent * 100.0f;
	const s32 modulus = hundredths < 2147483520.0f ? s32(hundredths) : 2147483520;
	// Below one hundredth there is nothing to draw from (and nothing to divide by).
	return modulus > 0 ? f32(os::Randomizer::rand() % modulus) * 0.01f : 0.0f;
}

bool SParticleEmission::isDue(u32 timeSinceLastCall)
{
	Time += timeSinceLastCall;
	f32 rate = f32(MinParticlesPerSecond);
	if (MaxParticlesPerSecond != MinParticlesPerSecond)
		rate += f32(u32(os::Randomizer::rand()) % (MaxParticlesPerSecond - MinParticlesPerSecond));
	// A rate of 0 gives an infinite interval: nothing is ever due.
	Interval = 1000.0f / rate;
	return Interval < f32(Time);
}

u32 SParticleEmission::takeDueAmount()
{
	const f32 amount = f32(Time) / Interval + 0.5f;
	Time = 0;
	u64 limit = 2 * u64(MaxParticlesPerSecond);
	// Intended: unsafe input: no emission holds more than a node keeps, so a huge rate cannot allocate billions of particles.
	if (limit > MAX_LIVE_PARTICLES)
		limit = MAX_LIVE_PARTICLES;
	return amount >= f32(limit) ? u32(limit) : u32(amount);
}

void SParticleEmission::finishParticle(SParticle& particle, u32 now, const core::vector3df& startVector,
                                       const core::vector3df& pivot) const
{
	particle.startTime = now;
	particle.vector = startVector;
	if (MaxAngleDegrees != 0)
	{
		const s64 aboutZ = deviationAngle(MaxAngleDegrees);
		const s64 aboutX = deviationAngle(MaxAngleDegrees);
		const s64 aboutY = deviationAngle(MaxAngleDegrees);
		particle.vector = turnedByDegrees(startVector, f64(aboutZ), f64(aboutX), f64(aboutY), pivot);
	}
	particle.endTime = now + MaxLifeTime;
	if (MaxLifeTime != MinLifeTime)
		particle.endTime = now + MinLifeTime + u32(os::Randomizer::rand()) % (MaxLifeTime - MinLifeTime);

	const f32 t = f32(os::Randomizer::rand() % 100) * 0.01f;
	const f32 u = 1.0f - core::clamp(t, 0.0f, 1.0f);
	const auto channel = [u](u32 low, u32 high) {
		return u32(core::clamp(f32(low) + u * (f32(high) - f32(low)), 0.0f, 255.0f));
	};
	particle.color.set(channel(MinStartColor.getAlpha(), MaxStartColor.getAlpha()),
	                   channel(MinStartColor.getRed(), MaxStartColor.getRed()),
	                   channel(MinStartColor.getGreen(), MaxStartColor.getGreen()),
	                   channel(MinStartColor.getBlue(), MaxStartColor.getBlue()));
	particle.startColor = particle.color;
	particle.startVector = particle.vector;
	particle.size = 0.0f;
	particle.sizeVariation = 0.0f;
	particle.spin = 0.0f;
	particle.spinVariation = 0.0f;
}
void SParticleEmission::writeAttributes(io::IAttributes* out) const
{
	out->addVector3d("Direction", Direction);
	out->addInt("MinParticlesPerSecond", s32(MinParticlesPerSecond));
	out->addInt("MaxParticlesPerSecond", s32(MaxParticlesPerSecond));
	out->addColor("MinStartColor", MinStartColor);
	out->addColor("MaxStartColor", MaxStartColor);
	out->addInt("MinLifeTime", s32(MinLifeTime));
	out->addInt("MaxLifeTime", s32(MaxLifeTime));
	out->addInt("MaxAngleDegrees", MaxAngleDegrees);
}

s32 SParticleEmission::readAttributes(io::IAttributes* in)
{
	Direction = in->getAttributeAsVector3d("Direction");
	if (Direction.getLength() == 0.0f)
		Direction.set(0, 0.01f, 0);
	MinParticlesPerSecond = u32(in->getAttributeAsInt("MinParticlesPerSecond"));
	MaxParticlesPerSecond = u32(in->getAttributeAsInt("MaxParticlesPerSecond"));
	MinParticlesPerSecond = core::max_(1u, MinParticlesPerSecond);
	MaxParticlesPerSecond = core::clamp(MaxParticlesPerSecond, 1u, 200u);
	MinParticlesPerSecond = core::min_(MinParticlesPerSecond, MaxParticlesPerSecond);
	MinStartColor = in->getAttributeAsColor("MinStartColor");
	MaxStartColor = in->getAttributeAsColor("MaxStartColor");
	MinLifeTime = u32(in->getAttributeAsInt("MinLifeTime"));
	MaxLifeTime = core::max_(u32(in->getAttributeAsInt("MaxLifeTime")), MinLifeTime);
	MaxAngleDegrees = in->getAttributeAsInt("MaxAngleDegrees");
	return in->findAttribute("MaxAngleDegrees");
}
} // namespace scene
} // namespace zaz
