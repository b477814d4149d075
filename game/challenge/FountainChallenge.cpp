// FountainChallenge: the objective reads 0/1 until the loops reach the goal and 1/1 then.
#include "challenge/FountainChallenge.h"

#include "challenge/ChallengeServices.h"
#include "events/GameEvents.h"

// Compares the loops of the current grind with the goal while the skater is grinding.
// setIsGrinding zeroes the loops, so Update must see the goal reached before the grind ends;
// m_result then keeps the win.
FountainChallenge::FountainChallenge(int nbLoops)
	: m_nbGoalRotation(nbLoops)
{
	start(FOUNTAIN);
	services().Raise(EvInitChallengeObjective());
	setCount(0, 1);
	raiseCountObjective();
}

void FountainChallenge::Update()
{
	readClock();
	if (!m_isGrinding)
		return;
	const bool reached = m_nbRotations >= m_nbGoalRotation;
	setCount(reached ? 1 : 0, 1);
	raiseCountObjective();
	if (!reached)
		return;
	saveBestTime();
	m_result = true;
}

bool FountainChallenge::IsCompleted()
{
	return cheatWin() || m_result;
}
