// SkaterInventoryDescriptor: one character's inventory: the files of its deck, truck and wheel lists, and the lists.
#include "skate/SkaterInventoryDescriptor.h"

void SkaterInventoryDescriptor::Init()
{
	m_deckArray = InventoryItemDescriptorArray(deckFile.c_str());
	m_truckArray = InventoryItemDescriptorArray(truckFile.c_str());
	m_wheelArray = InventoryItemDescriptorArray(wheelFile.c_str());
}

const InventoryItemDescriptorArray& SkaterInventoryDescriptor::GetItems(int equipmentType) const
{
	switch (equipmentType)
	{
	case 0:
		return m_deckArray;
	case 1:
		return m_truckArray;
	default:
		return m_wheelArray;
	}
}
