// SkaterProfile: the star ratings of a character, from row `id` of "./SkaterPerformanceProfile.gmap".
#ifndef GAME_SKATE_SKATER_PROFILE_H
#define GAME_SKATE_SKATER_PROFILE_H

#include "skate/SkatePerformanceProfile.h"

class SkaterProfile : public SkatePerformanceProfile
{
public:
	static const char SKATER_PROFILE_VERSION[];
	static const char* const PERFORMANCE_FILE; // "./SkaterPerformanceProfile.gmap"
	explicit SkaterProfile(int id);
};

#endif
