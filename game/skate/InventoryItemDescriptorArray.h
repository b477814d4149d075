// InventoryItemDescriptorArray: a list file of one character's items of one kind, in inventory order.
#ifndef GAME_SKATE_INVENTORY_ITEM_DESCRIPTOR_ARRAY_H
#define GAME_SKATE_INVENTORY_ITEM_DESCRIPTOR_ARRAY_H

#include "skate/InventoryItemDescriptor.h"

#include <memory>
#include <vector>

class InventoryItemDescriptorArray
{
public:
	//! An empty list.
	InventoryItemDescriptorArray() = default;
	//! Reads the big-endian list; a missing or damaged file gives an empty list (and a log line).
	explicit InventoryItemDescriptorArray(const char* fileName);

	//! The item at inventory position `index`; null outside 0 .. m_num - 1.
	const InventoryItemDescriptor* Get(int index) const;

	unsigned m_num = 0;
	std::vector<std::unique_ptr<InventoryItemDescriptor>> m_inventoryItemDescriptorArray;
};

#endif
