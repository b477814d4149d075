// SkaterInventoryDescriptorArray: the skater inventory file: record i names character i's item lists.
#include "skate/SkaterInventoryDescriptorArray.h"

#include "io/RecordFileReader.h"

namespace
{
void readFileNames(RecordFileReader& in, SkaterInventoryDescriptor& d)
{
	d.deckFile = in.ReadString();
	d.truckFile = in.ReadString();
	d.wheelFile = in.ReadString();
}
} // namespace

SkaterInventoryDescriptorArray::SkaterInventoryDescriptorArray(const char* fileName)
{
	// A catalogue file cut short keeps its whole records; what is missing reads as zero.
	RecordFileReader in(fileName, RecordFileReader::ShortValues::READ_AS_ZERO);
	m_num = in.ReadRecords(m_skaterInventoryDescriptorArray, &readFileNames);
	for (const std::unique_ptr<SkaterInventoryDescriptor>& skater : m_skaterInventoryDescriptorArray)
		skater->Init();
}

const SkaterInventoryDescriptor* SkaterInventoryDescriptorArray::Get(int skaterId) const
{
	if (skaterId < 0 || static_cast<unsigned>(skaterId) >= m_num)
		return nullptr;
	return m_skaterInventoryDescriptorArray[skaterId].get();
}
