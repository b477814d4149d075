// IWorldSkater: what the level asks of the player's skater while it loads and sorts its scenes.
#ifndef GAME_WORLD_I_WORLD_SKATER_H
#define GAME_WORLD_I_WORLD_SKATER_H

#include <string>

class btCollisionWorld;
class btPairCachingGhostObject;
class btBoxShape;
class ChaseCamera;
class ITargetable;

namespace zaz
{
namespace scene
{
class ISceneNode;
} // namespace scene
} // namespace zaz

//! The skater as the world manager sees it: its scene, its placement on the ground after creation, and
//! the per-challenge and per-grind counters the level's node texts fill in.
class IWorldSkater
{
public:
	static constexpr int CHALLENGE_COUNT = 41;
	static constexpr int GRIND_COUNT = 4;
	//! The most glowing objects counted for one challenge.
	static constexpr int MAX_VISIBLE_PER_CHALLENGE = 16;

	virtual ~IWorldSkater() = default;

	//! The skater's root scene node (never null while the skater lives).
	virtual zaz::scene::ISceneNode* GetRootSceneNode() = 0;
	//! The node under which the board's effects (sparks) hang; null when the skater has no board.
	virtual zaz::scene::ISceneNode* GetSkateboardRootSceneNode() = 0;
	//! The skater as the cameras' target.
	virtual ITargetable* GetTargetable() = 0;
	//! First probe, placement on the ground and scene update after creation.
	virtual void PlaceOnGround(btCollisionWorld* world) = 0;

	int m_numChallengeVisibleObjects[CHALLENGE_COUNT] = {};
	int m_grindPartSizes[GRIND_COUNT] = {};
	bool m_valveChallengeCompleted = false;
};

//! What the skater is made from (the skater resource's model, its animations and where it starts).
struct SkaterSpawn
{
	std::string model;
	std::string animation;
	std::string spawnWorld;
	std::string spawnPoint;
	ChaseCamera* camera = nullptr;
	btPairCachingGhostObject* ghost = nullptr;
	btBoxShape* box = nullptr;
};

#endif
