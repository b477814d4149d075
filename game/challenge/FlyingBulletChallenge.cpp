// FlyingBulletChallenge: the target wins whatever the middle-zone counter says; the limit ends it.
#include "challenge/FlyingBulletChallenge.h"

#include "challenge/ChallengeServices.h"
#include "events/GameEvents.h"
#include "world/ZoneInformation.h"

// Polls the current zone in each update until the target zone is entered or the time runs out.
// Both endings set m_bReachedTarget, which IsCompleted reads, but only the target also sets
// m_result. The middle counter lives in the services and goes back to 0 at either ending.
FlyingBulletChallenge::FlyingBulletChallenge(unsigned goalTime)
	: m_nbGoalTime(goalTime)
{
	start(FLYING_BULLET);
	services().Raise(EvInitChallengeObjective());
	setCount(0, 1);
	raiseCountObjective();
}

void FlyingBulletChallenge::Update()
{
	readClock();
	const ChallengeServices& s = services();
	if (!timeLeft(m_nbGoalTime))
	{
		m_bReachedTarget = true;
		raiseTimer(0);
		s.Raise(EvDeinitChallengeObjective());
		s.SetMiddleCounter(0);
		return;
	}
	if (m_bReachedTarget)
		return;
	if (m_zoneInfo && m_zoneInfo->m_isFlyingBullet)
	{
		m_bReachedTarget = m_result = true;
		setCount(1, 1);
		raiseCountObjective();
		s.SetMiddleCounter(0);
		saveBestTime();
	}
	else if (m_zoneInfo && m_zoneInfo->m_isFlyingBulletMiddle >= 0 &&
	         m_zoneInfo->m_isFlyingBulletMiddle == s.MiddleCounter())
	{
		// A middle zone counts only when its number equals the counter: at 1, zone 1 moves it to 2
		// and zone 3 does nothing.
		s.SetMiddleCounter(s.MiddleCounter() + 1);
	}
	raiseTimer(secondsLeft(m_nbGoalTime));
}

bool FlyingBulletChallenge::IsCompleted()
{
	return cheatWin() || m_bReachedTarget;
}
