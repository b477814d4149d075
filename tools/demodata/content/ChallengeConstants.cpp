// The challenges' tuning for the demo park: every challenge's goal and time limit (short enough that a try
// takes seconds), the eight areas' trick lists, the key hints of the listed tricks, the collect reach and
// the trophy pop-up's timing.
#include "content/Content.h"

#include <string>

namespace
{
using Keys = fixtures::ConstantTableWriter::Keys;

// Trick numbers of the trick lists (the trick-list challenge's table).
enum
{
	BONELESS = 0,
	FIFTY_FIFTY = 1,
	MELON_GRAB = 2,
	SHUV_IT = 3,
	INDY = 4,
	NOSE_GRAB = 6,
	KICK_FLIP = 11,
	GRIND_CARAVAN = 12,
	NOSE_MANUAL = 15,
	GRIND_3_TIMES = 17,
	NOLLIE = 18
};
// Key pictures of the hints: a, aa, aaa, b, bb, bbb, up, down, left, right.
enum
{
	KEY_A = 0,
	KEY_B = 3,
	KEY_UP = 6,
	KEY_DOWN = 7,
	KEY_LEFT = 8,
	KEY_RIGHT = 9
};

void addList(Keys& keys, const std::string& prefix, std::initializer_list<int> tricks)
{
	int n = 0;
	for (int trick : tricks)
		keys.emplace_back(prefix + "_move_" + std::to_string(++n), trick);
	keys.emplace_back(prefix + "_move_" + std::to_string(++n), -1);
}

void addHint(Keys& keys, const std::string& name, int key1, int key2, int desc)
{
	keys.emplace_back(name + "_key_1", key1);
	keys.emplace_back(name + "_key_2", key2);
	keys.emplace_back(name + "_desc", desc);
}

void addStanceHint(Keys& keys, const std::string& name, int key1, int key2, int goofy1, int goofy2, int desc)
{
	keys.emplace_back(name + "_reg_key_1", key1);
	keys.emplace_back(name + "_reg_key_2", key2);
	keys.emplace_back(name + "_goofy_key_1", goofy1);
	keys.emplace_back(name + "_goofy_key_2", goofy2);
	keys.emplace_back(name + "_goofy_desc", desc);
}
} // namespace

