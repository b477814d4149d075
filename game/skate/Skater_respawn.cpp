// Skater respawn: the floor history, and putting the skater back at a named point, a spawn table's pose,
// the nearest respawn point, the floor history or a challenge's start or finish, its motion state cleared.
#include "skate/Skater.h"

#include "camera/ChaseCamera.h"
#include "challenge/MegaRampChallenge.h"
#include "data/FileManager.h"
#include "events/GameEvents.h"
#include "world/SpawnPoints.h"
#include "world/WorldManager.h"
#include "world/colObjectProperty.h"

#include "ISceneNode.h"
#include "world/BulletVectors.h"

#include <cmath>
#include <cstdio>

namespace
{
//! The floor history takes a new entry at most this often (ms of virtual time).
const zaz::u32 FLOOR_HISTORY_INTERVAL = 500;
//! The respawn-point search starts this far above the feet.
const float RESPAWN_SEARCH_LIFT = 20.0f;
const float RAD_TO_DEG = 57.295776f;
} // namespace

void Skater::UpdateFloorHistory(zaz::u32 virtualNow)
{
	if (virtualNow - m_timerPreviousFloor <= FLOOR_HISTORY_INTERVAL || m_previousFloorType != colObjectProperty::FLOOR)
		return;
	for (int i = FLOOR_HISTORY - 1; i > 0; --i)
	{
		m_previousFloorPositions[i] = m_previousFloorPositions[i - 1];
		m_previousOrientation[i] = m_previousOrientation[i - 1];
		m_previousTurnAngle[i] = m_previousTurnAngle[i - 1];
	}
	m_previousFloorPositions[0] = toBullet(m_position);
	m_ghostObject->getWorldTransform().getBasis().getRotation(m_previousOrientation[0]);
	m_previousTurnAngle[0] = m_turnAngle;
	m_timerPreviousFloor = virtualNow;
}

zaz::core::vector3df Skater::getRespawnPosition() const
{
	return toVector(m_previousFloorPositions[OLDEST_FLOOR_ENTRY]);
}

zaz::core::quaternion Skater::getRespawnOrientation() const
{
	const btQuaternion& q = m_previousOrientation[OLDEST_FLOOR_ENTRY];
	zaz::core::quaternion orientation(q.x(), q.y(), q.z());
	return orientation.normalize();
}

void Skater::Respawn(const char* gmap, const char* name)
{
	if (m_isManualRespawn)
	{
		m_HelicopterRespawn = false;
		return;
	}
	// A trick under way does not follow the skater to the point (a trick list's run keeps it, its balance
	// stopped): a grab done while falling off the park would otherwise score on arrival.
	const int challenge = GetCurrentChallengeType();
	if (challenge == Challenge::TRICK_LIST || challenge == Challenge::TRICK_ANY_ORDER)
		stopBalance(true);
	else
		BailTrick();
	m_grindExitAutomat = -1;
	LevelObject::Init(gmap, name);
	std::snprintf(m_respawnGmap, sizeof(m_respawnGmap), "%s", gmap ? gmap : "");
	std::snprintf(m_respawnName, sizeof(m_respawnName), "%s", name ? name : "");
	clearManualTurning();
	InitPhysic();
	standOnPoint();
	clearJumpLeftovers();
	WorldManager* world = WorldManager::GetInstance();
	// Intended: wrong result: the frame's one collision refresh has already run around the place the skater left, so
	// refreshing it again was a no-op and the rays found no ground (or a deadly one) under the point.
	if (world)
		world->SwitchOnBodiesAroundSkater();
	settleAfterRespawn(m_world);
	LoadPlayerAutomat();
	SetSkaterToPositionToGround();
	// Intended: wrong result: the ghost's basis is not transposed on landing; every reader takes it by rows, so the alternating convention turned the skater by its inverse rotation.
	m_roofTopId = -1;
	UpdatePrePhysic(1);
	if (m_world)
		updateAction(m_world, 0.001f);
	UpdatePostPhysic(1);
	if (m_camera)
		m_camera->ResetState(true);
	showScoreAfterRespawn();
	if (world)
		world->m_currentAreaId = -1; // looked up again
	m_isFallLand = false;
}

