// TransferChallenge: jumps from one ramp to another, each pair of ramps counted once, in one variant only
// from vertical ramps, in another only with a given trick in the air.
#ifndef GAME_CHALLENGE_TRANSFER_CHALLENGE_H
#define GAME_CHALLENGE_TRANSFER_CHALLENGE_H

#include "challenge/Challenge.h"
#include "challenge/RampTransfer.h"

#include <vector>

class TransferChallenge : public Challenge
{
public:
	//! `trickId`: name text id of the trick required in the air, -1 for none.
	TransferChallenge(int nbTransfers, bool vertOnly, int trickId);
	void Update() override;
	bool IsCompleted() override;
	//! A landing in another transfer zone than the take-off's; considered at the next update.
	void transferDone(RampTransfer transfer) { m_lastTransfer = transfer; }
	//! A landing that is no transfer.
	void resetTrickDone() { m_trickDone = false; }
	//! A trick completed during a jump from a transfer zone.
	void trickDone(int trickName)
	{
		if (trickName == m_trickId)
			m_trickDone = true;
	}
	//! The id is the start or the end of a counted transfer (its marker then goes out).
	bool wasTransferCompleted(int transferId) const;

	int m_nbTransfersNeeded;
	int m_nbTransfersDone = 0;
	bool m_vertOnly;
	int m_trickId;
	bool m_trickDone = false;
	// Intended: crash: five fixed records overflowed for a goal above five from the constant table.
	std::vector<RampTransfer> m_rampTransfers;
	RampTransfer m_lastTransfer;
};

#endif
