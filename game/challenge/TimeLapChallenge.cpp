// TimeLapChallenge: only the waypoint with the expected id counts; the end zone wins when it is expected.
#include "challenge/TimeLapChallenge.h"

#include "challenge/ChallengeServices.h"
#include "events/GameEvents.h"
#include "world/ZoneInformation.h"

// Compares the current zone's time-lap id with m_currentWaypoint, which starts at 1 and moves on
// at each match. Reaching the end zone or the limit sets m_bReachedTarget and stops further
// updates; only the end zone sets m_result.
TimeLapChallenge::TimeLapChallenge(unsigned goalTime, int waypoints)
	: m_nbGoalTime(goalTime)
	, m_waypoints(waypoints)
{
	start(TIME_LAP);
	services().Raise(EvInitChallengeObjective());
	setCount(0, m_waypoints);
	raiseCountObjective();
}

void TimeLapChallenge::Update()
{
	readClock();
	if (m_bReachedTarget)
		return;
	if (!timeLeft(m_nbGoalTime))
	{
		raiseTimer(0);
		m_bReachedTarget = true;
		return;
	}
	if (m_zoneInfo && m_zoneInfo->m_timelapId == m_currentWaypoint)
	{
		setCount(++m_displayWay, m_waypoints);
		raiseCountObjective();
		if (m_zoneInfo->m_timelapEnd)
		{
			m_result = m_bReachedTarget = true;
			saveBestTime();
		}
		// Moving on at once keeps a skater who stays in zone 1 from counting it again, as zone 2
		// is now expected.
		++m_currentWaypoint;
	}
	raiseTimer(secondsLeft(m_nbGoalTime));
}

bool TimeLapChallenge::IsCompleted()
{
	return cheatWin() || m_bReachedTarget;
}