void Skater::Respawn(const zaz::core::vector3df* position, const zaz::core::quaternion*, float turnAngle)
{
	stopBalance(true);
	m_grindExitAutomat = -1;
	WorldManager* world = WorldManager::GetInstance();
	const zaz::core::vector3df searchFrom = m_position + zaz::core::vector3df(0, 0, RESPAWN_SEARCH_LIFT);
	zaz::scene::ISceneNode* respawnPoint = world ? world->GetNearestRespawnPoint(searchFrom) : nullptr;
	auto* megaRamp = dynamic_cast<MegaRampChallenge*>(m_currentChallenge.get());
	if (megaRamp)
		megaRamp->ResetAttempt();
	else if (!m_heliZone)
		m_HugeRampRespawn = m_HelicopterRespawn = false;
	clearManualTurning();

	const SpawnPose* table = nullptr;
	HelicopterSpawnPoint heli;
	RoofTopSpawnPoint roof;
	// Fallen off the mega ramp during its challenge: back up to the helicopter for another attempt.
	if (m_HelicopterRespawn || (m_isOnHugeRamp && megaRamp))
		table = &(heli = HelicopterSpawnPoint::GetHelicopterUp());
	else if (m_HugeRampRespawn)
		table = &(heli = HelicopterSpawnPoint::GetHelicopterDown());
	else if (m_RoofTopRespawn)
		table = &(roof = RoofTopSpawnPoint::GetRespawnPosition(m_roofTopId));

	if (table)
	{
		standAtPose(*table);
		m_HugeRampRespawn = false;
		m_roofTopId = -1;
	}
	else if (respawnPoint && !m_isInTutorial)
	{
		InitPhysic();
		const zaz::core::quaternion& q = respawnPoint->getRotation();
		float angle = 2.0f * Math::SAFE_ACOS(q.W);
		if (q.Z < 0.0f)
			angle = -angle;
		placeUpright(respawnPoint->getAbsolutePosition(), angle);
	}
	else if (position)
	{
		InitPhysic();
		placeUpright(*position, turnAngle);
		m_doNotCastGravityRay = true;
	}
	else
	{
		LevelObject::Init(DEFAULT_START_MAP, DEFAULT_START_POINT);
		InitPhysic();
		standOnPoint();
	}
	m_PowerSlideAngleSpeed = 0.0f;
	clearJumpLeftovers();
	m_timeSlowAfterCollision = 0.0f;
	m_isWallCollision = m_isSlowingAfterWallCollision = m_isNeedSlowingAfterWallCollision = false;
	m_isWallRiding = false;
	// Intended: wrong result: the frame's one collision refresh has already run around the place the skater fell to, so
	// refreshing it again was a no-op and the rays found no ground under the new place.
	if (world)
		world->SwitchOnBodiesAroundSkater();
	settleAfterRespawn(m_world);
	SetSkaterToPositionToGround();
	m_HelicopterRespawn = m_RoofTopRespawn = false;
	UpdateSceneNode();
	if (m_camera)
		m_camera->ResetState(true);
	LoadPlayerAutomat();
	m_isFallLand = false;
	showScoreAfterRespawn();
}

void Skater::LoadPlayerAutomat()
{
	LoadAutomat(FileManager::GetId("player.graphml"), true);
}

void Skater::RespawnAfterFade(bool tutorial)
{
	if (tutorial)
	{
		Respawn(nullptr, nullptr, 0.0f);
		return;
	}
	// A fall during a challenge the player has not finished yet starts it again from its start point.
	if (m_currentChallenge && !m_currentChallenge->IsCompleted() && m_respawnChallenge)
	{
		SetMaxSpeed(0);
		ChallengeRespawn(false);
		ResetChallenge();
		ResetCameraPos();
		LoadPlayerAutomat();
		return;
	}
	const zaz::core::vector3df position = getRespawnPosition();
	const zaz::core::quaternion orientation = getRespawnOrientation();
	Respawn(&position, &orientation, getRespawnTurnAngle());
}

