// InventoryItemDescriptorArray: a list file of one character's items of one kind, in inventory order.
#include "skate/InventoryItemDescriptorArray.h"

#include "io/RecordFileReader.h"

namespace
{
void readItem(RecordFileReader& in, InventoryItemDescriptor& item)
{
	item.defaultItem = in.ReadInt();
	item.name = in.ReadString();
	item.unlock = in.ReadInt();
	item.unlockKitId = in.ReadInt();
}
} // namespace

InventoryItemDescriptorArray::InventoryItemDescriptorArray(const char* fileName)
{
	// A catalogue file cut short keeps its whole records; what is missing reads as zero.
	RecordFileReader in(fileName, RecordFileReader::ShortValues::READ_AS_ZERO);
	m_num = in.ReadRecords(m_inventoryItemDescriptorArray, &readItem);
}

const InventoryItemDescriptor* InventoryItemDescriptorArray::Get(int index) const
{
	if (index < 0 || static_cast<unsigned>(index) >= m_num)
		return nullptr;
	return m_inventoryItemDescriptorArray[index].get();
}
