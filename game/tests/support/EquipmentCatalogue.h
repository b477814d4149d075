// A small equipment catalogue written into a test's application folder with the fixtures writer.
#ifndef GAME_TESTS_SUPPORT_EQUIPMENT_CATALOGUE_H
#define GAME_TESTS_SUPPORT_EQUIPMENT_CATALOGUE_H

#include "support/TempAppFolder.h"

#include "fixtures/EquipmentFileWriter.h"

#include <string>
#include <vector>

using CatalogueItem = fixtures::EquipmentFileWriter::InventoryItem;

inline std::vector<fixtures::EquipmentFileWriter::LibraryItem> libraryOf(const std::vector<std::string>& names)
{
	std::vector<fixtures::EquipmentFileWriter::LibraryItem> items;
	for (const std::string& name : names)
		items.push_back({name + ".anim", name + ".tga", name + ".bdae", name, static_cast<int32_t>(items.size()), {}});
	return items;
}

//! Libraries: decks DeckA, deckb, DeckC, DeckB (the first record carries 6 trailing bytes; "DeckB"
//! repeats "deckb" in another case); trucks TruckA, TruckB; wheels WheelA, WheelB, WheelC.
//! Performance tables: deck row i rates every star i + 1. Character 0 lists the decks `decks`,
//! the truck TruckB and the wheels wheelc, WheelA; character 1 lists WheelB for every kind.
inline void writeEquipmentCatalogue(const TempAppFolder& app, const std::vector<CatalogueItem>& decks)
{
	using W = fixtures::EquipmentFileWriter;
	std::vector<W::LibraryItem> deckLibrary = libraryOf({"DeckA", "deckb", "DeckC", "DeckB"});
	deckLibrary[0].trailing = {1, 2, 3, 4, 5, 6};
	app.write("SkateboardDeckLibrary.gmap", W::library(deckLibrary));
	app.write("SkateboardTruckLibrary.gmap", W::library(libraryOf({"TruckA", "TruckB"})));
	app.write("SkateboardWheelLibrary.gmap", W::library(libraryOf({"WheelA", "WheelB", "WheelC"})));

	std::vector<W::PerformanceRow> deckRows;
	for (int32_t stars = 1; stars <= 4; ++stars)
		deckRows.push_back({"", stars, stars, stars, stars, stars, "deck", 0, stars, stars, stars, {}});
	app.write("SkateboardDeckPerformanceProfile.gmap", W::performanceTable(deckRows));
	app.write("SkateboardTruckPerformanceProfile.gmap", W::performanceTable({}));
	app.write("SkateboardWheelPerformanceProfile.gmap", W::performanceTable({}));

	app.write("SkaterInventory.gmap",
		W::skaterInventory({{"c0_decks.gmap", "c0_trucks.gmap", "c0_wheels.gmap", {9, 9}},
			{"c1.gmap", "c1.gmap", "c1.gmap", {}}}));
	app.write("c0_decks.gmap", W::itemList(decks));
	app.write("c0_trucks.gmap", W::itemList({{0, "TruckB", 1, -1, {}}}));
	app.write("c0_wheels.gmap", W::itemList({{0, "wheelc", 1, -1, {}}, {0, "WheelA", 0, -1, {}}}));
	app.write("c1.gmap", W::itemList({{1, "WheelB", 1, 3, {}}}));
}

#endif