void Skater::ChallengeRespawn(bool finish)
{
	ChallengeSpawnPoint point;
	if (finish)
	{
		if (m_npcChallengeId < 0)
			return;
		m_respawnChallenge = true;
		raise(EvHideScore());
		m_selectedCallengeId = -1;
		point = ChallengeSpawnPoint::GetChallengeFinishSpawn();
	}
	else
	{
		if (m_challengeId < 0)
			return;
		point = ChallengeSpawnPoint::GetChallengeSpawn(m_challengeId);
		if (point.m_challengeId < 0)
			return; // no start point for this challenge: it is not respawned
	}
	standAtPose(point);
}

void Skater::standAtPose(const SpawnPose& pose)
{
	m_position = pose.m_position;
	// Intended: wrong result: angles turned into radians before InitPhysic turned them again left the ghost facing almost
	// straight ahead while the turn angle took the pose's yaw; kept in degrees, both face the pose's way.
	m_yaw = pose.m_yaw, m_pitch = pose.m_pitch, m_roll = pose.m_roll;
	InitPhysic();
	standOnPoint();
}

void Skater::standOnPoint()
{
	// Intended: wrong result: a point of a map or a table marks the feet; a ghost centred on it stood sunk half its height
	// into the floor, which the drop to the ground (never upwards) left as it was.
	placeUpright(m_position, m_turnAngle);
}

void Skater::placeUpright(const zaz::core::vector3df& feet, float turnAngle)
{
	m_position = feet + zaz::core::vector3df(0, 0, m_halfHeight);
	m_turnAngle = turnAngle;
	m_yaw = turnAngle * RAD_TO_DEG;
	btTransform pose;
	pose.setIdentity();
	pose.setRotation(btQuaternion(btVector3(0, 0, 1), turnAngle));
	pose.setOrigin(toBullet(m_position));
	m_ghostObject->setWorldTransform(pose);
}

void Skater::clearManualTurning()
{
	m_manualTurningAngle = m_manualTurningCurrentSpeed = 0.0f;
	m_manualTurningStartTime = m_manualTurningCurrentTime = 0;
	m_turnedInAir = false;
}

void Skater::clearJumpLeftovers()
{
	m_animNameBeforeJump[0] = '\0';
	m_preObj = m_GoTOSidewalkAnimStep = -1;
	m_landingTargetIsWater = false;
	m_landingDeltaTime = 0.0f;
	m_isBailing = false;
}

void Skater::showScoreAfterRespawn()
{
	raise(EvShowScore());
	m_isInChallengeMenu = false;
}

void Skater::settleAfterRespawn(btCollisionWorld* world)
{
	m_previousAngleChange = 0.0f;
	m_previousAxisChange.setValue(0, 0, 1);
	m_inAirFromVert = false;
	m_vertAirSpeedId = GetMaxSpeedIndice() - 1; // -1 when stopped or between classes
	m_jumpingOnRamp = false;
	const btTransform& pose = m_ghostObject->getWorldTransform();
	const btVector3 feet = pose.getOrigin() - pose.getBasis()[2] * m_halfHeight;
	m_position.set(feet.x(), feet.y(), feet.z());
	UpdateSceneNode();
	if (!world)
		return;
	world->updateAabbs();
	world->performDiscreteCollisionDetection();
	CastAllRays(world, PLACEMENT_RAY_STEP);
}

void Skater::SetSkaterToPositionToGround()
{
	// The bodies of the new place are switched on before the ray looks for its ground.
	if (WorldManager* manager = WorldManager::GetInstance())
		manager->m_bCollisionUpdateDone = false;
	UpdateWorldBodies();
	if (m_world)
	{
		m_rayToCast[RayInfo::Gravity] = true;
		CastAllRays(m_world, PLACEMENT_RAY_STEP);
	}
	CalculateHeightFromFloor();
	if (m_heightFromFloor < 0.0f)
		return; // no floor: the skater stays where it is
	m_position.Z -= m_heightFromFloor;
	btTransform pose = m_ghostObject->getWorldTransform();
	pose.getOrigin().setZ(pose.getOrigin().z() - m_heightFromFloor);
	m_ghostObject->setWorldTransform(pose);
}
