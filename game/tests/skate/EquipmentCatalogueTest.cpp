// The equipment catalogue: library positions of inventory items, record framing, and damaged or missing files.
#include "skate/SkateInventoryConfiguration.h"

#include "skate/SkateboardDeckProfile.h"
#include "skate/SkateboardTruckProfile.h"
#include "support/EquipmentCatalogue.h"

#include "fixtures/BigEndianRecordWriter.h"

#include <gtest/gtest.h>

namespace
{
const std::vector<CatalogueItem> DECKS = {
	{0, "decka", 1, -1, {}}, // DeckA in another case
	{0, "DECKB", 1, -1, {}}, // deckb and DeckB: the later wins
	{0, "nosuch", 0, -1, {}},
	{0, "DeckC", 0, -1, {}},
};
} // namespace

TEST(EquipmentCatalogue, ResolvesInventoryItemsToLibraryPositions)
{
	TempAppFolder app;
	writeEquipmentCatalogue(app, DECKS);
	const SkateInventoryConfiguration catalogue;

	struct Case
	{
		int skater, kind, item, position;
	};
	const Case cases[] = {
		{0, 0, 0, 0},  // case-insensitive match
		{0, 0, 1, 3},  // two equal names: the later library entry
		{0, 0, 2, 0},  // no match
		{0, 0, 3, 2},  // read after a record with trailing bytes
		{0, 1, 0, 1},
		{0, 2, 0, 2},
		{0, 2, 1, 0},
		{0, 5, 0, 2},  // any other kind is wheels
		{1, 0, 0, 0},  // WheelB is no deck
		{1, 2, 0, 1},
		{0, 0, 4, -1}, // past the list
		{0, 0, -1, -1},
		{2, 0, 0, -1}, // no such character
		{-1, 0, 0, -1},
	};
	for (const Case& c : cases)
		EXPECT_EQ(catalogue.GetMapId(c.skater, c.kind, c.item), c.position) << c.skater << " " << c.kind << " " << c.item;

	EXPECT_EQ(catalogue.m_skateboardDeckDescriptorArray.Get(3)->extraInfo1, "DeckB.tga");
	EXPECT_EQ(catalogue.m_skateboardDeckPerformanceArray.m_num, 4u);
	EXPECT_EQ(catalogue.m_skaterInventoryDescriptorArray.Get(0)->wheelFile, "c0_wheels.gmap");
}

TEST(EquipmentCatalogue, StarRatingsComeFromTheirTableRow)
{
	TempAppFolder app;
	writeEquipmentCatalogue(app, DECKS);
	const SkateboardDeckProfile deck(2);
	EXPECT_STREQ(deck.m_version, "0.0.1");
	EXPECT_EQ(deck.m_size, 52u);
	const zaz::s32 stars[] = {deck.m_jumpHeightStars, deck.m_hangTimeStars, deck.m_maxSpeedStars,
		deck.m_trickSpeedStars, deck.m_turnSpeedStars, deck.m_railStabilityStars, deck.m_lipStabilityStars,
		deck.m_manualStabilityStars};
	for (zaz::s32 rating : stars)
		EXPECT_EQ(rating, 3);
	for (int outside : {4, -1})
		EXPECT_EQ(SkateboardDeckProfile(outside).m_maxSpeedStars, 0);
	EXPECT_EQ(SkateboardTruckProfile(0).m_jumpHeightStars, 0); // an empty table
}

TEST(EquipmentCatalogue, PerformanceRowsKeepTheirFieldOrder)
{
	TempAppFolder app;
	fixtures::EquipmentFileWriter::PerformanceRow row{"a;b", 1, 2, 3, 4, 5, "Misty", 2, 6, 7, 8, {0}};
	app.write("table.gmap", fixtures::EquipmentFileWriter::performanceTable({row}));
	const SkatePerformanceProfileDescriptorArray table("table.gmap");
	ASSERT_EQ(table.m_num, 1u);
	const SkatePerformanceProfileDescriptor& d = *table.Get(0);
	EXPECT_EQ(d.characterVoices, "a;b");
	EXPECT_EQ(d.name, "Misty");
	const int values[] = {d.hangTimeStars, d.jumpHeightStars, d.lipStabilityStars, d.manualStabilityStars,
		d.maxSpeedStars, d.numCharacterVoice, d.railStabilityStars, d.trickSpeedStars, d.turnSpeedStars};
	const int expected[] = {1, 2, 3, 4, 5, 2, 6, 7, 8};
	EXPECT_TRUE(std::equal(std::begin(values), std::end(values), std::begin(expected)));
}

