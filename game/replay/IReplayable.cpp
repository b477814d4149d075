// IReplayable: the record size, fixed once.
#include "replay/IReplayable.h"

void IReplayable::InitReplayable()
{
	if (m_replaySize < 0)
		m_replaySize = CalculateReplaySize();
}

int IReplayable::GetReplaySize()
{
	if (m_replaySize < 0)
		m_replaySize = CalculateReplaySize();
	return m_replaySize;
}
