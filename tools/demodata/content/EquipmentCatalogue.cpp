// The equipment catalogue: four decks, three trucks and three sets of wheels with the stars each adds to the
// skater's own or takes away, the eight characters' own stars, and each character's inventory of parts.
#include "content/Content.h"

#include "DemoFolder.h"

#include "fixtures/EquipmentFileWriter.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
using Writer = fixtures::EquipmentFileWriter;

// Every part is shown on a model of its own, the skateboard wearing that part; the models, their animations
// and the textures come with the skateboard's content (Skateboard.cpp).
const char* const BOARD_ANIMATIONS = "ANIM_SKATEBOARD.bdae";

//! One part: its name as shown and its ratings, from jump height to manual stability.
struct Part
{
	const char* name;
	int32_t jumpHeight, hangTime, maxSpeed, trickSpeed, turnSpeed, railStability, lipStability, manualStability;
};

struct PartKind
{
	const char* library;     // the library file
	const char* performance; // its performance table
	const char* listSuffix;  // of each character's list of this kind
	const char* texturePrefix;
	std::vector<Part> parts;
};

// A part's ratings are what it adds to the skater's own stars (or, below zero, takes away): the plain Plank,
// Steel and Street change nothing; decks trade speed for control, trucks turn or grind, wheels roll fast or grip.
// Sunrise, a soft cruising deck, and Pivot's loose trucks cost jump height and hang time: ridden together, the
// skater jumps lower. Comet, earned, is better everywhere.
const PartKind KINDS[] = {
	{"SkateboardDeckLibrary.gmap", "SkateboardDeckPerformanceProfile.gmap", "_decks.gmap", "deck_",
	 {{"Plank", 0, 0, 0, 0, 0, 0, 0, 0},
	  {"Sunrise", -1, -1, 0, 1, 0, 1, 0, 1},
	  {"Harbour", 1, 1, 2, 0, 1, -1, 1, 0},
	  {"Comet", 2, 2, 2, 1, 1, 1, 1, 1}}},
	{"SkateboardTruckLibrary.gmap", "SkateboardTruckPerformanceProfile.gmap", "_trucks.gmap", "truck_",
	 {{"Steel", 0, 0, 0, 0, 0, 0, 0, 0}, {"Pivot", -2, -2, 0, 1, 2, -1, 0, 0}, {"Rail King", 0, 0, 0, 0, 0, 2, 1, 0}}},
	{"SkateboardWheelLibrary.gmap", "SkateboardWheelPerformanceProfile.gmap", "_wheels.gmap", "wheels_",
	 {{"Street", 0, 0, 0, 0, 0, 0, 0, 0}, {"Hard 99", 0, 0, 2, 0, 0, 0, -1, 1}, {"Grip 78", 0, 0, 0, -1, 1, 1, 1, 2}}},
};
const int KIND_COUNT = sizeof KINDS / sizeof KINDS[0];

//! A playable character, by character id: the name its files carry, its display name and own ratings (0 to 8
//! stars), its voices, and the library position of its favourite part of each kind (chosen by default). With
//! its favourites the stars reach, or come close to, the top of the range (8) that the skater's statistics map.
struct Character
{
	const char* fileName;
	Part ratings;
	const char* voices;
	int favourite[KIND_COUNT];
};

const Character CHARACTERS[] = {
	{"tatooguy", {"Tattoo Guy", 7, 7, 4, 8, 7, 7, 7, 7}, "tatooguy_hey;tatooguy_yeah", {2, 2, 1}},
	{"rockgirl", {"Rock Girl", 8, 8, 8, 8, 7, 6, 7, 5}, "rockgirl_hey;rockgirl_yeah", {1, 0, 2}},
	{"emo", {"Emo", 7, 8, 6, 6, 5, 7, 7, 7}, "emo_hey", {3, 1, 0}},
	{"punk", {"Punk", 8, 7, 6, 7, 8, 6, 8, 7}, "punk_hey;punk_yeah", {0, 2, 1}},
	{"misty", {"Misty", 8, 8, 8, 7, 5, 7, 7, 5}, "misty_hey", {1, 1, 2}},
	{"rasta", {"Rasta", 7, 7, 5, 8, 6, 8, 7, 8}, "rasta_hey;rasta_yeah", {2, 0, 0}},
	{"genboy", {"Ryan", 7, 7, 7, 7, 7, 7, 7, 7}, "genboy_hey", {0, 0, 0}},
	{"gengirl", {"Jenny", 7, 7, 7, 7, 7, 7, 7, 7}, "gengirl_hey", {0, 0, 0}},
};

