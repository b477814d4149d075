// TransferChallenge: the landing reported since the last update is counted, dropped as a repeated pair, or
// dropped for want of the required trick.
#include "challenge/TransferChallenge.h"

#include "challenge/ChallengeServices.h"
#include "events/GameEvents.h"

#include <algorithm>

// Counts jumps between distinct pairs of ramps. transferDone leaves one landing in m_lastTransfer,
// and the next Update judges it against the counted pairs and the required trick, then empties it.
// A second landing before that update replaces the first.
TransferChallenge::TransferChallenge(int nbTransfers, bool vertOnly, int trickId)
	: m_nbTransfersNeeded(nbTransfers)
	, m_vertOnly(vertOnly)
	, m_trickId(trickId)
{
	start(TRANSFER);
	services().Raise(EvInitChallengeObjective());
	setCount(0, m_nbTransfersNeeded);
	raiseCountObjective();
}

bool TransferChallenge::wasTransferCompleted(int transferId) const
{
	return std::any_of(m_rampTransfers.begin(), m_rampTransfers.end(), [transferId](const RampTransfer& t) {
		return t.m_from == transferId || t.m_too == transferId;
	});
}

void TransferChallenge::Update()
{
	readClock();
	if (m_nbTransfersDone < m_nbTransfersNeeded && m_lastTransfer.m_from != -1)
	{
		const RampTransfer landing = m_lastTransfer;
		// Direction does not matter: once 2 to 5 is counted, 5 to 2 is a repeat.
		const bool repeated = std::any_of(m_rampTransfers.begin(), m_rampTransfers.end(),
		                                  [&landing](const RampTransfer& t) { return t.Joins(landing); });
		if (!repeated && (m_trickId == -1 || m_trickDone))
		{
			m_rampTransfers.push_back(landing);
			setCount(++m_nbTransfersDone, m_nbTransfersNeeded);
			raiseCountObjective();
			if (m_nbTransfersDone == m_nbTransfersNeeded)
			{
				m_result = true;
				saveBestTime();
			}
		}
		// The trick is used up by this landing even when the pair was a repeat, so the next jump
		// needs the trick again.
		m_trickDone = false;
	}
	// Back to -1, or the same landing would be judged again in the next update.
	m_lastTransfer = RampTransfer();
}

bool TransferChallenge::IsCompleted()
{
	return cheatWin() || m_nbTransfersDone == m_nbTransfersNeeded;
}
