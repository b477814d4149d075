// ThreeGrindsChallenge: each marked rail grinded hides its marker; all three win on the next update.
#include "challenge/ThreeGrindsChallenge.h"

#include "challenge/ChallengeServices.h"
#include "events/GameEvents.h"

ThreeGrindsChallenge::ThreeGrindsChallenge()
{
	start(THREE_GRINDS);
	services().Raise(EvInitChallengeObjective());
	setCount(0, RAILS);
	raiseCountObjective();
}

int ThreeGrindsChallenge::grindedCount() const
{
	int count = 0;
	for (bool rail : m_grinded)
		count += rail ? 1 : 0;
	return count;
}

void ThreeGrindsChallenge::SetGrinded(int index)
{
	// Intended: crash: a grind id outside 1 to 3 wrote past the three rails' flags.
	if (index < 0 || index >= RAILS)
		return;
	m_grinded[index] = true;
	services().SetChallengeObject(index + 1, false);
	setCount(grindedCount(), RAILS);
	raiseCountObjective();
}

void ThreeGrindsChallenge::Update()
{
	readClock();
	if (grindedCount() < RAILS)
		return;
	setCount(RAILS, RAILS);
	raiseCountObjective();
	saveBestTime();
	m_result = true;
}

bool ThreeGrindsChallenge::IsCompleted()
{
	return cheatWin() || m_result;
}
