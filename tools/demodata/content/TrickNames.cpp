// The names the heads-up display shows for the tricks the skater's automata score: the string table at index 5 of
// every language's string file, so that a trick's text id (0x50000 + its entry) finds its name. The entries 0x0c
// and 0x0d are the manuals, which the skater tells apart by these ids (a manual trick does not end a manual).
#include "content/Content.h"

#include <string>

namespace
{
//! The trick table's index in the string files: the high half of every trick id.
const int TRICK_TABLE = 5;

//! Entries in id order; the automata in tools/demodata/graphs use these ids.
const char* const TRICKS[][2] = {
	{"KICKFLIP", "Kickflip"},           // 0x00, InTheAir
	{"HEELFLIP", "Heelflip"},           // 0x01
	{"POP_SHOVE_IT", "Pop Shove-it"},   // 0x02
	{"INDY", "Indy Grab"},              // 0x03
	{"WALL_RIDE", "Wall Ride"},         // 0x04
	{"INVERT", "Invert"},               // 0x05 + lip type (LipTricks)
	{"INVERT_GOOFY", "Invert"},         // 0x06
	{"BONELESS", "Boneless"},           // 0x07
	{"NOSEBLUNT_STALL", "Noseblunt Stall"}, // 0x08
	{"BLUNT_TO_FAKIE", "Blunt to Fakie"},   // 0x09
	{"OLLIE", "Ollie"},                 // 0x0a
	{"NOLLIE", "Nollie"},               // 0x0b
	{"MANUAL", "Manual"},               // 0x0c, PlayerSpeed01
	{"NOSE_MANUAL", "Nose Manual"},     // 0x0d
	{"FIFTY_FIFTY", "50-50"},           // 0x0e + grind type (OnAGrind)
	{"FIVE_O", "5-0"},                  // 0x0f
	{"NOSE_GRIND", "Nose Grind"},       // 0x10
	{"BOARDSLIDE", "Boardslide"},       // 0x11
	{"TAILSLIDE", "Tailslide"},         // 0x12
	{"NOSESLIDE", "Noseslide"},         // 0x13
	{"BLUNTSLIDE", "Bluntslide"},       // 0x14
	{"NOSEBLUNT_SLIDE", "Noseblunt Slide"}, // 0x15
	{"CROOKED_GRIND", "Crooked Grind"}, // 0x16
	{"FEEBLE_GRIND", "Feeble Grind"},   // 0x17
	{"SMITH_GRIND", "Smith Grind"},     // 0x18
};
} // namespace

void addTrickNames(fixtures::StringTableWriter& texts)
{
	// Tables the demo does not have keep their places empty, so the tricks land at their index.
	while (texts.tableCount() < TRICK_TABLE)
		texts.table("RESERVED" + std::to_string(texts.tableCount()));
	texts.table("TRICKS");
	for (const auto& trick : TRICKS)
		texts.add(trick[0], trick[1]);
}
