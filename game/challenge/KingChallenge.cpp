// KingChallenge: each grind on the rail is scored from 0; the goal reached during one grind wins.
#include "challenge/KingChallenge.h"

#include "challenge/ChallengeServices.h"
#include "challenge/ScoreSum.h"
#include "events/GameEvents.h"

KingChallenge::KingChallenge(int goalScore, bool lipOnly)
	: m_nbGoalScore(goalScore)
	, m_lipOnly(lipOnly)
{
	start(KING);
	services().Raise(EvInitChallengeObjective());
	setMissingScore(m_nbGoalScore, 0);
	raiseScoreObjective();
	services().Raise(EvTrickResetScore());
}

void KingChallenge::AddHighScore(int score)
{
	if (m_isGrinding)
		m_nbCurrentScore = ScoreSum(m_nbCurrentScore, score);
}

void KingChallenge::Update()
{
	readClock();
	if (!m_isCountingPoints)
	{
		if (!m_isGrinding)
			return;
		m_nbCurrentScore = 0; // a grind begins
		m_isCountingPoints = true;
	}
	setMissingScore(m_nbGoalScore, m_nbCurrentScore);
	raiseScoreObjective();
	if (m_nbCurrentScore >= m_nbGoalScore)
	{
		saveBestScore(m_nbCurrentScore);
		m_result = true;
	}
	if (!m_isGrinding)
		m_isCountingPoints = false; // the next grind starts again from 0
}

bool KingChallenge::IsCompleted()
{
	return cheatWin() || m_result;
}
