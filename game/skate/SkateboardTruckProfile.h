// SkateboardTruckProfile: the star ratings of a truck, from row `id` of "./SkateboardTruckPerformanceProfile.gmap".
#ifndef GAME_SKATE_SKATEBOARD_TRUCK_PROFILE_H
#define GAME_SKATE_SKATEBOARD_TRUCK_PROFILE_H

#include "skate/SkatePerformanceProfile.h"

class SkateboardTruckProfile : public SkatePerformanceProfile
{
public:
	static const char SKATEBOARD_TRUCK_PROFILE_VERSION[];
	explicit SkateboardTruckProfile(int id);
};

#endif
