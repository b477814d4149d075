// The particle affectors: attraction, fade-out, gravity, rotation, size and spin on hand-worked particles,
// their first calls, disabled state, variations, and attributes read in order from a flat list.
#include "CAttributes.h"
#include "CParticleAttractionAffector.h"
#include "CParticleFadeOutAffector.h"
#include "CParticleGravityAffector.h"
#include "CParticleRotationAffector.h"
#include "CParticleSizeAffector.h"
#include "CParticleSpinAffector.h"
#include "osRandomizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>

namespace zaz
{
namespace test
{
namespace
{
using scene::SParticle;

// The default life of 0 to 100000 ms covers the clock values the tests here use. A test passes its
// own start or end when the age or the time left decides the result.
SParticle particleAt(const core::vector3df& pos, u32 startTime = 0, u32 endTime = 100000)
{
	SParticle p{};
	p.pos = pos;
	p.startTime = startTime;
	p.endTime = endTime;
	return p;
}

// Compares axis by axis, so a failure tells which coordinate is off. The tolerance holds for one
// axis, not for the distance between the points.
void expectNear(const core::vector3df& actual, const core::vector3df& expected, f32 tolerance = 1e-4f)
{
	EXPECT_NEAR(actual.X, expected.X, tolerance);
	EXPECT_NEAR(actual.Y, expected.Y, tolerance);
	EXPECT_NEAR(actual.Z, expected.Z, tolerance);
}

TEST(ParticleAffectors, AttractionMovesAlongTheChosenAxesBySpeedTimesSecondsAfterItsFirstCall)
{
	// Both signs run through the same steps, so repelling must be the exact mirror of attracting.
	for (bool attract : {true, false})
	{
		scene::CParticleAttractionAffector affector({0, 10, 0}, 5, attract, false, true, false);
		SParticle p = particleAt({0, 0, 0});
		affector.affect(1000, &p, 1);
		EXPECT_EQ(p.pos, core::vector3df(0, 0, 0)) << "the first call only starts the clock";
		// 400 ms after the first call, at speed 5 along the unit direction (0, 1, 0), make 2
		// units.
		affector.affect(1400, &p, 1);
		expectNear(p.pos, {0, attract ? 2.0f : -2.0f, 0});
		// Off the Y axis the direction has parts on X and Z too. The step on Y must still be its
		// share of the full three-axis direction, 5 * 0.2 * 10 / 11.18 = 0.894, so the axis
		// switches may not shorten the vector before it is normalised.
		p.pos.set(3, 0, 4);
		affector.affect(1600, &p, 1);
		// Towards (0, 10, 0) from (3, 0, 4): direction (-3, 10, -4) / sqrt(125), only Y applied.
		EXPECT_FLOAT_EQ(p.pos.X, 3);
		EXPECT_NEAR(p.pos.Y, (attract ? 1 : -1) * 5 * 0.2 * 10 / std::sqrt(125.0), 1e-5);
		EXPECT_FLOAT_EQ(p.pos.Z, 4);
	}
	scene::CParticleAttractionAffector affector({1, 1, 1}, 5, true, true, true, true);
	SParticle at = particleAt({1, 1, 1});
	affector.affect(10, &at, 1);
	// A full second at speed 5 would carry the particle 5 units if a direction of length zero were
	// given a length. The comparison is exact.
	affector.affect(1010, &at, 1);
	EXPECT_EQ(at.pos, core::vector3df(1, 1, 1)) << "a particle on the point stays";
}

TEST(ParticleAffectors, FadeOutBlendsFromTheStartColourInTheLastMilliseconds)
{
	// The blend goes from startColor to the target by the time left: 500 of 1000 ms give 255 * 0.5
	// = 127.5, cut to 127, and 250 ms give 63.75, cut to 63. With 1000 ms or more left, the colour
	// stays as it was.
	struct SCase
	{
		u32 left;
		u32 red;
	} cases[] = {{500, 127}, {1000, 77}, {1500, 77}, {0, 0}, {250, 63}};
	scene::CParticleFadeOutAffector affector(video::SColor(255, 0, 0, 0), 1000);
	for (const SCase& c : cases)
	{
		SParticle p = particleAt({0, 0, 0}, 0, 5000 + c.left);
		p.startColor = video::SColor(255, 255, 0, 0);
		// The current red of 77 differs from the start red of 255, so an untouched colour can be
		// told from one recomputed at full strength.
		p.color = video::SColor(255, 77, 0, 0);
		affector.affect(5000, &p, 1);
		EXPECT_EQ(p.color.getRed(), c.red) << c.left << " ms left";
	}
	// A fade-out time of 0 is raised to 1, which keeps the divisor of the blend from being zero.
	scene::CParticleFadeOutAffector instant(video::SColor(0, 0, 0, 0), 0);
	EXPECT_EQ(instant.getFadeOutTime(), 1.0f);
}

TEST(ParticleAffectors, GravityBlendsTheStartVelocityIntoGravityOverItsTime)
{
	const core::vector3df start(4, 0, 0), gravity(0, -2, 0);
	// At age 250 of 1000 the result is (3, 0, 0) + (0, -0.5, 0) = (3, -0.5, 0). Beyond the time it
	// stays at gravity and does not run on past it. With a time of 0 the switch comes between age
	// 0 and age 1.
	struct SCase
	{
		u32 timeForceLost, age;
		core::vector3df expected;
	} cases[] = {
	    {1000, 0, start},
	    {1000, 250, start * 0.75f + gravity * 0.25f},
	    {1000, 1000, gravity},
	    {1000, 5000, gravity},
	    {0, 0, start},
	    {0, 1, gravity},
	};
	for (const SCase& c : cases)
	{
		scene::CParticleGravityAffector affector(gravity, c.timeForceLost);
		// The start time of 700 makes the clock differ from the age, so a blend by the clock alone
		// would fail.
		SParticle p = particleAt({0, 0, 0}, 700);
		p.startVector = start;
		affector.affect(700 + c.age, &p, 1);
		expectNear(p.vector, c.expected);
		EXPECT_TRUE(std::isfinite(p.vector.X)) << "time " << c.timeForceLost << " age " << c.age;
	}
}

TEST(ParticleAffectors, RotationTurnsPositionsAboutThePivotBySpeedTimesSeconds)
{
	// Speeds are degrees per second about each axis, and the clock runs for one second, so each
	// case is a quarter turn. About Y, +X goes to +Z. In the last case the offset from the pivot,
	// (1, 0, 0), becomes (0, 1, 0), which ends at (5, 6, 0).
	struct SCase
	{
		core::vector3df speed, pivot, start, end;
	} cases[] = {
	    {{0, 0, 90}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
	    {{0, 90, 0}, {0, 0, 0}, {1, 0, 0}, {0, 0, 1}},
	    {{90, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, 1}},
	    {{0, 0, 90}, {5, 5, 0}, {6, 5, 0}, {5, 6, 0}},
	};
	for (const SCase& c : cases)
	{
		scene::CParticleRotationAffector affector(c.speed, c.pivot);
		SParticle p = particleAt(c.start);
		affector.affect(500, &p, 1);
		EXPECT_EQ(p.pos, c.start) << "the first call only starts the clock";
		// Ten steps of 100 ms turn 9 degrees each. The result must add up over the calls, with the
		// rounding of ten turns inside the tolerance.
		for (u32 t = 600; t <= 1500; t += 100)
			affector.affect(t, &p, 1);
		expectNear(p.pos, c.end);
	}
}

TEST(ParticleAffectors, SizeGrowsHoldsAndShrinks)
{
	scene::CParticleSizeAffector affector(10, 0, 100, 100);
	// The particle lives from 1000 to 10000. At 1050 it is 50 of 100 ms into growing, so 10 * 0.5
	// = 5, and at 9980 it has 20 of 100 ms left, so 10 * 0.2 = 2.
	struct SCase
	{
		u32 now;
		f32 size;
	} cases[] = {{1050, 5}, {5000, 10}, {9980, 2}, {1000, 0}};
	for (const SCase& c : cases)
	{
		SParticle p = particleAt({0, 0, 0}, 1000, 10000);
		affector.affect(c.now, &p, 1);
		EXPECT_FLOAT_EQ(p.size, c.size) << "at " << c.now;
	}
}

TEST(ParticleAffectorsVariation, DrawnOnceAtEmissionInHundredthsBelowTheVariation)
{
	// Starting from the reset seed makes the 400 draws the same in each run.
	os::Randomizer::reset();
	scene::CParticleSizeAffector affector(10, 20, 0, 0);
	std::set<int> seen;
	for (int i = 0; i < 400; ++i)
	{
		SParticle p = particleAt({0, 0, 0}, 3000, 9000);
		affector.affect(3000, &p, 1);
		ASSERT_GE(p.sizeVariation, 0.0f);
		ASSERT_LT(p.sizeVariation, 20.0f);
		// The variation is a percentage taken off the target size: 19.99 gives 10 - 1.999 = 8.001,
		// which is why the size stays above 8.
		EXPECT_FLOAT_EQ(p.size, 10 - 10 * p.sizeVariation * 0.01f);
		ASSERT_GT(p.size, 8.0f);
		// Rounding brings back the whole hundredth that was drawn, since a float such as 0.07 is
		// not exact.
		seen.insert(int(std::lround(p.sizeVariation * 100)));
		const f32 variation = p.sizeVariation;
		affector.affect(3500, &p, 1);
		EXPECT_EQ(p.sizeVariation, variation) << "drawn only in the step of the emission";
	}
	// 400 even draws from 2000 possible hundredths give about 362 different values, so 300 leaves
	// room for chance.
	EXPECT_GT(seen.size(), 300u) << "variations spread over the hundredths";

	// Below one hundredth there is nothing to draw from: no variation, no division by zero.
	for (f32 tiny : {0.005f, 0.0099f})
	{
		scene::CParticleSizeAffector size(10, tiny, 0, 0);
		scene::CParticleSpinAffector spin(1000, tiny);
		SParticle p = particleAt({0, 0, 0}, 3000, 9000);
		size.affect(3000, &p, 1);
		spin.affect(3000, &p, 1);
		EXPECT_EQ(p.sizeVariation, 0.0f);
		EXPECT_EQ(p.spinVariation, 0.0f);
		EXPECT_EQ(p.size, 10.0f);
	}
}

TEST(ParticleAffectors, SpinRisesToAFullTurnInTheSpinTimeAndStartsAgain)
{
	scene::CParticleSpinAffector affector(1000, 0);
	// The angle is 2 pi times the age within the turn over 1000 ms: 250 gives pi / 2, 1000 wraps
	// to 0, and 1500 counts as 500 and gives pi.
	struct SCase
	{
		u32 age;
		f32 spin;
	} cases[] = {{250, 1.5707964f}, {1000, 0}, {1500, 3.1415927f}, {0, 0}};
	for (const SCase& c : cases)
	{
		SParticle p = particleAt({0, 0, 0}, 2000);
		affector.affect(2000 + c.age, &p, 1);
		EXPECT_NEAR(p.spin, c.spin, 1e-5) << c.age;
	}
	// The constructor replaces a spin time of 0 by 1000, while reading attributes can leave it at
	// 0.
	EXPECT_EQ(scene::CParticleSpinAffector(0, 0).getSpinTime(), 1000.0f);
}

TEST(ParticleAffectors, DisabledAffectorsLeaveParticlesButKeepTheirClock)
{
	scene::CParticleAttractionAffector attraction({0, 10, 0}, 5, true, true, true, true);
	scene::CParticleFadeOutAffector fade(video::SColor(0, 0, 0, 0), 1000);
	scene::CParticleGravityAffector gravity({0, -1, 0}, 0);
	scene::CParticleRotationAffector rotation({0, 0, 90}, {0, 0, 0});
	scene::CParticleSizeAffector size(10, 0, 0, 0);
	scene::CParticleSpinAffector spin(1000, 0);
	scene::IParticleAffector* all[] = {&attraction, &fade, &gravity, &rotation, &size, &spin};
	// At clock 1000 this particle has 100 ms left and an age of 1000, so fade, gravity and size
	// would each change it if they ran while disabled.
	SParticle p = particleAt({1, 0, 0}, 0, 1100);
	p.color = p.startColor = video::SColor(255, 255, 255, 255);
	const SParticle before = p;
	// The clocks of attraction and rotation start with their first call, which changes nothing.
	attraction.affect(100, &p, 1);
	rotation.affect(100, &p, 1);
	for (scene::IParticleAffector* affector : all)
	{
		affector->setEnabled(false);
		affector->affect(1000, &p, 1);
		affector->affect(1000, &p, 0);
	}
	EXPECT_EQ(std::memcmp(&p, &before, sizeof(p)), 0);
	attraction.setEnabled(true);
	// 200 ms at speed 5 are 1 unit. Had the clock stood still while disabled, the step would be
	// 1100 ms and 5.5 units.
	attraction.affect(1200, &p, 1);
	EXPECT_NEAR(p.pos.getDistanceFrom({1, 0, 0}), 1.0, 1e-4) << "200 ms since the disabled call, not 1100";
}

TEST(ParticleAffectors, AttributesAreReadInOrderFromTheStartIndexUntilANameDoesNotFit)
{
	// The list ends up as Unrelated at 0, the four size settings at 1 to 4, SpinTime at 5 and
	// Variation at 6.
	io::CAttributes* list = new io::CAttributes();
	list->addString("Unrelated", "x");
	scene::CParticleSizeAffector(3, 4, 50, 60).serializeAttributes(list);
	list->addFloat("SpinTime", -5);
	list->addFloat("Variation", 7);

	scene::CParticleSizeAffector size;
	EXPECT_EQ(size.deserializeAttributes(0, list), 0) << "another name at the start index reads nothing";
	EXPECT_EQ(size.getTargetSize(), 1.0f);
	// The result is the index after the last attribute read, 1 + 4 = 5, which is where the next
	// affector starts reading.
	EXPECT_EQ(size.deserializeAttributes(1, list), 5);
	EXPECT_EQ(size.getTargetSize(), 3.0f);
	EXPECT_EQ(size.getFadeForTime(), 60.0f);

	scene::CParticleSpinAffector spin;
	EXPECT_EQ(spin.deserializeAttributes(5, list), 7);
	EXPECT_EQ(spin.getSpinTime(), 0.0f) << "a negative spin time is 0";
	SParticle p = particleAt({0, 0, 0}, 10);
	// At age 490 a spin time of 0 must leave the spin at 0 and not divide by it.
	spin.affect(500, &p, 1);
	EXPECT_EQ(p.spin, 0.0f);

	scene::CParticleFadeOutAffector fade;
	list->setAttribute(s32(2), 9.0f);
	EXPECT_EQ(fade.deserializeAttributes(2, list), 2) << "TargetSize is not TargetColor";
	list->drop();
}

TEST(ParticleAffectors, AttractionAndRotationKeepNoSettingsInAttributes)
{
	io::CAttributes* list = new io::CAttributes();
	scene::CParticleAttractionAffector({1, 2, 3}, 4, false, true, false, true).serializeAttributes(list);
	scene::CParticleRotationAffector({10, 20, 30}, {-1, -2, -3}).serializeAttributes(list);
	EXPECT_EQ(list->getAttributeCount(), 0u);
	// Even attributes named after the settings are ignored, and the result is 0 from start index 1
	// as well as from 0.
	list->addVector3d("Point", {7, 8, 9});
	list->addVector3d("Speed", {7, 8, 9});
	scene::CParticleAttractionAffector attraction({1, 1, 1});
	scene::CParticleRotationAffector rotation({2, 2, 2});
	EXPECT_EQ(attraction.deserializeAttributes(0, list), 0);
	EXPECT_EQ(rotation.deserializeAttributes(1, list), 0);
	EXPECT_EQ(attraction.getPoint(), core::vector3df(1, 1, 1));
	EXPECT_EQ(rotation.getSpeed(), core::vector3df(2, 2, 2));
	list->drop();
}
} // namespace
} // namespace test
} // namespace zaz
