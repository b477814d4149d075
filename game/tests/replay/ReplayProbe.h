// A replayable of a chosen record size that stamps each record with its tag and a running counter and logs
// the counters it is given back, for the replay tests.
#ifndef GAME_TESTS_REPLAY_REPLAY_PROBE_H
#define GAME_TESTS_REPLAY_REPLAY_PROBE_H

#include "io/BufferStream.h"
#include "io/LittleEndian.h"
#include "replay/IReplayable.h"

#include <vector>

//! Record: the tag byte, the counter (32 bits, little-endian), then the tag repeated to the record's end.
class ReplayProbe : public IReplayable
{
public:
	ReplayProbe(int size, bool commandBased, zaz::u8 tag) : m_size(size), m_commandBased(commandBased), m_tag(tag) {}

	void InitReplayable() override
	{
		IReplayable::InitReplayable();
		m_bCmdBased = m_commandBased;
	}
	int CalculateReplaySize() const override { return m_size; }

	void UpdateRecordReplay(BufferStream& frame) override
	{
		std::vector<zaz::u8> record(m_size, m_tag);
		writeLE32(&record[1], static_cast<zaz::u32>(m_counter++));
		frame.Write(record.data(), m_size);
	}

	void UpdatePlaybackReplay(BufferStream& frame) override
	{
		std::vector<zaz::u8> record(m_size, 0);
		frame.Read(record.data(), m_size);
		applied.push_back(record[0] == m_tag ? static_cast<int>(readLE32(&record[1])) : -1);
	}
	void EnterPlaybackReplay() override { ++entered; }
	void ExitPlaybackReplay() override { ++exited; }

	//! The counters read back, in order (-1 for a record without this probe's tag).
	std::vector<int> applied;
	int entered = 0;
	int exited = 0;

private:
	int m_size;
	bool m_commandBased;
	zaz::u8 m_tag;
	int m_counter = 0;
};

#endif
