// SkateboardDeckProfile: the star ratings of a deck, from row `id` of "./SkateboardDeckPerformanceProfile.gmap".
#include "skate/SkateboardDeckProfile.h"

#include "skate/SkateInventoryConfiguration.h"

const char SkateboardDeckProfile::SKATEBOARD_DECK_PROFILE_VERSION[] = "0.0.1";

SkateboardDeckProfile::SkateboardDeckProfile(int id)
	: SkatePerformanceProfile(SkateInventoryConfiguration::DECK_PERFORMANCE_FILE, id, SKATEBOARD_DECK_PROFILE_VERSION)
{
}
