// CollectChallenge: the count moves on in the update after items were recorded; the limit or the goal ends
// it.
#include "challenge/CollectChallenge.h"

#include "challenge/ChallengeServices.h"
#include "events/GameEvents.h"

#include "ISceneNode.h"

#include <algorithm>

// Counts distinct scene-node names towards a goal within a time limit. collectObject stores a name
// and sets m_updateObjective; the next Update turns the vector's size into m_nbCollected, so the
// shown count and hasCollected lag behind the recording until then. Reaching the goal sets
// m_result, while running out of time ends the challenge without it.
CollectChallenge::CollectChallenge(int nbCollectables, unsigned goalTime)
	: m_nbGoalTime(goalTime)
	, m_nbCollectables(nbCollectables)
{
	start(COLLECT);
	services().Raise(EvInitChallengeObjective());
	setCount(0, m_nbCollectables);
	raiseCountObjective();
}

void CollectChallenge::collectObject(zaz::scene::ISceneNode* node)
{
	if (!node || m_nbCollectables < 1 || static_cast<int>(m_collectedObjects.size()) >= m_nbCollectables)
		return;
	const std::string name = node->getName();
	if (std::find(m_collectedObjects.begin(), m_collectedObjects.end(), name) != m_collectedObjects.end())
		return;
	m_collectedObjects.push_back(name);
	m_updateObjective = true;
}

bool CollectChallenge::hasCollected(zaz::scene::ISceneNode* node) const
{
	if (!node)
		return false;
	// Names are appended in order, so the first m_nbCollected are the ones already counted: with
	// three stored and two counted, the third still reads as not collected.
	const auto counted = m_collectedObjects.begin() + std::min<std::ptrdiff_t>(m_nbCollected, m_collectedObjects.size());
	return std::find(m_collectedObjects.begin(), counted, std::string(node->getName())) != counted;
}

void CollectChallenge::Update()
{
	readClock();
	const ChallengeServices& s = services();
	// Tested before the pending items, so a name recorded just before the limit passed no longer
	// counts.
	if (m_nbCollected == m_nbCollectables || !timeLeft(m_nbGoalTime))
	{
		raiseTimer(0);
		s.Raise(EvDeinitChallengeObjective());
		return;
	}
	if (m_updateObjective)
	{
		m_nbCollected = static_cast<int>(m_collectedObjects.size());
		setCount(m_nbCollected, m_nbCollectables);
		raiseCountObjective();
		if (m_nbCollected == m_nbCollectables)
		{
			saveBestTime();
			m_result = true;
			s.Raise(EvDeinitChallengeObjective());
		}
		m_updateObjective = false;
	}
	raiseTimer(secondsLeft(m_nbGoalTime));
}

bool CollectChallenge::IsCompleted()
{
	if (cheatWin())
		return true;
	readClock();
	return m_nbCollected == m_nbCollectables || !timeLeft(m_nbGoalTime);
}
