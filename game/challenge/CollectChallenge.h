// CollectChallenge: distinct items of the level picked up before a time limit, remembered by the names of
// their scene nodes.
#ifndef GAME_CHALLENGE_COLLECT_CHALLENGE_H
#define GAME_CHALLENGE_COLLECT_CHALLENGE_H

#include "challenge/Challenge.h"

#include <string>
#include <vector>

namespace zaz
{
namespace scene
{
class ISceneNode;
} // namespace scene
} // namespace zaz

class CollectChallenge : public Challenge
{
public:
	CollectChallenge(int nbCollectables, unsigned goalTime);
	void Update() override;
	bool IsCompleted() override;
	//! Records an item in reach (the world offers it every frame); an item is recorded once.
	void collectObject(zaz::scene::ISceneNode* node);
	//! The item counts as collected (from the update after it was recorded).
	bool hasCollected(zaz::scene::ISceneNode* node) const;

	zaz::u32 m_nbGoalTime;
	int m_nbCollectables;
	int m_nbCollected = 0;
	bool m_updateObjective = false;
	//! Names of the recorded items in the order they came, at most one per item of the goal.
	// Intended: crash: fifteen slots of 31 characters overflowed for a larger goal and merged long names.
	std::vector<std::string> m_collectedObjects;
};

#endif
