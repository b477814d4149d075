// HighScoreChallenge: the missing points and the seconds left shown every frame; the goal counts only
// when reached before the limit.
#include "challenge/HighScoreChallenge.h"

#include "challenge/ChallengeServices.h"
#include "challenge/ScoreSum.h"
#include "events/GameEvents.h"

HighScoreChallenge::HighScoreChallenge(int goalScore, unsigned goalTime)
	: m_nbGoalTime(goalTime)
	, m_nbGoalScore(goalScore)
{
	start(HIGH_SCORE);
	services().Raise(EvInitChallengeObjective());
	setMissingScore(m_nbGoalScore, m_nbCurrentScore);
	raiseScoreObjective();
	services().Raise(EvTrickResetScore());
}

void HighScoreChallenge::AddHighScore(int score)
{
	m_nbCurrentScore = ScoreSum(m_nbCurrentScore, score);
}

void HighScoreChallenge::Update()
{
	if (m_bIsPaused)
		return;
	readClock();
	const bool inTime = timeLeft(m_nbGoalTime);
	if (m_nbCurrentScore < m_nbGoalScore)
	{
		if (inTime)
		{
			setMissingScore(m_nbGoalScore, m_nbCurrentScore);
			raiseScoreObjective();
		}
		raiseTimer(secondsLeft(m_nbGoalTime));
		return;
	}
	if (!inTime)
		return; // reached too late: the challenge has failed
	setMissingScore(m_nbGoalScore, m_nbCurrentScore);
	raiseScoreObjective();
	raiseTimer(secondsLeft(m_nbGoalTime));
	m_result = true;
	saveBestScore(m_nbCurrentScore);
}

bool HighScoreChallenge::IsCompleted()
{
	if (cheatWin())
		return true;
	readClock();
	return timeLeft(m_nbGoalTime) ? m_result : true;
}
