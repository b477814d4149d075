// RoofChallenge: won in the first update inside the roof-challenge zone.
#include "challenge/RoofChallenge.h"

#include "challenge/ChallengeServices.h"
#include "events/GameEvents.h"
#include "world/ZoneInformation.h"

// Waits for the zone flag m_isRoofChallenge and then records the win and the best time.
// m_bReachedTarget latches, so staying in the zone or leaving it changes nothing afterwards, and
// no time limit applies.
RoofChallenge::RoofChallenge()
{
	start(ROOF);
	services().Raise(EvInitChallengeObjective());
	setCount(0, 1);
	raiseCountObjective();
}

void RoofChallenge::Update()
{
	readClock();
	if (m_bReachedTarget || !m_zoneInfo || !m_zoneInfo->m_isRoofChallenge)
		return;
	m_bReachedTarget = m_result = true;
	setCount(1, 1);
	raiseCountObjective();
	saveBestTime();
}

bool RoofChallenge::IsCompleted()
{
	return cheatWin() || m_bReachedTarget;
}
