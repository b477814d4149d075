// SkatePerformanceProfileDescriptor: one row of a performance table: the star ratings of a character or item.
#ifndef GAME_SKATE_SKATE_PERFORMANCE_PROFILE_DESCRIPTOR_H
#define GAME_SKATE_SKATE_PERFORMANCE_PROFILE_DESCRIPTOR_H

#include <string>

//! Fields in the file's order (alphabetical by name).
struct SkatePerformanceProfileDescriptor
{
	std::string characterVoices; // character table only: voice sound names separated by ';'
	int hangTimeStars = 0;
	int jumpHeightStars = 0;
	int lipStabilityStars = 0;
	int manualStabilityStars = 0;
	int maxSpeedStars = 0;
	std::string name; // display name
	int numCharacterVoice = 0;
	int railStabilityStars = 0;
	int trickSpeedStars = 0;
	int turnSpeedStars = 0;
};

#endif
