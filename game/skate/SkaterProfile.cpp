// SkaterProfile: the star ratings of a character, from row `id` of "./SkaterPerformanceProfile.gmap".
#include "skate/SkaterProfile.h"

const char SkaterProfile::SKATER_PROFILE_VERSION[] = "0.0.1";
const char* const SkaterProfile::PERFORMANCE_FILE = "./SkaterPerformanceProfile.gmap";

SkaterProfile::SkaterProfile(int id)
	: SkatePerformanceProfile(PERFORMANCE_FILE, id, SKATER_PROFILE_VERSION)
{
}
