// SkateboardWheelsProfile: the star ratings of a set of wheels, from row `id` of "./SkateboardWheelPerformanceProfile.gmap".
#ifndef GAME_SKATE_SKATEBOARD_WHEELS_PROFILE_H
#define GAME_SKATE_SKATEBOARD_WHEELS_PROFILE_H

#include "skate/SkatePerformanceProfile.h"

class SkateboardWheelsProfile : public SkatePerformanceProfile
{
public:
	static const char SKATEBOARD_WHEELS_PROFILE_VERSION[];
	explicit SkateboardWheelsProfile(int id);
};

#endif
