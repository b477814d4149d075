// MegaRampChallenge: waiting for the grind (objects 1 and 2 shown), then an attempt on the clock (object 3
// shown) that wins at the goal or runs out and waits again.
#include "challenge/MegaRampChallenge.h"

#include "challenge/ChallengeServices.h"
#include "events/GameEvents.h"

MegaRampChallenge::MegaRampChallenge(int goalScore, unsigned timeLimit)
	: m_nbTimeLimit(timeLimit)
	, m_nbGoalScore(goalScore)
{
	start(MEGA_RAMP);
	showWaiting(true);
	services().Raise(EvInitChallengeObjective());
	setMissingScore(m_nbGoalScore, 0);
	raiseScoreObjective();
	services().Raise(EvTrickResetScore());
}

void MegaRampChallenge::showWaiting(bool waiting) const
{
	services().SetChallengeObject(1, waiting);
	services().SetChallengeObject(2, waiting);
	services().SetChallengeObject(3, !waiting);
}

void MegaRampChallenge::ResetAttempt()
{
	m_nbStartTime = 0;
	m_nbScore = 0;
	m_grinded = m_inAirFromRamp = false;
}

void MegaRampChallenge::Update()
{
	readClock();
	if (!m_grinded)
	{
		showWaiting(true);
		return;
	}
	if (m_nbScore < m_nbGoalScore && m_nbStartTime != 0 && m_nbCurrentTime > m_nbStartTime + m_nbTimeLimit)
	{
		ResetAttempt(); // the attempt ran out
		showWaiting(true);
		return;
	}
	if (m_nbStartTime == 0)
		m_nbStartTime = m_nbCurrentTime; // the attempt's clock starts
	showWaiting(false);
	if (!m_inAirFromRamp)
		return;
	setMissingScore(m_nbGoalScore, m_nbScore);
	raiseScoreObjective();
	if (m_nbScore >= m_nbGoalScore)
	{
		saveBestScore(m_nbScore);
		m_result = true;
	}
}

bool MegaRampChallenge::IsCompleted()
{
	return cheatWin() || m_result;
}
