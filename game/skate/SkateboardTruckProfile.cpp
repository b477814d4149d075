// SkateboardTruckProfile: the star ratings of a truck, from row `id` of "./SkateboardTruckPerformanceProfile.gmap".
#include "skate/SkateboardTruckProfile.h"

#include "skate/SkateInventoryConfiguration.h"

const char SkateboardTruckProfile::SKATEBOARD_TRUCK_PROFILE_VERSION[] = "0.0.1";

SkateboardTruckProfile::SkateboardTruckProfile(int id)
	: SkatePerformanceProfile(SkateInventoryConfiguration::TRUCK_PERFORMANCE_FILE, id, SKATEBOARD_TRUCK_PROFILE_VERSION)
{
}
