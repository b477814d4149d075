// InventoryItemDescriptor: one item of a character's deck, truck or wheel list, and its library position.
#ifndef GAME_SKATE_INVENTORY_ITEM_DESCRIPTOR_H
#define GAME_SKATE_INVENTORY_ITEM_DESCRIPTOR_H

#include <string>

struct InventoryItemDescriptor
{
	int defaultItem = 0; // non-zero: chosen when the character's equipment is first set up
	std::string name;    // name of the library item, compared without regard to case
	int unlock = 0;      // non-zero: available from the start
	int unlockKitId = 0; // kit id of the item's saved element; negative for none
	int m_index = 0;     // position of the item in the library of its kind (0 when no name matches)
};

#endif
