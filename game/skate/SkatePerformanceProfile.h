// SkatePerformanceProfile: the eight star ratings of one row of a performance table, behind a record header (in memory only).
#ifndef GAME_SKATE_SKATE_PERFORMANCE_PROFILE_H
#define GAME_SKATE_SKATE_PERFORMANCE_PROFILE_H

#include "skate/StorageData.h"

class SkatePerformanceProfile : public StorageData
{
public:
	static const char SKATE_PERFORMANCE_PROFILE_VERSION[];
	static constexpr zaz::u32 SKATE_PERFORMANCE_PROFILE_SIZE = 52;

	zaz::s32 m_jumpHeightStars;
	zaz::s32 m_hangTimeStars;
	zaz::s32 m_maxSpeedStars;
	zaz::s32 m_trickSpeedStars;
	zaz::s32 m_turnSpeedStars;
	zaz::s32 m_railStabilityStars;
	zaz::s32 m_lipStabilityStars;
	zaz::s32 m_manualStabilityStars;

protected:
	//! Reads the performance table `tableFile` anew and takes the ratings of row `id`; they stay 0
	//! when the table has no such row (or cannot be read). The header gets `version` and size 52.
	SkatePerformanceProfile(const char* tableFile, int id, const char* version);
};

#endif