TEST(EquipmentCatalogue, MissingFilesLeaveEmptyTablesAndNoPositions)
{
	TempAppFolder app;
	const SkateInventoryConfiguration nothing;
	EXPECT_EQ(nothing.m_skateboardDeckDescriptorArray.m_num, 0u);
	EXPECT_EQ(nothing.m_skaterInventoryDescriptorArray.m_num, 0u);
	EXPECT_EQ(nothing.GetMapId(0, 0, 0), -1);

	writeEquipmentCatalogue(app, DECKS);
	std::filesystem::remove(app.path("c0_trucks.gmap"));
	std::filesystem::remove(app.path("SkateboardWheelLibrary.gmap"));
	const SkateInventoryConfiguration partial;
	EXPECT_EQ(partial.GetMapId(0, 1, 0), -1); // its list is gone
	EXPECT_EQ(partial.GetMapId(0, 2, 0), 0);  // its library is gone: position 0
	EXPECT_EQ(partial.GetMapId(0, 0, 1), 3);
}

// A damaged file keeps its whole records; a record it cuts short or damages reads as zero from there on (so a
// cut-short library still names its items' positions), and a count its bytes cannot frame gives no more records.
TEST(EquipmentCatalogue, DamagedFilesKeepTheirWholeRecordsAndReadTheRestAsZero)
{
	using fixtures::BigEndianRecordWriter;
	auto library = [](int32_t count, int32_t nameLength) {
		BigEndianRecordWriter w;
		w.s32(count).beginRecord().string("a").string("b").string("c").string("Deck").s32(0).endRecord();
		w.beginRecord().string("a").string("b").string("c").s32(nameLength).bytes({'X', 'Y'}).s32(0).endRecord();
		return w.bytes();
	};
	auto sized = [](int32_t size) {
		BigEndianRecordWriter w;
		w.s32(1).s32(size).string("a").string("b").string("c").string("Deck").s32(0);
		return w.bytes();
	};
	std::vector<uint8_t> truncated = library(2, 2);
	truncated.resize(truncated.size() - 3); // into the last record's order
	// Every record takes at least its 4-byte size: the most the bytes after the count can frame.
	const unsigned framed = unsigned(library(2, 2).size() - 4) / 4;
	struct Case
	{
		const char* what;
		std::vector<uint8_t> bytes;
		unsigned records;
		std::vector<std::string> names; // of the first records
	};
	const Case cases[] = {
		{"huge count", library(0x7FFFFFFF, 2), framed, {"Deck", "XY", ""}},
		{"negative count", library(-1, 2), framed, {"Deck", "XY", ""}},
		{"negative string length", library(2, -5), 2, {"Deck", ""}},
		{"string past its record", library(2, 40), 2, {"Deck", ""}},
		{"string past the file", library(2, 0x7FFFFFF0), 2, {"Deck", ""}},
		{"record past the file", sized(1000), 1, {"Deck"}},
		{"negative record size", sized(-8), 1, {""}},
		{"fields past their record", sized(12), 1, {""}},
		{"truncated", truncated, 2, {"Deck", "XY"}},
		{"empty", {}, 0, {}},
	};
	TempAppFolder app;
	for (const Case& c : cases)
	{
		app.write("bad.gmap", c.bytes);
		const SimpleAnimatedObjectDescriptorArray table("bad.gmap");
		ASSERT_EQ(table.m_num, c.records) << c.what;
		for (size_t i = 0; i < c.names.size(); ++i)
			EXPECT_EQ(table.Get(int(i))->name, c.names[i]) << c.what << " record " << i;
	}

	// The wheel library cut inside its last record: the characters' wheels keep their library positions.
	writeEquipmentCatalogue(app, DECKS);
	std::string wheels = app.read("SkateboardWheelLibrary.gmap");
	wheels.resize(wheels.size() - 3);
	app.write("SkateboardWheelLibrary.gmap", wheels);
	const SkateInventoryConfiguration catalogue;
	EXPECT_EQ(catalogue.m_skateboardWheelDescriptorArray.m_num, 3u);
	EXPECT_EQ(catalogue.GetMapId(0, 2, 0), 2) << "wheelc, the cut record";
	EXPECT_EQ(catalogue.GetMapId(1, 2, 0), 1) << "WheelB";
}
