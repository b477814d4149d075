// SkaterAggregatedStats: the skater's statistics from the star ratings of the character and its board's
// deck, truck and wheels, each sum mapped onto a range of "Player" tuning constants; and the speed tables.
#ifndef GAME_SKATE_SKATER_AGGREGATED_STATS_H
#define GAME_SKATE_SKATER_AGGREGATED_STATS_H

#include "zazTypes.h"

#include <functional>

class SkatePerformanceProfile;

//! The eight ratings summed over the four records.
struct StarSums
{
	zaz::s32 jumpHeight = 0, hangTime = 0, maxSpeed = 0, trickSpeed = 0, turnSpeed = 0;
	zaz::s32 railStability = 0, lipStability = 0, manualStability = 0;

	void Add(const SkatePerformanceProfile& profile);
};

struct SkaterAggregatedStats
{
	static constexpr int SPEED_CLASSES = 5;
	using Constants = std::function<zaz::s32(const char* key)>;

	zaz::s32 m_charJumpHeight = 0;
	zaz::s32 m_charVertJumpHeight = 0;
	zaz::s32 m_charAirFocus = 0; // hang time in ms
	zaz::s32 m_charSpeed = 0;    // percent of the speed tables
	zaz::s32 m_charTrickSpeed = 0;
	zaz::s32 m_charRailStability = 0;
	zaz::s32 m_charLipStability = 0;
	zaz::s32 m_charManualStability = 0;
	zaz::s32 m_charTurnSpeed = 0;

	float m_turnStars = 0.0f; // position of the turn sum in its range, 0 to 1
	zaz::s32 m_minTrickSpeed = 0, m_maxTrickSpeed = 0;
	zaz::s32 m_TrickSpeedStars = 0; // the trick-speed step, 0 to 6

	zaz::s32 m_speedadj[SPEED_CLASSES] = {};
	float m_vertSpeed[SPEED_CLASSES + 1] = {}; // the last entry: the "nuclear" take-off

	//! The statistics of `sums` with the constants of the group "Player".
	static SkaterAggregatedStats Compute(const StarSums& sums, const Constants& constant);
	//! lower + (upper - lower) x (min(sum, 8) - 2) / 6 in integers; no lower clamp.
	static zaz::s32 MapStars(zaz::s32 sum, zaz::s32 lower, zaz::s32 upper);
	//! The same range for the stabilities, formed from the lower end downwards.
	static zaz::s32 MapStability(zaz::s32 sum, zaz::s32 lower, zaz::s32 upper);
	//! The speed tables from the character's speed and vert jump percentages.
	void ComputeSpeedTables(const Constants& constant);
};

#endif
