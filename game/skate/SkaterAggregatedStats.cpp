// SkaterAggregatedStats: star sums onto tuning ranges, in the integer arithmetic the tables were tuned with.
#include "skate/SkaterAggregatedStats.h"

#include "skate/SkatePerformanceProfile.h"

#include <algorithm>
#include <string>

namespace
{
const zaz::s32 MAX_STARS = 8;
const zaz::s32 MIN_STARS = 2;
// Six steps separate the lowest and highest sums, so the mappings divide by 6.
const zaz::s32 STEPS = MAX_STARS - MIN_STARS;
const float ONE_SIXTH = 0.16666667f;

// Caps the sum at 8 and then counts from 2, so 5 gives 3, and 8 or 11 gives 6. The cap applies
// only at the top.
zaz::s32 starStep(zaz::s32 sum)
{
	return std::min(sum, MAX_STARS) - MIN_STARS;
}

zaz::s32 numberedConstant(const SkaterAggregatedStats::Constants& constant, const char* prefix, int number)
{
	// Joins prefix and number into one key, such as "Speed1"; the named string keeps the c_str()
	// pointer valid during the lookup.
	const std::string key = prefix + std::to_string(number);
	return constant(key.c_str());
}
} // namespace

// Accumulates raw stars without a cap, so several profiles can be added in any order; starStep
// limits the total later.
void StarSums::Add(const SkatePerformanceProfile& p)
{
	jumpHeight += p.m_jumpHeightStars;
	hangTime += p.m_hangTimeStars;
	maxSpeed += p.m_maxSpeedStars;
	trickSpeed += p.m_trickSpeedStars;
	turnSpeed += p.m_turnSpeedStars;
	railStability += p.m_railStabilityStars;
	lipStability += p.m_lipStabilityStars;
	manualStability += p.m_manualStabilityStars;
}

zaz::s32 SkaterAggregatedStats::MapStars(zaz::s32 sum, zaz::s32 lower, zaz::s32 upper)
{
	// Multiplying before dividing keeps the fraction until the end: for 100 to 200, a sum of 3
	// gives 100 + 100 * 1 / 6 = 116.
	return lower + (upper - lower) * starStep(sum) / STEPS;
}

zaz::s32 SkaterAggregatedStats::MapStability(zaz::s32 sum, zaz::s32 lower, zaz::s32 upper)
{
	// Written for ranges that fall as stars rise: from 100 to 50, a sum of 3 gives 100 - 50 * 1 /
	// 6 = 92.
	return lower - (lower - upper) * starStep(sum) / STEPS;
}

SkaterAggregatedStats SkaterAggregatedStats::Compute(const StarSums& sums, const Constants& constant)
{
	SkaterAggregatedStats s;
	auto range = [&](zaz::s32 sum, const char* lower, const char* upper) {
		return MapStars(sum, constant(lower), constant(upper));
	};
	auto stability = [&](zaz::s32 sum, const char* lower, const char* upper) {
		return MapStability(sum, constant(lower), constant(upper));
	};
	s.m_charJumpHeight = range(sums.jumpHeight, "minJumpHeight", "maxJumpHeight");
	s.m_charVertJumpHeight = range(sums.jumpHeight, "minVertJumpHeight", "maxVertJumpHeight");
	s.m_charAirFocus = range(sums.hangTime, "minHangTime", "maxHangTime");
	s.m_charSpeed = range(sums.maxSpeed, "minSpeedMultiplier", "maxSpeedMultiplier");
	s.m_minTrickSpeed = constant("minTrickSpeed");
	s.m_maxTrickSpeed = constant("maxTrickSpeed");
	s.m_charTrickSpeed = MapStars(sums.trickSpeed, s.m_minTrickSpeed, s.m_maxTrickSpeed);
	s.m_TrickSpeedStars = starStep(sums.trickSpeed);
	s.m_charRailStability = stability(sums.railStability, "minRailStability", "maxRailStability");
	s.m_charLipStability = stability(sums.lipStability, "minLipStability", "maxLipStability");
	s.m_charManualStability = stability(sums.manualStability, "minManualStability", "maxManualStability");

	// The turn speed is formed in single precision.
	s.m_turnStars = static_cast<float>(starStep(sums.turnSpeed)) * ONE_SIXTH;
	const zaz::s32 minTurn = constant("minTurnSpeed");
	const zaz::s32 maxTurn = constant("maxTurnSpeed");
	// The cast drops the fraction: for 100 to 201, a sum of 5 gives 150.5, stored as 150.
	s.m_charTurnSpeed =
		static_cast<zaz::s32>(static_cast<float>(minTurn) + static_cast<float>(maxTurn - minTurn) * s.m_turnStars);

	// Must come last, since the tables scale by m_charSpeed and m_charVertJumpHeight set above.
	s.ComputeSpeedTables(constant);
	return s;
}

void SkaterAggregatedStats::ComputeSpeedTables(const Constants& constant)
{
	for (int k = 0; k < SPEED_CLASSES; ++k)
	{
		// Keys count from 1 while the array counts from 0. m_charSpeed acts as a percentage: 250
		// at 110 gives 275.
		m_speedadj[k] = numberedConstant(constant, "Speed", k + 1) * m_charSpeed / 100;
		// The division is done in integers before the cast, so the float holds a whole number: 33
		// at 110 gives 36, not 36.3.
		m_vertSpeed[k] = static_cast<float>(numberedConstant(constant, "VertSpeed", k + 1) * m_charVertJumpHeight / 100);
	}
	// Fills the slot after the numbered classes, so m_vertSpeed needs SPEED_CLASSES + 1 elements.
	m_vertSpeed[SPEED_CLASSES] = static_cast<float>(constant("VertSpeedNuclear") * m_charVertJumpHeight / 100);
}
