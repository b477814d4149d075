// IWorldSkater: what the level asks of the player's skater while it loads and sorts its scenes.
#ifndef GAME_WORLD_I_WORLD_SKATER_H
#define GAME_WORLD_I_WORLD_SKATER_H

#include "aabbox3d.h"
#include "matrix4.h"
#include "quaternion.h"
#include "vector3d.h"
#include "zazMath.h"

#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include <string>

class btCollisionWorld;
class colObjectProperty;
class btPairCachingGhostObject;
class btBoxShape;
class ChaseCamera;
class ITargetable;

namespace zaz
{
namespace scene
{
class IMeshBuffer;
class ISceneNode;
} // namespace scene
} // namespace zaz

//! The skater as the world manager sees it: its scene, its placement on the ground after creation, the
//! per-challenge and per-grind counters the level's node texts fill in, and what the world frame reads,
//! calls and writes every frame (its state, its physics steps, the rail it may grind).
class IWorldSkater
{
public:
	//! Completion flags by challenge id as the character's record keeps them (ids 1 to 45).
	static constexpr int CHALLENGE_RECORDS = 46;
	//! Glow flags by glow number: numbers 1 to 15 (0 is no glow).
	static constexpr int GLOW_SLOTS = 16;
	static constexpr int GRIND_COUNT = 4;
	//! The skater's probe rays; the Down ray (under the body) is the first.
	static constexpr int PROBE_RAYS = 9;
	static constexpr int DOWN_RAY = 0;
	//! The most glowing objects counted for one challenge: one glow number each, from 1.
	static constexpr int MAX_VISIBLE_PER_CHALLENGE = GLOW_SLOTS - 1;

	virtual ~IWorldSkater() = default;

	//! The skater's root scene node (never null while the skater lives).
	virtual zaz::scene::ISceneNode* GetRootSceneNode() = 0;
	//! The node under which the board's effects (sparks) hang; null when the skater has no board.
	virtual zaz::scene::ISceneNode* GetSkateboardRootSceneNode() = 0;
	//! The skater as the cameras' target.
	virtual ITargetable* GetTargetable() = 0;
	//! First probe, placement on the ground and scene update after creation.
	virtual void PlaceOnGround(btCollisionWorld* world) = 0;

	// ---- what the world frame asks (the defaults answer as a skater standing still, in no challenge)
	//! The collision property under the down ray, and under the gravity ray; null when none.
	virtual const colObjectProperty* GetGroundProperty() const { return nullptr; }
	virtual const colObjectProperty* GetGravityProperty() const { return nullptr; }
	//! The kind of the current challenge (3 collect, 4 lap, 5 flying bullet, 7 transfer), -1 without one.
	virtual int GetCurrentChallengeType() const { return -1; }
	virtual bool IsCurrentChallengeCompleted() const { return false; }
	//! Whether the transfer challenge that runs has its transfer `id` done.
	virtual bool WasTransferCompleted(int /*id*/) const { return false; }
	//! Total milliseconds of the animation playing now.
	virtual float GetAnimTotalTime() const { return 0; }
	//! The rotation the skater faces (its target orientation); effects that follow it take it.
	virtual zaz::core::quaternion GetTargetRotation() const { return zaz::core::quaternion(); }
	//! Where the skater stands, and where it stood the frame before (its level object's own positions).
	virtual zaz::core::vector3df GetWorldPosition() const = 0;
	virtual zaz::core::vector3df GetPreviousWorldPosition() const = 0;
	//! Euler angles (degrees) of a rotation, as the skater turns its orientation into angles.
	virtual zaz::core::vector3df GetTargetOrientation(const zaz::core::quaternion& rotation) const;

	// ---- what the world frame calls
	//! Lays the skater's transform onto the ground it stands on (before a step on plain ground).
	virtual void TransposeWorldTransform() {}
	virtual void UpdatePrePhysic(int /*ms*/) {}
	virtual void UpdateAction(btCollisionWorld* /*world*/, float /*dt*/) {}
	virtual void UpdatePostPhysic(int /*ms*/) {}
	virtual void ResetControlUpdate() {}
	//! During replay playback, in place of the physics steps: the ground distance and rotation, the rays
	//! and the scene node brought up to the recorded state.
	virtual void UpdateForPlayback(btCollisionWorld* /*world*/, float /*dt*/) {}
	virtual void RefreshChallengeVisibility() {}
	//! Once the respawn fade has covered the screen: back to the own respawn point (tutorial), to the
	//! challenge's start while a challenge that asks for it runs, else to the nearest respawn point.
	virtual void RespawnAfterFade(bool /*tutorial*/) {}
	virtual void InitChallengeDialog() {}
	//! Places the skater at the named spawn point of an object map (a warp).
	virtual void Respawn(const char* /*objectMap*/, const char* /*spawnPoint*/) {}
	//! Unloads the automaton the skater runs now.
	virtual void UnloadCurrentAutomat() {}
	//! Loads the skater's own automaton ("Player.graphml").
	virtual void LoadPlayerAutomat() {}
	virtual void SetAnim(const char* /*name*/, bool /*loop*/, int /*blendMs*/, float /*speed*/) {}
	virtual void PlayCurAnimFromStart() {}
	virtual void BailTrick() {}
	virtual void SetMaxSpeed(float /*speed*/) {}
	//! Lands on the rail under the skater.
	virtual void ManageRailLanding(btCollisionWorld* /*world*/) {}
	//! The B button is held (the skater then does not land on rails).
	virtual bool IsHoldingB() const { return false; }
	//! Where the blob shadow lies, relative to the skater's origin, and how it turns.
	virtual zaz::core::vector3df GetShadowPosition() const { return zaz::core::vector3df(); }
	virtual zaz::core::quaternion GetShadowOrientation() const { return zaz::core::quaternion(); }
	//! How the guide arrow turns to point at the flying-bullet target.
	virtual zaz::core::quaternion GetArrowOrientation() const { return zaz::core::quaternion(); }
	//! The collect challenge running: takes a pickup, and whether it has it.
	virtual void CollectObject(zaz::scene::ISceneNode* /*node*/) {}
	virtual bool HasCollected(zaz::scene::ISceneNode* /*node*/) const { return false; }

