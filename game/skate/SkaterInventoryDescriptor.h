// SkaterInventoryDescriptor: one character's inventory: the files of its deck, truck and wheel lists, and the lists.
#ifndef GAME_SKATE_SKATER_INVENTORY_DESCRIPTOR_H
#define GAME_SKATE_SKATER_INVENTORY_DESCRIPTOR_H

#include "skate/InventoryItemDescriptorArray.h"

#include <memory>
#include <string>

class SkaterInventoryDescriptor
{
public:
	//! Reads the three lists named by the file fields, in the order deck, truck, wheels.
	void Init();

	//! The list of one kind: 0 decks, 1 trucks, any other value wheels (as the saved gear kinds).
	const InventoryItemDescriptorArray& GetItems(int equipmentType) const;

	std::string deckFile;
	std::string truckFile;
	std::string wheelFile;
	// Empty until Init; a list file that cannot be read stays empty.
	InventoryItemDescriptorArray m_deckArray;
	InventoryItemDescriptorArray m_truckArray;
	InventoryItemDescriptorArray m_wheelArray;
};

#endif
