// RoofChallenge: the roof-top zone reached.
#ifndef GAME_CHALLENGE_ROOF_CHALLENGE_H
#define GAME_CHALLENGE_ROOF_CHALLENGE_H

#include "challenge/Challenge.h"

// Holds one latch, m_bReachedTarget, which Update sets on the win and IsCompleted reads.
class RoofChallenge : public Challenge
{
public:
	RoofChallenge();
	void Update() override;
	bool IsCompleted() override;

	bool m_bReachedTarget = false;
};

#endif
