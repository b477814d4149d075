// SkateboardDeckProfile: the star ratings of a deck, from row `id` of "./SkateboardDeckPerformanceProfile.gmap".
#ifndef GAME_SKATE_SKATEBOARD_DECK_PROFILE_H
#define GAME_SKATE_SKATEBOARD_DECK_PROFILE_H

#include "skate/SkatePerformanceProfile.h"

class SkateboardDeckProfile : public SkatePerformanceProfile
{
public:
	static const char SKATEBOARD_DECK_PROFILE_VERSION[];
	explicit SkateboardDeckProfile(int id);
};

#endif
