// SkateInventoryConfiguration: the equipment catalogue: part libraries, performance tables and each character's inventory.
#include "skate/SkateInventoryConfiguration.h"

#include <strings.h>

// Loads the equipment catalogue and links each character's items to the part libraries. The
// constructor reads all the tables, then looks up every inventory item by name and stores its
// library position in the item. Later lookups through GetMapId read that stored number and compare
// no names. The performance tables are only loaded here.
const char* const SkateInventoryConfiguration::DECK_LIBRARY_FILE = "./SkateboardDeckLibrary.gmap";
const char* const SkateInventoryConfiguration::TRUCK_LIBRARY_FILE = "./SkateboardTruckLibrary.gmap";
const char* const SkateInventoryConfiguration::WHEEL_LIBRARY_FILE = "./SkateboardWheelLibrary.gmap";
const char* const SkateInventoryConfiguration::DECK_PERFORMANCE_FILE = "./SkateboardDeckPerformanceProfile.gmap";
const char* const SkateInventoryConfiguration::TRUCK_PERFORMANCE_FILE = "./SkateboardTruckPerformanceProfile.gmap";
const char* const SkateInventoryConfiguration::WHEEL_PERFORMANCE_FILE = "./SkateboardWheelPerformanceProfile.gmap";
const char* const SkateInventoryConfiguration::SKATER_INVENTORY_FILE = "./SkaterInventory.gmap";

namespace
{
// Bounds the kind numbers 0 to 2, which must mean the same in GetLibrary and in the skater's
// GetItems.
const int EQUIPMENT_KINDS = 3; // deck, truck, wheels

//! The last library position whose name equals `name` without regard to case; 0 when none does.
int libraryPosition(const SimpleAnimatedObjectDescriptorArray& library, const std::string& name)
{
	// The search runs to the end, so a later duplicate wins: for "Oak", a library of "oak",
	// "Pine", "OAK" gives 2. A result of 0 can mean the first entry or no match.
	int position = 0;
	for (unsigned i = 0; i < library.m_num; ++i)
	{
		if (strcasecmp(library.Get(static_cast<int>(i))->name.c_str(), name.c_str()) == 0)
			position = static_cast<int>(i);
	}
	return position;
}
} // namespace

SkateInventoryConfiguration::SkateInventoryConfiguration()
	: m_skateboardDeckDescriptorArray(DECK_LIBRARY_FILE)
	, m_skateboardTruckDescriptorArray(TRUCK_LIBRARY_FILE)
	, m_skateboardWheelDescriptorArray(WHEEL_LIBRARY_FILE)
	, m_skateboardDeckPerformanceArray(DECK_PERFORMANCE_FILE)
	, m_skateboardTruckPerformanceArray(TRUCK_PERFORMANCE_FILE)
	, m_skateboardWheelPerformanceArray(WHEEL_PERFORMANCE_FILE)
	, m_skaterInventoryDescriptorArray(SKATER_INVENTORY_FILE)
{
	// Runs in the body because the libraries and the inventory, all members, must be loaded before
	// names can be matched.
	resolveLibraryPositions();
}

void SkateInventoryConfiguration::resolveLibraryPositions()
{
	for (const std::unique_ptr<SkaterInventoryDescriptor>& skater : m_skaterInventoryDescriptorArray.m_skaterInventoryDescriptorArray)
	{
		for (int kind = 0; kind < EQUIPMENT_KINDS; ++kind)
		{
			// Items are changed in place, so the positions hold only as long as the libraries keep
			// their order.
			for (const std::unique_ptr<InventoryItemDescriptor>& item : skater->GetItems(kind).m_inventoryItemDescriptorArray)
				item->m_index = libraryPosition(GetLibrary(kind), item->name);
		}
	}
}

const SimpleAnimatedObjectDescriptorArray& SkateInventoryConfiguration::GetLibrary(int equipmentType) const
{
	switch (equipmentType)
	{
	case 0:
		return m_skateboardDeckDescriptorArray;
	case 1:
		return m_skateboardTruckDescriptorArray;
	default:
		return m_skateboardWheelDescriptorArray;
	}
}

const SkaterInventoryDescriptor* SkateInventoryConfiguration::GetSkaterInventory(int skaterId) const
{
	return m_skaterInventoryDescriptorArray.Get(skaterId);
}

int SkateInventoryConfiguration::GetMapId(int skaterId, int equipmentType, int itemId) const
{
	const SkaterInventoryDescriptor* skater = GetSkaterInventory(skaterId);
	// A missing character or item ends as null and gives -1, while an existing item whose name
	// matched nothing gives 0.
	const InventoryItemDescriptor* item = skater ? skater->GetItems(equipmentType).Get(itemId) : nullptr;
	return item ? item->m_index : -1;
}