std::string lowerCaseWithoutBlanks(const std::string& text)
{
	std::string out;
	for (char c : text)
		if (c != ' ')
			out += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
	return out;
}

Writer::PerformanceRow performanceRow(const Part& part, const std::string& voices = "")
{
	Writer::PerformanceRow row;
	row.characterVoices = voices;
	row.numCharacterVoice = voices.empty() ? 0 : static_cast<int32_t>(std::count(voices.begin(), voices.end(), ';') + 1);
	row.name = part.name;
	row.jumpHeightStars = part.jumpHeight;
	row.hangTimeStars = part.hangTime;
	row.maxSpeedStars = part.maxSpeed;
	row.trickSpeedStars = part.trickSpeed;
	row.turnSpeedStars = part.turnSpeed;
	row.railStabilityStars = part.railStability;
	row.lipStabilityStars = part.lipStability;
	row.manualStabilityStars = part.manualStability;
	return row;
}

std::string textureOf(const PartKind& kind, const Part& part)
{
	return kind.texturePrefix + lowerCaseWithoutBlanks(part.name) + ".tga";
}

std::string modelOf(const PartKind& kind, const Part& part)
{
	return kind.texturePrefix + lowerCaseWithoutBlanks(part.name) + ".bdae";
}

void addLibraryAndRatings(DemoFolder& folder, const PartKind& kind)
{
	std::vector<Writer::LibraryItem> library;
	std::vector<Writer::PerformanceRow> ratings;
	for (const Part& part : kind.parts)
	{
		const std::string texture = textureOf(kind, part);
		// The library names an item by its texture file, the key the inventories and the main menu use.
		library.push_back({BOARD_ANIMATIONS, texture, modelOf(kind, part), texture, static_cast<int32_t>(library.size()), {}});
		ratings.push_back(performanceRow(part));
	}
	folder.add(kind.library, Writer::library(library));
	folder.add(kind.performance, Writer::performanceTable(ratings));
}

//! A character's list of one kind: its favourite first, unlocked and chosen by default, then the rest
//! of the library in order; the first two parts of the library are open to all, the others earned: won in
//! a challenge, which names the part by its kit id, its place in the library.
std::vector<Writer::InventoryItem> inventoryList(const PartKind& kind, int favourite)
{
	auto kitOf = [](int position) { return position < 2 ? -1 : position; };
	std::vector<Writer::InventoryItem> items;
	items.push_back({1, textureOf(kind, kind.parts[favourite]), 1, kitOf(favourite), {}});
	for (int position = 0; position < static_cast<int>(kind.parts.size()); ++position)
		if (position != favourite)
			items.push_back({0, textureOf(kind, kind.parts[position]), position < 2 ? 1 : 0, kitOf(position), {}});
	return items;
}
} // namespace

void addPartLibraries(DemoFolder& folder)
{
	for (const PartKind& kind : KINDS)
		addLibraryAndRatings(folder, kind);
}

void addInventories(DemoFolder& folder)
{
	std::vector<Writer::SkaterInventory> inventories;
	for (const Character& character : CHARACTERS)
	{
		std::string files[KIND_COUNT];
		for (int kind = 0; kind < KIND_COUNT; ++kind)
		{
			files[kind] = character.fileName + std::string(KINDS[kind].listSuffix);
			folder.add(files[kind], Writer::itemList(inventoryList(KINDS[kind], character.favourite[kind])));
		}
		inventories.push_back({files[0], files[1], files[2], {}});
	}
	folder.add("SkaterInventory.gmap", Writer::skaterInventory(inventories));
}

void addCharacterRatings(DemoFolder& folder)
{
	std::vector<Writer::PerformanceRow> rows;
	for (const Character& character : CHARACTERS)
		rows.push_back(performanceRow(character.ratings, character.voices));
	folder.add("SkaterPerformanceProfile.gmap", Writer::performanceTable(rows));
}

std::vector<PartTexture> partTextures()
{
	std::vector<PartTexture> textures;
	for (int kind = 0; kind < KIND_COUNT; ++kind)
		for (size_t position = 0; position < KINDS[kind].parts.size(); ++position)
		{
			const Part& part = KINDS[kind].parts[position];
			textures.push_back({kind, static_cast<int>(position), part.name, textureOf(KINDS[kind], part),
			                    modelOf(KINDS[kind], part)});
		}
	return textures;
}
