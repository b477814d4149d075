// SkateInventoryConfiguration: the equipment catalogue: part libraries, performance tables and each character's inventory.
#ifndef GAME_SKATE_SKATE_INVENTORY_CONFIGURATION_H
#define GAME_SKATE_SKATE_INVENTORY_CONFIGURATION_H

#include "skate/SkatePerformanceProfileDescriptorArray.h"
#include "skate/SkaterInventoryDescriptorArray.h"
#include "world/SimpleAnimatedObjectDescriptorArray.h"

class SkateInventoryConfiguration
{
public:
	// The catalogue files, in the application's resource folder.
	static const char* const DECK_LIBRARY_FILE;
	static const char* const TRUCK_LIBRARY_FILE;
	static const char* const WHEEL_LIBRARY_FILE;
	static const char* const DECK_PERFORMANCE_FILE;
	static const char* const TRUCK_PERFORMANCE_FILE;
	static const char* const WHEEL_PERFORMANCE_FILE;
	static const char* const SKATER_INVENTORY_FILE;

	//! Reads the libraries, the performance tables and the skater inventory with every character's
	//! lists, then resolves each inventory item to its library position. A missing or damaged file
	//! is logged and leaves its table empty.
	SkateInventoryConfiguration();

	//! Library position of item `itemId` of character `skaterId`'s list of kind `equipmentType`
	//! (0 deck, 1 truck, any other value wheels); -1 when the character or the item does not exist.
	int GetMapId(int skaterId, int equipmentType, int itemId) const;
	//! Character `skaterId`'s inventory; null when the catalogue has no such character.
	const SkaterInventoryDescriptor* GetSkaterInventory(int skaterId) const;
	//! The library of one kind, numbered as GetMapId.
	const SimpleAnimatedObjectDescriptorArray& GetLibrary(int equipmentType) const;

	SimpleAnimatedObjectDescriptorArray m_skateboardDeckDescriptorArray;
	SimpleAnimatedObjectDescriptorArray m_skateboardTruckDescriptorArray;
	SimpleAnimatedObjectDescriptorArray m_skateboardWheelDescriptorArray;
	SkatePerformanceProfileDescriptorArray m_skateboardDeckPerformanceArray;
	SkatePerformanceProfileDescriptorArray m_skateboardTruckPerformanceArray;
	SkatePerformanceProfileDescriptorArray m_skateboardWheelPerformanceArray;
	SkaterInventoryDescriptorArray m_skaterInventoryDescriptorArray;

private:
	void resolveLibraryPositions();
};

#endif
