// FountainChallenge: loops around the fountain's rail within one grind.
#ifndef GAME_CHALLENGE_FOUNTAIN_CHALLENGE_H
#define GAME_CHALLENGE_FOUNTAIN_CHALLENGE_H

#include "challenge/Challenge.h"

class FountainChallenge : public Challenge
{
public:
	explicit FountainChallenge(int nbLoops);
	void Update() override;
	bool IsCompleted() override;
	//! A grind starts or ends: the loops count from 0 again.
	void setIsGrinding(bool grinding)
	{
		m_isGrinding = grinding;
		m_nbRotations = 0;
	}
	bool isGrinding() const { return m_isGrinding; }
	void IncrementRotation() { ++m_nbRotations; }
	void setInitialGrindSegment(int segment) { m_initialSegment = segment; }
	int getInitialGrindSegment() const { return m_initialSegment; }
	void setOnInitialGrindSegment(bool on) { m_isOnInitialSegment = on; }
	bool isOnInitialGrindSegment() const { return m_isOnInitialSegment; }

	bool m_isGrinding = false;
	int m_nbRotations = 0;
	int m_nbGoalRotation;
	int m_initialSegment = -1;
	bool m_isOnInitialSegment = false;
};

#endif
