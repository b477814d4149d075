// The challenges' texts: table 2 (trophy names, the trophy pop-up's heading, difficulty lines), table 3
// (challenge names and descriptions, objectives, the giver's labels) and table 5 (trick names and hint
// descriptions), reached by string id (table × 65536 + entry); table 4 holds no text the demo needs. The
// wording is English in every language of the demo.
#include "content/Content.h"

#include "fixtures/StringTableWriter.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace
{
using Entries = std::vector<std::pair<int, const char*>>;

const Entries CHALLENGE_TEXTS = {
    {0, "High score"}, {1, "Land tricks for 400 points within 30 seconds."},
    {5, "Lap of the park"}, {6, "Ride through the kicker's mark, then the second box's, within 20 seconds."},
    {10, "Trick list"}, {11, "Land a boneless and a shuv-it, in any order, within 30 seconds."}, {16, "Transfer"}, {20, "Open the valve"},
    {24, "Flying bullet"}, {29, "Trick list"}, {35, "Collect the cans"}, {40, "King of the rail"},
    {44, "Trick list"}, {50, "Collect the cans"}, {55, "Nose manual run"}, {59, "Lap of the park"},
    {64, "Melon transfer"}, {68, "Trick list"}, {74, "High score"}, {79, "Trick list"}, {85, "Flying bullet"},
    {90, "Collect the cans"}, {95, "High score"}, {100, "King of the rail"}, {104, "Lap of the park"},
    {109, "Up on the roof"}, {113, "Trick list"}, {127, "Do the listed tricks"}, {129, "Tricks done!"},
    {130, "Out of time"}, {150, "Challenges"}, {184, "Welcome to the park!"}, {185, "Let's learn the basics."}, {189, "Jump"},
    {191, "Ollie to jump."}, {193, "In the air"}, {195, "Shuv-it and grab in the air."}, {199, "Manuals"},
    {200, "Balance on two wheels."}, {201, "Hold a nose manual."}, {203, "Grinds"},
    {204, "Jump onto the rail."}, {205, "Grind the rail."}, {207, "Now go and find the challenges!"},
    {208, "Best score"}, {209, "Best time"}, {210, "Trick list"}, {216, "High score"},
    {221, "Collect the cans"}, {226, "Lip king"}, {230, "Three grinds"}, {234, "Collect the cans"},
    {239, "Trick list"}, {245, "Flying bullet"}, {250, "Fountain loop"}, {254, "High score"},
    {259, "King of the rail"}, {263, "Lap of the park"}, {268, "High score"}, {273, "Collect the cans"},
    {278, "Three grinds"}, {282, "Mega ramp"}, {288, "Objective"}, {289, "Done"}, {290, "Points to go"},
    {291, "Score"},
};

const Entries TRICK_TEXTS = {
    {0, "Ollie"}, {1, "Nollie"}, {2, "Boneless"}, {3, "Impossible"}, {4, "360 Flip"}, {5, "Shuv-it"},
    {6, "Kickflip"}, {7, "Heelflip"}, {8, "Indy"}, {9, "Melon"}, {10, "Nose grab"}, {11, "Tail grab"},
    {12, "Nose manual"}, {13, "Manual"}, {14, "Double heelflip"}, {15, "Triple heelflip"}, {16, "Double kickflip"},
    {17, "Triple kickflip"}, {18, "Double shuv-it"}, {19, "Triple shuv-it"}, {20, "Double impossible"},
    {21, "Triple impossible"}, {22, "Double 360 flip"}, {23, "Triple 360 flip"}, {24, "50-50 grind"},
    {25, "50 grind"}, {26, "Boardslide"}, {27, "Lipslide"}, {28, "Tailslide"}, {29, "Noseslide"},
    {30, "5-0 grind"}, {31, "Bluntslide"}, {32, "Crooked grind"}, {33, "Smith grind"}, {34, "Feeble grind"}, {35, "Nosegrind"},
    {36, "Invert"}, {37, "Wall ride"}, {38, "Grind"}, {70, "In the air"}, {71, "On a rail"}, {73, "On the ground"},
    {74, "Caravan grind"},
};

//! Table 2 (with the board parts' names): the trophies' names (from entry 263, in the trophies' order), the trophy pop-up's heading and the
//! description screen's difficulty lines.
const Entries REWARD_TEXTS = {
    {263, "Over the rainbow"}, {264, "Melon squasher"}, {265, "Skydiving"}, {266, "Rail rider"},
    {267, "Waterslides"}, {268, "Teeth grinder"}, {269, "Tornado"}, {270, "Car hopper"},
    {271, "Combo grinder"}, {272, "Zero gravity"}, {273, "Waxer"}, {274, "Buster"}, {275, "Slaughter"},
    {276, "Roll model"}, {277, "Bring it on"}, {278, "Deck collector"}, {279, "Trucks 'n' roll"},
    {280, "On wheels"}, {281, "Monop'ollie"}, {282, "Trophy magnet"},
    {303, "Level: easy"}, {304, "Level: medium"}, {305, "Level: hard"}, {306, "Trophy unlocked!"},
};

//! A table whose entry n holds the text given for n ("" for the others), keyed "E<n>".
void addTable(fixtures::StringTableWriter& texts, const char* name, const Entries& entries)
{
	int count = 0;
	for (const auto& entry : entries)
		count = std::max(count, entry.first + 1);
	std::vector<std::string> table(static_cast<size_t>(count));
	for (const auto& entry : entries)
		table[static_cast<size_t>(entry.first)] = entry.second;
	texts.table(name);
	for (int n = 0; n < count; ++n)
		texts.add("E" + std::to_string(n), table[static_cast<size_t>(n)]);
}
} // namespace

void addChallengeTexts(fixtures::StringTableWriter& texts, const char*)
{
	// The reward pop-up names a part of the board by the first name of its kind plus its place in the library.
	const int firstPartName[] = {148, 159, 170};
	const std::vector<PartTexture> parts = partTextures();
	Entries rewards = REWARD_TEXTS;
	for (const PartTexture& part : parts)
		rewards.push_back({firstPartName[part.kind] + part.position, part.name.c_str()});
	addTable(texts, "RESERVED_2", rewards);
	addTable(texts, "CHALLENGES", CHALLENGE_TEXTS);
	addTable(texts, "RESERVED_4", {{0, ""}});
	addTable(texts, "TRICKS", TRICK_TEXTS);
}

void addChallengeAlerts(fixtures::StringTableWriter& texts)
{
	for (int entry = texts.entryCount(); entry < 25; ++entry)
		texts.add("E" + std::to_string(entry), "");
	texts.add("E25", "Back to the challenge area! %d").add("E26", "Challenge aborted");
}
