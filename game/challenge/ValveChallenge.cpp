// ValveChallenge: each valve zone counts once; the goal opens the valve with its sound.
#include "challenge/ValveChallenge.h"

#include "challenge/ChallengeServices.h"
#include "events/GameEvents.h"
#include "world/ZoneInformation.h"

#include <algorithm>

ValveChallenge::ValveChallenge(int nbValves)
	: m_nbValvesToHit(nbValves)
{
	start(VALVE);
	services().Raise(EvInitChallengeObjective());
	setCount(0, m_nbValvesToHit);
	raiseCountObjective();
}

void ValveChallenge::Update()
{
	readClock();
	if (!m_isGrinding || !m_zoneInfo || !m_zoneInfo->m_isValve)
		return;
	const int zone = m_zoneInfo->m_zoneId;
	// Intended: crash: a valve past the goal overflowed the five slots and undid the win (count above the goal).
	if (m_nbValvesHit < m_nbValvesToHit && std::find(m_valvesHit.begin(), m_valvesHit.end(), zone) == m_valvesHit.end())
	{
		m_valvesHit.push_back(zone);
		++m_nbValvesHit;
	}
	// Every update spent grinding in a valve zone after the goal opens the valve again.
	if (m_nbValvesHit == m_nbValvesToHit)
	{
		services().PlaySound("rust_valv_open_wav");
		m_result = true;
		saveBestTime();
		services().SetChallengeObject(1, false);
	}
	setCount(m_nbValvesHit, m_nbValvesToHit);
	raiseCountObjective();
}

bool ValveChallenge::IsCompleted()
{
	return cheatWin() || m_nbValvesHit == m_nbValvesToHit;
}
