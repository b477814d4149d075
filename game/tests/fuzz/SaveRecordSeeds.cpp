// Seeds of the save record fuzz target: a game profile and a skater configuration of the current version,
// with unlocked gear and challenge values, and a configuration stored by another version.
#include "FuzzSeeds.h"

#include "fixtures/SaveRecordWriter.h"

using Writer = fixtures::SaveRecordWriter;

std::vector<FuzzSeed> fuzzSeeds()
{
	Writer::GameProfile profile;
	profile.challengeValues[3] = 1200;
	profile.challengeTypes[3] = 2;
	profile.isTrophyUnlocked[4] = 1;
	profile.isGearUnlocked[1][5] = 1;
	Writer::SkaterConfiguration configuration;
	configuration.skaterId = 3;
	configuration.nbElements[0] = 2;
	configuration.elements[0][1] = {1, 4};
	configuration.highScore = 9000;
	Writer::SkaterConfiguration older = configuration;
	older.header.version = "0.0.0";
	return {
		{"gameprofile.sav", Writer::gameProfile(profile)},
		{"skater.sav", Writer::skaterConfiguration(configuration)},
		{"older.sav", Writer::skaterConfiguration(older)},
	};
}
