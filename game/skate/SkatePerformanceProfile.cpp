// SkatePerformanceProfile: the eight star ratings of one row of a performance table, behind a record header (in memory only).
#include "skate/SkatePerformanceProfile.h"

#include "skate/SkatePerformanceProfileDescriptorArray.h"

// Builds a performance profile by loading a whole table file into a local array, copying eight
// ratings out of one row and stamping the record header with the caller's version.
const char SkatePerformanceProfile::SKATE_PERFORMANCE_PROFILE_VERSION[] = "0.0.1";

SkatePerformanceProfile::SkatePerformanceProfile(const char* tableFile, int id, const char* version)
	: m_jumpHeightStars(0)
	, m_hangTimeStars(0)
	, m_maxSpeedStars(0)
	, m_trickSpeedStars(0)
	, m_turnSpeedStars(0)
	, m_railStabilityStars(0)
	, m_lipStabilityStars(0)
	, m_manualStabilityStars(0)
{
	SetHeader(SKATE_PERFORMANCE_PROFILE_VERSION, SKATE_PERFORMANCE_PROFILE_SIZE);
	// The table lives only as long as this constructor and row points into it, so the ratings are
	// copied out; id -1 gets null and leaves the zeros.
	const SkatePerformanceProfileDescriptorArray table(tableFile);
	if (const SkatePerformanceProfileDescriptor* row = table.Get(id))
	{
		m_jumpHeightStars = row->jumpHeightStars;
		m_hangTimeStars = row->hangTimeStars;
		m_maxSpeedStars = row->maxSpeedStars;
		m_trickSpeedStars = row->trickSpeedStars;
		m_turnSpeedStars = row->turnSpeedStars;
		m_railStabilityStars = row->railStabilityStars;
		m_lipStabilityStars = row->lipStabilityStars;
		m_manualStabilityStars = row->manualStabilityStars;
	}
	SetHeader(version, SKATE_PERFORMANCE_PROFILE_SIZE);
}
