// A character's default equipment from the catalogue: statuses, chosen items, kit ids, and lists longer than the gear.
#include "skate/SkaterConfiguration.h"

#include "skate/SkateInventoryConfiguration.h"
#include "support/EquipmentCatalogue.h"

#include <gtest/gtest.h>

namespace
{
using E = Gear::GearElement;
} // namespace

TEST(DefaultEquipment, FollowsTheCharacterInventory)
{
	TempAppFolder app;
	writeEquipmentCatalogue(app, {
		{0, "DeckA", 1, -1, {}},
		{1, "DeckB", 0, 4, {}},
		{1, "DeckC", 1, 7, {}}, // the later default wins
		{0, "DeckA", 0, -1, {}},
	});
	const SkateInventoryConfiguration catalogue;
	SkaterConfiguration c;
	c.m_gear.m_elements[0][3].m_kitId = 9; // no kit in the inventory: kept
	c.m_gear.m_elements[0][4] = {E::UNLOCKED_NEW, 5}; // past the list: kept
	ASSERT_TRUE(c.UnlockDefaultEquipment(0, catalogue));

	const Gear& gear = c.m_gear;
	const zaz::s32 statuses[] = {E::UNLOCKED, E::LOCKED, E::UNLOCKED, E::LOCKED, E::UNLOCKED_NEW};
	const zaz::s8 kits[] = {-1, 4, 7, 9, 5};
	for (int i = 0; i < 5; ++i)
	{
		EXPECT_EQ(gear.m_elements[0][i].m_status, statuses[i]) << i;
		EXPECT_EQ(gear.m_elements[0][i].m_kitId, kits[i]) << i;
	}
	EXPECT_EQ(gear.m_currentId[0], 2);
	EXPECT_EQ(gear.m_currentId[1], 2); // no default among the trucks
	EXPECT_EQ(gear.m_elements[2][1].m_status, E::LOCKED);
	EXPECT_EQ(gear.m_nbElements[0], 0);

	const SkaterConfiguration second(1, catalogue);
	EXPECT_EQ(second.m_skaterId, 1);
	EXPECT_EQ(second.m_gear.m_currentId[2], 0);
	EXPECT_EQ(second.m_gear.m_elements[2][0].m_kitId, 3);
}

TEST(DefaultEquipment, UnknownCharacterChangesNothing)
{
	TempAppFolder app;
	writeEquipmentCatalogue(app, {});
	const SkateInventoryConfiguration catalogue;
	SkaterConfiguration c;
	const std::vector<zaz::u8> before = c.ToImage();
	EXPECT_FALSE(c.UnlockDefaultEquipment(99, catalogue));
	EXPECT_FALSE(c.UnlockDefaultEquipment(-1, catalogue));
	EXPECT_EQ(c.ToImage(), before);
}

TEST(DefaultEquipment, ListLongerThanTheGearStopsAtItsSixteenItems)
{
	TempAppFolder app;
	std::vector<CatalogueItem> decks(20, CatalogueItem{0, "DeckA", 1, 1, {}});
	decks[18].defaultItem = 1; // cannot be chosen: the gear has no element for it
	writeEquipmentCatalogue(app, decks);
	const SkateInventoryConfiguration catalogue;
	EXPECT_EQ(catalogue.GetMapId(0, 0, 19), 0);

	SkaterConfiguration c;
	ASSERT_TRUE(c.UnlockDefaultEquipment(0, catalogue));
	for (int i = 0; i < Gear::MAX_ELEMENTS; ++i)
		EXPECT_EQ(c.m_gear.m_elements[0][i].m_status, E::UNLOCKED) << i;
	EXPECT_EQ(c.m_gear.m_elements[1][0].m_status, E::UNLOCKED); // the trucks' own, not an overrun
	EXPECT_EQ(c.m_gear.m_elements[1][1].m_status, E::LOCKED);
	EXPECT_EQ(c.m_gear.m_elements[1][1].m_kitId, -1);
	EXPECT_EQ(c.m_gear.m_currentId[0], 2);
}
