// SkatePerformanceProfileDescriptorArray: a performance table file; row i rates character or library item i.
#include "skate/SkatePerformanceProfileDescriptorArray.h"

#include "io/RecordFileReader.h"

namespace
{
void readRow(RecordFileReader& in, SkatePerformanceProfileDescriptor& d)
{
	d.characterVoices = in.ReadString();
	d.hangTimeStars = in.ReadInt();
	d.jumpHeightStars = in.ReadInt();
	d.lipStabilityStars = in.ReadInt();
	d.manualStabilityStars = in.ReadInt();
	d.maxSpeedStars = in.ReadInt();
	d.name = in.ReadString();
	d.numCharacterVoice = in.ReadInt();
	d.railStabilityStars = in.ReadInt();
	d.trickSpeedStars = in.ReadInt();
	d.turnSpeedStars = in.ReadInt();
}
} // namespace

SkatePerformanceProfileDescriptorArray::SkatePerformanceProfileDescriptorArray(const char* fileName)
{
	// A catalogue file cut short keeps its whole records; what is missing reads as zero.
	RecordFileReader in(fileName, RecordFileReader::ShortValues::READ_AS_ZERO);
	m_num = in.ReadRecords(m_skatePerformanceProfileDescriptor, &readRow);
}

const SkatePerformanceProfileDescriptor* SkatePerformanceProfileDescriptorArray::Get(int index) const
{
	if (index < 0 || static_cast<unsigned>(index) >= m_num)
		return nullptr;
	return m_skatePerformanceProfileDescriptor[index].get();
}