fixtures::ConstantTableWriter::Keys challengeConstants()
{
	// Scores in points, time limits in milliseconds; "Bail" and "List" are flags.
	Keys keys = {
	    {"a1c1ScoreTarget", 400}, {"a1c1TimeLimit", 30000}, {"a1c2TimeLimit", 20000}, {"a1c2WayPoints", 2},
	    {"a1c3Bail", 1}, {"a1c3List", 0}, {"a1c3TimeLimit", 30000}, {"a1c4NbTransfers", 1},
	    {"a2c1NbValves", 1}, {"a2c2TimeLimit", 20000}, {"a2c3Bail", 1}, {"a2c3List", 1},
	    {"a2c3TimeLimit", 30000}, {"a2c4NbCollectables", 3}, {"a2c4TimeLimit", 30000},
	    {"a3c1aScoreTarget", 300}, {"a3c2aBail", 1}, {"a3c2aList", 1}, {"a3c2aTimeLimit", 30000},
	    {"a3c3aNbCollectables", 3}, {"a3c3aTimeLimit", 30000}, {"a3c4aManualType", 2},
	    {"a3c1bTimeLimit", 20000}, {"a3c1bWayPoints", 2}, {"a3c2bNbTransfers", 1}, {"a3c3bBail", 1},
	    {"a3c3bList", 0}, {"a3c3bTimeLimit", 30000}, {"a3c4bScoreTarget", 400}, {"a3c4bTimeLimit", 30000},
	    {"a4c1aBail", 1}, {"a4c1aList", 0}, {"a4c1aTimeLimit", 30000}, {"a4c2aTimeLimit", 20000},
	    {"a4c3aNbCollectables", 3}, {"a4c3aTimeLimit", 30000}, {"a4c4aScoreTarget", 400},
	    {"a4c4aTimeLimit", 30000}, {"a4c1bScoreTarget", 300}, {"a4c2bTimeLimit", 20000},
	    {"a4c2bWayPoints", 2}, {"a4c4bBail", 1}, {"a4c4bList", 0}, {"a4c4bTimeLimit", 30000},
	    {"a5c1Bail", 1}, {"a5c1List", 0}, {"a5c1TimeLimit", 30000}, {"a5c2ScoreTarget", 400},
	    {"a5c2TimeLimit", 30000}, {"a5c3NbCollectables", 3}, {"a5c3TimeLimit", 30000},
	    {"a5c4ScoreTarget", 300}, {"a6c2NbCollectables", 3}, {"a6c2TimeLimit", 30000}, {"a6c3Bail", 1},
	    {"a6c3List", 1}, {"a6c3TimeLimit", 30000}, {"a7c1TimeLimit", 20000}, {"a7c2NbRotations", 1},
	    {"a7c3ScoreTarget", 400}, {"a7c3TimeLimit", 30000}, {"a7c4ScoreTarget", 300},
	    {"a8c1TimeLimit", 20000}, {"a8c1WayPoints", 2}, {"a8c2ScoreTarget", 400}, {"a8c2TimeLimit", 30000},
	    {"a8c3NbCollectables", 3}, {"a8c3TimeLimit", 30000}, {"a8c5ScoreTarget", 300},
	    {"a8c5TimeLimit", 20000},
	    // Units from a pickup's attach point within which the skater takes it.
	    {"CollectableRange", 120},
	};
	// The areas' trick lists: two or three tricks the demo skater can land on the park's kicker and rail (the first
	// area's, which its first giver asks for, two it lands off an ollie where it stands; the caravan's, in order, a
	// shuv-it and then a grind along the caravan).
	addList(keys, "wlnd", {SHUV_IT, NOSE_GRAB});
	addList(keys, "fcty", {NOLLIE, KICK_FLIP});
	addList(keys, "cnst", {SHUV_IT, GRIND_CARAVAN});
	addList(keys, "pplt", {BONELESS, NOSE_MANUAL});
	addList(keys, "lbst1", {INDY, SHUV_IT});
	addList(keys, "lbst2", {FIFTY_FIFTY, KICK_FLIP});
	addList(keys, "rchl", {MELON_GRAB, BONELESS});
	addList(keys, "resi", {GRIND_3_TIMES, SHUV_IT});
	// Key hints of the tricks: key pictures and a description (0: in the air, 1: on a rail, 2: on the ground).
	addHint(keys, "boneless", KEY_DOWN, KEY_A, 0);
	addHint(keys, "g5050grind", KEY_UP, KEY_B, 1);
	addHint(keys, "g50grind", KEY_LEFT, KEY_B, 1);
	addHint(keys, "shuvit", KEY_DOWN, KEY_B, 0);
	addHint(keys, "impossible", KEY_UP, KEY_A, 0);
	addHint(keys, "nose_grab", KEY_UP, KEY_B, 0);
	addHint(keys, "g360_flip", KEY_RIGHT, KEY_A, 0);
	addHint(keys, "tail_grab", KEY_DOWN, KEY_B, 0);
	addHint(keys, "grind_cara", KEY_UP, KEY_B, 1);
	addHint(keys, "double_impossible", KEY_UP, KEY_A, 0);
	addHint(keys, "nose_manual", KEY_UP, KEY_B, 2);
	addHint(keys, "nollie", KEY_UP, KEY_A, 0);
	addHint(keys, "boardslide", KEY_RIGHT, KEY_B, 1);
	addHint(keys, "noseslide", KEY_DOWN, KEY_B, 1);
	addHint(keys, "double_shuvit", KEY_LEFT, KEY_A, 0);
	addHint(keys, "ollie", KEY_A, -1, 0);
	addStanceHint(keys, "melon_grab", KEY_LEFT, KEY_B, KEY_RIGHT, KEY_B, 0);
	addStanceHint(keys, "indy", KEY_RIGHT, KEY_B, KEY_LEFT, KEY_B, 0);
	addStanceHint(keys, "heel_flip", KEY_RIGHT, KEY_A, KEY_LEFT, KEY_A, 0);
	addStanceHint(keys, "kick_flip", KEY_LEFT, KEY_A, KEY_RIGHT, KEY_A, 0);
	addStanceHint(keys, "invert", KEY_DOWN, KEY_B, KEY_DOWN, KEY_B, 0);
	addStanceHint(keys, "triple_kick_flip", KEY_LEFT, KEY_A, KEY_RIGHT, KEY_A, 0);
	return keys;
}

fixtures::ConstantTableWriter::Keys trophyConstants()
{
	// The trophies a run hands out by score and grind length; milliseconds the earned-trophy pop-up stays, and
	// the least it stays when something needs the screen.
	return {{"ZeroGravity_pts", 10000}, {"ComboGrinder_pts", 5000}, {"TeethGrinder_grindLength", 1000},
		{"PopupMessageDisplayDuration", 3000}, {"PopupMessageMinimumDisplayDuration", 1000}};
}
