// Assembling the skateboard: the equipment comes again from the character's record on file, and the chosen
// items (inventory positions) become the library positions whose textures dress the board.
#include "skate/SkateInventoryConfiguration.h"
#include "skate/SkaterConfiguration.h"
#include "skate/SkaterTestLevel.h"
#include "support/EquipmentCatalogue.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
using skater_test::TestLevel;
using skater_test::TestServices;

class SkaterBoardAssembly : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// Character 0 lists the decks DeckB (library 3) then DeckA (library 0), the truck TruckB (1) and the
		// wheels wheelc (2) then WheelA (0).
		writeEquipmentCatalogue(services.folder, {{0, "DeckB", 1, -1, {}}, {0, "DeckA", 1, -1, {}}});
		testing::internal::CaptureStderr();
		catalogue.reset(new SkateInventoryConfiguration());
		testing::internal::GetCapturedStderr();
		services.catalogue = catalogue.get();
		services.install();
		level.AddFloor();
	}
	void choose(int deck, int truck, int wheels)
	{
		SkaterConfiguration record;
		record.m_gear.m_currentId[Gear::DECK] = deck;
		record.m_gear.m_currentId[Gear::TRUCK] = truck;
		record.m_gear.m_currentId[Gear::WHEELS] = wheels;
		ASSERT_TRUE(record.Save("tatooguy.sav"));
	}
	void expectParts(int deck, int truck, int wheels)
	{
		int parts[Gear::MAX_TYPE];
		skater->ChosenBoardParts(parts);
		EXPECT_EQ(parts[Gear::DECK], deck);
		EXPECT_EQ(parts[Gear::TRUCK], truck);
		EXPECT_EQ(parts[Gear::WHEELS], wheels);
	}

	TestServices services;
	std::unique_ptr<SkateInventoryConfiguration> catalogue;
	TestLevel level;
	std::unique_ptr<Skater> skater;
};

TEST_F(SkaterBoardAssembly, TheRecordOnFileChoosesTheParts)
{
	choose(0, 0, 1);
	skater = level.Spawn(btVector3(0, 0, 0));
	expectParts(3, 1, 0);

	// The menu saves another choice; assembling reads it, whatever the skater held.
	choose(1, 0, 0);
	skater->m_gear.m_currentId[Gear::DECK] = 0;
	skater->AssembleSkateboard();
	EXPECT_EQ(skater->m_gear.m_currentId[Gear::DECK], 1);
	expectParts(0, 1, 2);
}

TEST_F(SkaterBoardAssembly, WithoutARecordTheDefaultIsWrittenAndAMissingItemIsNoPart)
{
	skater = level.Spawn(btVector3(0, 0, 0));
	std::filesystem::remove(services.folder.path("tatooguy.sav"));
	skater->m_gear.m_currentId[Gear::WHEELS] = 1;
	skater->AssembleSkateboard();
	EXPECT_TRUE(std::filesystem::exists(services.folder.path("tatooguy.sav")));
	expectParts(3, 1, 2); // the first item of each list

	// The catalogue has no inventory for character 5: its board has no parts.
	services.character = 5;
	services.install();
	skater->AssembleSkateboard();
	expectParts(-1, -1, -1);
}
} // namespace
