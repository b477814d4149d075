// SkateboardWheelsProfile: the star ratings of a set of wheels, from row `id` of "./SkateboardWheelPerformanceProfile.gmap".
#include "skate/SkateboardWheelsProfile.h"

#include "skate/SkateInventoryConfiguration.h"

const char SkateboardWheelsProfile::SKATEBOARD_WHEELS_PROFILE_VERSION[] = "0.0.1";

SkateboardWheelsProfile::SkateboardWheelsProfile(int id)
	: SkatePerformanceProfile(SkateInventoryConfiguration::WHEEL_PERFORMANCE_FILE, id, SKATEBOARD_WHEELS_PROFILE_VERSION)
{
}
