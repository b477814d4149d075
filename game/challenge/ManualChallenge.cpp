// ManualChallenge: a run starts in an end zone of either kind and finishes in the other kind while the
// skater rides the conveyor in the required manual.
#include "challenge/ManualChallenge.h"

#include "challenge/ChallengeServices.h"
#include "events/GameEvents.h"
#include "world/ZoneInformation.h"

ManualChallenge::ManualChallenge(int manualType)
	: m_manualType(manualType)
{
	start(MANUAL);
	services().Raise(EvInitChallengeObjective());
	setCount(0, 1);
	raiseCountObjective();
}

void ManualChallenge::onConveyor(bool on)
{
	if (!m_isInManual)
		return;
	if (on)
		m_isOnConveyor = true;
	else if (m_isOnConveyor)
		m_triggeredStart = m_isOnConveyor = false; // left the conveyor: the run is cancelled
}

void ManualChallenge::Update()
{
	readClock();
	const ZoneInformation* zone = m_zoneInfo;
	if (!m_triggeredStart)
	{
		if (m_isInManual && zone && (zone->m_isManualStart || zone->m_isManualEnd))
		{
			m_triggeredStart = true;
			m_endZone = zone->m_isManualStart ? 0 : 1;
		}
		return;
	}
	if (!m_isInManual)
	{
		m_triggeredStart = false;
		return;
	}
	const bool finish = zone && (m_endZone == 0 ? zone->m_isManualEnd : zone->m_isManualStart);
	if (m_isOnConveyor && finish)
	{
		m_triggeredEnd = m_result = true;
		setCount(1, 1);
		raiseCountObjective();
		saveBestTime();
	}
}

bool ManualChallenge::IsCompleted()
{
	return cheatWin() || m_triggeredEnd;
}
