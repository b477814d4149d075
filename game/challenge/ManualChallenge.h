// ManualChallenge: the required manual held on the conveyor from one end zone of the run to the other.
#ifndef GAME_CHALLENGE_MANUAL_CHALLENGE_H
#define GAME_CHALLENGE_MANUAL_CHALLENGE_H

#include "challenge/Challenge.h"

class ManualChallenge : public Challenge
{
public:
	//! `manualType`: 1 tail, 2 nose.
	explicit ManualChallenge(int manualType);
	void Update() override;
	bool IsCompleted() override;
	//! The skater starts a manual of `type` (1 tail, 2 nose) or ends its balance (-1).
	void setManual(int type) { m_isInManual = type == m_manualType; }
	//! Every movement step: whether the skater, in the required manual, rides the conveyor.
	void onConveyor(bool on);

	bool m_isInManual = false;
	bool m_triggeredStart = false;
	bool m_triggeredEnd = false;
	int m_manualType;
	int m_endZone = 0; // 0: a manual-end zone finishes the run, 1: a manual-start zone
	bool m_isOnConveyor = false;
};

#endif
