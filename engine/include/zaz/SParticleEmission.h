// zaz::scene::SParticleEmission: the settings every emitter shares and the emission step they share.
#ifndef ZAZ_S_PARTICLE_EMISSION_H
#define ZAZ_S_PARTICLE_EMISSION_H

#include "SParticle.h"

namespace zaz
{
namespace io
{
class IAttributes;
} // namespace io
namespace scene
{
//! The most particles a particle system keeps alive (6 16-bit indices each), and so the most one emission
//! hands out: a node would drop any more at once.
constexpr u32 MAX_LIVE_PARTICLES = 16250;

struct SParticleEmission
{
	core::vector3df Direction;
	u32 MinParticlesPerSecond;
	u32 MaxParticlesPerSecond;
	video::SColor MinStartColor;
	video::SColor MaxStartColor;
	u32 MinLifeTime;
	u32 MaxLifeTime;
	//! Largest deviation of the start velocity in whole degrees, for each of three turns; 0 = none.
	s32 MaxAngleDegrees;
	//! Milliseconds accumulated since the last emission.
	u32 Time = 0;
	//! Milliseconds between two particles at the rate drawn by the last isDue.
	f32 Interval = 0.0f;

	//! Adds the elapsed time, draws the rate and tells whether an emission is due now.
	bool isDue(u32 timeSinceLastCall);
	//! After isDue: the number of particles the accumulated time accounts for (at most twice the largest
	//! rate, and never more than a particle system keeps); the time starts again from 0.
	u32 takeDueAmount();
	//! Fills the rest of a particle whose position is set: times, deviated start velocity (turned about
	//! pivot), colour; size and spin 0.
	void finishParticle(SParticle& particle, u32 now, const core::vector3df& startVector,
	                    const core::vector3df& pivot = core::vector3df(0, 0, 0)) const;

	//! Writes "Direction" to "MaxAngleDegrees".
	void writeAttributes(io::IAttributes* out) const;
	//! Reads them by name, repaired: a zero direction becomes (0, 0.01, 0), 1 <= minimum rate <= maximum
	//! rate <= 200, the longest life at least the shortest. The index of "MaxAngleDegrees", -1 without.
	s32 readAttributes(io::IAttributes* in);
};

//! v turned about pivot by degrees, first about Z, then X, then Y, each in single precision with the sine
//! and cosine taken in double.
core::vector3df turnedByDegrees(const core::vector3df& v, f64 aboutZ, f64 aboutX, f64 aboutY,
                                const core::vector3df& pivot = core::vector3df(0, 0, 0));
//! The floating remainder of a draw by range; 0 for a range of 0, which has no remainder.
f32 drawRemainder(s32 draw, f32 range);
//! A particle's share of a variation given in percent, drawn once at its emission: (draw mod m) / 100 for
//! m the whole hundredths of the variation; 0 without variation or with less than one hundredth.
f32 drawVariation(f32 percent);
} // namespace scene
} // namespace zaz

#endif
