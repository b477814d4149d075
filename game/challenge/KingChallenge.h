// KingChallenge: the goal score within one grind of the challenge's rail (in one variant, entered from a
// lip trick).
#ifndef GAME_CHALLENGE_KING_CHALLENGE_H
#define GAME_CHALLENGE_KING_CHALLENGE_H

#include "challenge/Challenge.h"

class KingChallenge : public Challenge
{
public:
	KingChallenge(int goalScore, bool lipOnly);
	void Update() override;
	bool IsCompleted() override;
	//! A landed combo's total counts only during the grind.
	void AddHighScore(int score);
	void setIsGrinding(bool grinding) { m_isGrinding = grinding; }
	bool isGrinding() const { return m_isGrinding; }

	int m_nbGoalScore;
	int m_nbCurrentScore = 0;
	bool m_lipOnly;
	bool m_isGrinding = false;
	bool m_isCountingPoints = false;
};

#endif
