// Trophy: the transfer, water-slide, car, rail-rider and challenge-streak rules.
#include "trophy/Trophy.h"

#include "core/Application.h"

#include <algorithm>
#include <utility>

// Turns gameplay events into trophy unlocks with a few flags and counters kept between calls. Some
// hooks only note a step; the hook that closes a sequence tests those notes, calls unlock and
// clears the progress, so a repeat reports the trophy again. An empty unlock function sends the id
// to the application.
Trophy::Trophy(std::function<void(int)> unlock)
	: m_unlock(std::move(unlock))
{
}

void Trophy::unlock(int id) const
{
	if (m_unlock)
		m_unlock(id);
	else
		Application::GetInstance().UnlockTrophy(id);
}

void Trophy::OverTheRainbowGrindDone()
{
	if (!m_grindedOnRainbow)
		return;
	unlock(OVER_RAINBOW);
	m_grindedOnRainbow = 0;
}

void Trophy::MelonSquasherTrickDone(int trickId)
{
	if (trickId == MELON_TRICK)
		m_trickDone = true;
}

void Trophy::ResetMelonSquasher()
{
	m_trickDone = false;
	m_nbTransfersDone = 0;
}

// The melon trick in the air of each of two transfers, the second leaving from where the first landed and
// not landing back where the first started.
void Trophy::TransferDone(RampTransfer transfer)
{
	if (transfer.m_from == transfer.m_too || !m_trickDone)
	{
		ResetMelonSquasher();
		return;
	}
	if (m_nbTransfersDone == 0)
	{
		if (transfer.m_from != NO_ATTEMPT_ZONE)
		{
			m_rampFirstTransfer = transfer;
			m_nbTransfersDone = 1;
		}
		// The second transfer needs a melon trick of its own.
		m_trickDone = false;
		return;
	}
	// After a first transfer 2 to 5, 5 to 7 unlocks but 5 to 2 does not.
	if (transfer.m_from == m_rampFirstTransfer.m_too && transfer.m_too != m_rampFirstTransfer.m_from)
		unlock(MELON_SQUASHER);
	ResetMelonSquasher();
}

void Trophy::LandedInPool()
{
	if (!m_doveFromSky)
		return;
	unlock(SKYDIVING);
	m_doveFromSky = false;
}

void Trophy::StopGrinding()
{
	// A stop without a start is not counted.
	if (m_isGrinding && ++m_nbGrindDone == 3)
	{
		unlock(RAIL_RIDER);
		m_nbGrindDone = 0;
	}
	m_isGrinding = false;
}

void Trophy::WaterslidesGrindDone(int grindId)
{
	const int* first = waterslidesGrindDone;
	const int* counted = first + nbWaterslidesGrindDone;
	if (std::find(first, counted, grindId) != counted)
		return;
	// The index stays within 0-2, because the count returns to 0 as soon as it reaches 3.
	waterslidesGrindDone[nbWaterslidesGrindDone++] = grindId;
	if (nbWaterslidesGrindDone == 3)
	{
		unlock(WATERSLIDES);
		nbWaterslidesGrindDone = 0;
	}
}

void Trophy::Jumped()
{
	if (m_isOnCar)
		m_jumpedFromCar = true;
}

void Trophy::IsOnCar(bool onCar)
{
	// A false report also forgets the jump, so one sent between take-off and landing ends the hop.
	if (!onCar)
	{
		m_isOnCar = m_jumpedFromCar = false;
		return;
	}
	if (m_jumpedFromCar)
	{
		unlock(CAR_HOPPER);
		m_jumpedFromCar = false;
	}
	else
		m_isOnCar = true;
}

void Trophy::ChallengeDone()
{
	// A bail voids this challenge and the streak before it.
	if (m_bailedDuringChallenge)
	{
		m_bailedDuringChallenge = 0;
		m_nbChallengeDone = 0;
		return;
	}
	if (++m_nbChallengeDone > 2)
	{
		unlock(BRING_IT_ON);
		m_bailedDuringChallenge = 0;
		m_nbChallengeDone = 0;
	}
}

void Trophy::ResetBringItOn()
{
	m_bailedDuringChallenge = 0;
	m_nbChallengeDone = 0;
}