	// ---- state the world frame reads (the skater's own fields: it writes them, the world reads them)
	//! Hit fraction of each probe ray along its length; 1 when it missed.
	float m_rayLambda[PROBE_RAYS] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
	float m_groundCollisionLimit = 0.5f; // below it the down ray touches the ground
	float m_jumpTime = 0;                // > 0 while a jump rises and falls (s); < 0 when none runs
	float m_heightFromFloor = 0;         // above the floor along the gravity ray; -1 over a void
	bool m_isDrowned = false;
	// Cleared when a respawn starts.
	bool m_isWallCollision = false;
	bool m_isNeedSlowingAfterWallCollision = false;
	bool m_isSlowingAfterWallCollision = false;
	bool m_isOnHugeRamp = false;
	bool m_isOnSpline = false;
	bool m_isOnGrind = false;
	bool m_isGoofy = false;
	bool m_isInChallenge = false;
	bool m_isInTutorial = false;
	bool m_isInOutro = false;
	bool m_isInDialog = false;
	bool m_isFallLand = false;
	bool m_landingTargetIsWater = false;
	float m_splineImmunity = -1.0f;
	float m_currentHeight = 0;
	bool m_isOnHelicopter = false;
	bool m_bRefreshChallengeVisibility = false;
	int m_challengeId = -1;
	int m_currentWaypoint = -1;
	bool m_ChallengeVisibility[GLOW_SLOTS] = {};
	bool m_isChallengeCompleted[CHALLENGE_RECORDS] = {};
	//! The movement of the last physics step (world units), the skater's velocity.
	btVector3 m_previousMovement{0, 0, 0};
	//! The orientation an in-air turn shows in place of the physics pose.
	btTransform m_manualOrientation = btTransform::getIdentity();
	//! The feet: origin of the ghost object's transform less this along its up axis.
	float m_controllerHalfHeight = 0;
	zaz::core::aabbox3df m_skateboardAABB{0, 0, 0, 0, 0, 0};

	// ---- the rail the world frame offers (written by the rail search)
	const zaz::scene::IMeshBuffer* m_currentSpline = nullptr;
	int m_currentSplineSegment = -1;
	zaz::core::vector3df m_currentSplinePoint;
	zaz::core::vector3df m_currentSplineAbsolutePos;
	bool m_currentSplineIsLip = false;
	bool m_currentSplineIsOnlyLip = false;
	int m_currentSplineChallengeId = -1;
	int m_currentSplineMaterial = -1; // WOOD, METAL, ASPHALT of the collision properties, or -1
	int m_splineGrindId = -1;
	int m_splineGlowId = -1;
	int m_currentGrindPart = -1;
	bool m_grindedCaravan = false;
	bool m_isFS = false; // meets the rail front side

	//! Glowing objects the level holds per challenge id, the tutorial's 41 to 45 included.
	int m_numChallengeVisibleObjects[CHALLENGE_RECORDS] = {};
	int m_grindPartSizes[GRIND_COUNT] = {};
	bool m_valveChallengeCompleted = false;

	//! On the ground: the down ray hit closer than the ground limit.
	bool IsOnGround() const { return m_rayLambda[DOWN_RAY] < m_groundCollisionLimit; }
	//! Shows or hides the glowing objects of glow number `glowId`; glow numbers and challenge ids come
	//! from the level's node texts, so numbers outside the tables change nothing.
	void SetGlowVisible(int glowId, bool visible)
	{
		if (glowId >= 0 && glowId < GLOW_SLOTS)
			m_ChallengeVisibility[glowId] = visible;
	}
	//! Glow numbers 1 to n of a challenge, n being the glowing objects the level load counted for it.
	void SetChallengeObjectsVisible(int challengeId, bool visible)
	{
		const int count = challengeId >= 0 && challengeId < CHALLENGE_RECORDS ? m_numChallengeVisibleObjects[challengeId] : 0;
		for (int glow = 1; glow <= count; ++glow)
			SetGlowVisible(glow, visible);
	}

	// ---- what the challenge givers look at
	//! The point the skater's camera looks from, which the challenge givers turn to; (0, 0, 0) when the
	//! skater keeps none (the givers then turn to the skater itself).
	virtual zaz::core::vector3df GetCameraPosition() const { return zaz::core::vector3df(); }
};

inline zaz::core::vector3df IWorldSkater::GetTargetOrientation(const zaz::core::quaternion& rotation) const
{
	zaz::core::vector3df euler;
	rotation.toEuler(euler);
	return euler * zaz::core::RADTODEG;
}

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
