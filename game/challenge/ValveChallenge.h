// ValveChallenge: distinct valve zones passed while grinding.
#ifndef GAME_CHALLENGE_VALVE_CHALLENGE_H
#define GAME_CHALLENGE_VALVE_CHALLENGE_H

#include "challenge/Challenge.h"

#include <vector>

class ValveChallenge : public Challenge
{
public:
	explicit ValveChallenge(int nbValves);
	void Update() override;
	bool IsCompleted() override;
	//! The skater enters a grind (true) or its balance ends (false).
	void setGrinding(bool grinding) { m_isGrinding = grinding; }

	bool m_isGrinding = false;
	//! Zone ids of the valves counted, in order.
	std::vector<int> m_valvesHit;
	int m_nbValvesToHit;
	int m_nbValvesHit = 0;
};

#endif
