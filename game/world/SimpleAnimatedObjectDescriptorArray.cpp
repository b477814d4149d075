// SimpleAnimatedObjectDescriptorArray: a descriptor table file (equipment and character libraries), by position.
#include "world/SimpleAnimatedObjectDescriptorArray.h"

#include "io/RecordFileReader.h"

namespace
{
void readDescriptor(RecordFileReader& in, SimpleAnimatedObjectDescriptor& d)
{
	d.animFileName = in.ReadString();
	d.extraInfo1 = in.ReadString();
	d.meshFileName = in.ReadString();
	d.name = in.ReadString();
	d.order = in.ReadInt();
}
} // namespace

SimpleAnimatedObjectDescriptorArray::SimpleAnimatedObjectDescriptorArray(const char* fileName)
{
	// A catalogue file cut short keeps its whole records; what is missing reads as zero.
	RecordFileReader in(fileName, RecordFileReader::ShortValues::READ_AS_ZERO);
	m_num = in.ReadRecords(m_simpleAnimatedObjectDescriptor, &readDescriptor);
}

const SimpleAnimatedObjectDescriptor* SimpleAnimatedObjectDescriptorArray::Get(int index) const
{
	if (index < 0 || static_cast<unsigned>(index) >= m_num)
		return nullptr;
	return m_simpleAnimatedObjectDescriptor[index].get();
}
