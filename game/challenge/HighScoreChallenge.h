// HighScoreChallenge: landed combos add up to a goal score within a time limit.
#ifndef GAME_CHALLENGE_HIGH_SCORE_CHALLENGE_H
#define GAME_CHALLENGE_HIGH_SCORE_CHALLENGE_H

#include "challenge/Challenge.h"

class HighScoreChallenge : public Challenge
{
public:
	HighScoreChallenge(int goalScore, unsigned goalTime);
	void Update() override;
	bool IsCompleted() override;
	//! A landed combo's total (the HUD calls it).
	void AddHighScore(int score);
	//! Sets the score to the goal.
	void HighScoreDone() { m_nbCurrentScore = m_nbGoalScore; }

	zaz::u32 m_nbGoalTime;
	int m_nbGoalScore;
	int m_nbCurrentScore = 0;
};

#endif
