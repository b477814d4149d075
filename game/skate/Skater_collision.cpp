// Skater collision reactions: pushing off walls and obstacles seen by the side and front rays or touched by the last
// step, turning along them, impact and wall-ride clips, bails and rail landings, the slow-down after a head-on hit, the
// ramp and wall distances the camera reads, and the collision sounds.
#include "skate/Skater.h"

#include "core/Application.h"
#include "core/Random.h"
#include "data/FileManager.h"
#include "script/ISoundManager.h"
#include "skate/GroundKinds.h"
#include "skate/SkaterServices.h"
#include "world/WorldManager.h"
#include "world/colObjectProperty.h"
#include "world/BulletVectors.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
const float RAD_TO_DEG = 57.295776f;
const float NO_DISTANCE = 1000000.0f;
//! Side rays: a wall closer than this fraction (66 units of 500) is touched; nearer than MIN_WALL_GAP it is the
//! skater's own box overlapping it and is ignored.
const float SIDE_TOUCH_FRACTION = 0.132f;
const float SIDE_RAY_LENGTH = 500.0f;
const float MIN_WALL_GAP = 10.0f;
const float LEFT_CLEARANCE = 60.0f, RIGHT_CLEARANCE = 50.0f;
const float FRONT_TOUCH_FRACTION = 0.0066f;
const float FRONT_RAY_LENGTH = 10000.0f;
//! Below this |z| a touching normal is an upright wall; above it a slope, rail top or roof.
const float UPRIGHT_WALL_Z = 0.05f;
//! Two collisions this close (ms) turn the same way.
const zaz::u32 SAME_TURN_MS = 400;
//! The skater ends up running along the wall, turned this far from it (a quarter turn less it).
const float WALL_CLEARANCE_TURN = 0.02f;
const float QUARTER_TURN_LESS_CLEARANCE = 1.5507964f;
const float PUSH_OFF = 25.0f;
//! Normals closer than this (cosine of 45 degrees) are of the same wall.
const float SAME_WALL_COS = 0.7071f;
const float BIG_FALL_HEIGHT = 50.0f;


bool isQualifyingObstacle(const colObjectProperty* record)
{
	if (!record || record->m_properties.empty())
		return false;
	const int first = record->m_properties[0];
	if (first == colObjectProperty::WALL || first == colObjectProperty::RAIL)
		return true;
	if (record->m_properties.size() < 2)
		return false;
	const int second = record->m_properties[1];
	return second == colObjectProperty::FENCE || second == colObjectProperty::TRASH_CONTAINER;
}

bool contains(const char* text, const char* part) { return text && std::strstr(text, part); }


ISoundManager* sounds() { return SkaterServices::Get().sound; }

bool soundPlaying(const char* part)
{
	ISoundManager* sound = sounds();
	return sound && sound->IsSoundExtPlaying(part, -1);
}

void playSound(const char* name)
{
	if (ISoundManager* sound = sounds())
		sound->playEx(FileManager::GetId(name), nullptr, false, 1.0f, 0, 1.0f, nullptr);
}

//! The sound of an obstacle kind; null when it has none.
const char* obstacleSound(int kind)
{
	switch (kind)
	{
	case colObjectProperty::WOOD:
	case colObjectProperty::METAL:
	case colObjectProperty::ASPHALT:
	case colObjectProperty::CONCRETE_WALL:
	case colObjectProperty::BRICK_WALL:
	case colObjectProperty::PICNIC_TABLE: return "wall_collision_wav";
	case colObjectProperty::TRASH_CAN: return "impact_trash_can_wav";
	case colObjectProperty::TRASH_CONTAINER: return "impact_trash_container_wav";
	case colObjectProperty::FENCE: return "fence_hit_wav";
	case colObjectProperty::METAL_DOOR: return "metal_door_collision_wav";
	case colObjectProperty::OUTDOOR_TOILET: return "outdoor_toilet_collision_wav";
	case colObjectProperty::POLICE_CAR:
	case colObjectProperty::TAXI:
	case colObjectProperty::BUS:
	case colObjectProperty::LIMOUSINE:
	case colObjectProperty::NORMAL_CAR: return "car_collision_wav";
	default: return nullptr;
	}
}

//! A vehicle's hit sounds: the percent chance constant and the ';'-separated list (empty entries skipped).
struct VehicleSounds
{
	int kind;
	const char* chanceKey;
	const char* list;
};
const VehicleSounds s_vehicleSounds[] = {
    {colObjectProperty::POLICE_CAR, "PlayPoliceCarHitSND", "sfx_police_siren_short_1.wav;sfx_police_siren_short_2.wav"},
    {colObjectProperty::TAXI, "PlayTaxiHitSND",
        "sfx_car_alarm_1.wav;sfx_car_alarm_2.wav;vfx_female_npc_argh.wav;vfx_male_"
        "npc_hey.wav;vfx_female_npc_hey.wav"},
    {colObjectProperty::BUS, "PlayBusHitSND",
        ";vfx_female_npc_argh.wav;vfx_male_npc_hey.wav;vfx_female_npc_woah.wav;"
        "vfx_female_npc_hey.wav;"
        "vfx_male_npc_hey.wav;vfx_male_npc_woah.wav"},
    {colObjectProperty::LIMOUSINE, "PlayLimousineHitSND", "sfx_car_alarm_1.wav;sfx_car_alarm_2.wav"},
    // Every other vehicle sounds like a normal car.
    {colObjectProperty::NORMAL_CAR, "PlayNormalCarHitSND",
        "sfx_car_alarm_1.wav;sfx_car_alarm_2.wav;vfx_female_npc_argh.wav;vfx_male_"
        "npc_hey.wav;"
        "vfx_female_npc_woah.wav;vfx_female_npc_hey.wav;vfx_male_npc_hey.wav;vfx_"
        "male_npc_woah.wav"},
};

const VehicleSounds& vehicleSounds(int kind)
{
	for (const VehicleSounds& entry : s_vehicleSounds)
		if (entry.kind == kind)
			return entry;
	return s_vehicleSounds[sizeof(s_vehicleSounds) / sizeof(s_vehicleSounds[0]) - 1];
}

//! Entry `index` of a ';'-separated list, empty entries skipped; empty when there is none.
std::string listEntry(const char* list, int index)
{
	std::string entry;
	int found = 0;
	for (const char* p = list;; ++p)
	{
		if (*p == ';' || *p == '\0')
		{
			if (!entry.empty() && found++ == index)
				return entry;
			entry.clear();
			if (*p == '\0')
				return std::string();
		}
		else
		{
			entry += *p;
		}
	}
}

int listSize(const char* list)
{
	int count = 0;
	while (!listEntry(list, count).empty())
		++count;
	return count;
}

//! Whether a wall of normal `c` is another than the one a wall ride is pushed off at its end by `rideExitPush`: it
//! stands across the ride's way, as the far wall of an inner corner does.
bool isAnotherWall(const btVector3& c, const btVector3& rideExitPush)
{
	return rideExitPush.isZero() || c.dot(rideExitPush.normalized()) < SAME_WALL_COS;
}

//! The entry clip of a wall ride: front side (true) or back side, by stance, wall side and orientation.
bool wallRideFrontSide(bool goofy, int orientation, bool wallLeft)
{
	if (orientation == -1)
		return goofy ? !wallLeft : wallLeft;
	if (orientation == 1)
		return goofy ? wallLeft : !wallLeft;
	return false;
}
} // namespace

void Skater::UpdateRampCollision(btCollisionWorld*)
{
	const btVector3 v = m_previousMovement;
	m_isGoingVertical =
	    !v.isZero() && !(m_isDoingAir && m_inAirFromVert) && v.normalized().z() >= 0.85f && AnyWheelOnGround();
}

void Skater::ReactToCollision(btCollisionWorld* world)
{
	btVector3 moving(m_previousMovement.x(), m_previousMovement.y(), 0.0f);
	if (m_isDropIn || moving.isZero())
		return;
	moving.normalize();
	// Intended: wrong result: an ollie taken standing against a low wall crashed as it left the ground, the rays cast on the ground below the wall's top read as a wall met in the air, and the ollie was lost; the step that jumps off the ground reacts to nothing those rays saw.
	if (m_raysCastOnGround && m_jumpTime > 0.0f)
		return;

	WallContact wall = findWallContact();
	if (wall.touch.isZero() || !wall.isWall)
	{
		slowDownOnLanding();
		return;
	}
	if (wall.box)
		wall.rideable = false;
	const btVector3 forward = m_ghostObject->getWorldTransform().getBasis()[1];
	const float impact = Math::SAFE_ACOS(wall.touch.dot(forward));
	const bool vertToRamp = m_inAirFromVert && m_landingTargetIsRamp;
	const bool airReaction = !OnGround() && !(vertToRamp && !wall.box) && !WorldIsRespawning();

	if (std::fabs(wall.touch.z()) >= UPRIGHT_WALL_Z)
	{
		if ((OnGround() && m_isOnSpline) || (!OnGround() && (m_isOnSpline || airReaction)))
			railLandingOrBail(world, wall.rail);
		slowDownOnLanding();
		return;
	}

	btVector3 c = wall.box ? wall.touch : -wall.touch;
	c.setZ(0.0f);
	const bool startsWallRide = !c.isZero() && !m_inAirFromVert && !m_isWallRiding && m_firstAirWallCollision
	    && !OnGround() && wall.rideable && m_manualRotationToDo <= 0.0f
	    && std::fabs(impact) * RAD_TO_DEG >= PlayerConstant("MinWallRideAngle")
	    && m_heightFromFloor > PlayerConstant("MinWallRideStartHeight");
	if (startsWallRide && !soundPlaying("wallride"))
	{
		char name[32];
		std::snprintf(name, sizeof(name), "wallride_%d_wav", Random::GetRandom(1, 3));
		playSound(name);
	}
	if (!c.isZero())
		c.normalize();

	bool turnRight = moving.cross(c).z() < 0.0f;
	float a = 0.0f;
	if (c != moving)
	{
		a = Math::SAFE_ACOS(c.dot(moving));
		if (std::fabs(a) < SIMD_HALF_PI && !m_collidedObject)
			return; // moving away from the wall
	}
	if (SkaterServices::Get().Now() - m_lastCollisionTurnTime < SAME_TURN_MS)
		turnRight = m_isLastCollisionTurnRight;
	if (!turnRight)
		a = -a;

	if (m_isWallRiding && isAnotherWall(c, m_wallRideExitOffset))
	{
		// Intended: wrong result: a wall ride into an inner corner turned the skater along the second wall but kept the push-off off it for the ride's end, so the box stayed in that wall, stopped, sliding down the corner; meeting another wall ends the ride.
		btTransform pose = m_ghostObject->getWorldTransform();
		exitWallRide(pose);
		m_ghostObject->setWorldTransform(pose);
	}
	if (!m_isWallCollision)
		firstWallContact(world, wall, c, a, turnRight, startsWallRide, moving, vertToRamp);
	turnAlongWall(c, a, turnRight);
	slowDownOnLanding();
}

Skater::WallContact Skater::findWallContact()
{
	WallContact wall;
	float d = NO_DISTANCE;
	btTransform pose = m_ghostObject->getWorldTransform();
	const btVector3 side = pose.getBasis()[0];
	auto takeFlags = [&](const colObjectProperty* record, int ray)
	{
		const int first = GroundKinds::Of(record);
		wall.rideable = wall.rideable || (first == colObjectProperty::WALL && record->m_canWallRide);
		wall.isWall = wall.isWall || first == colObjectProperty::WALL || first == colObjectProperty::RAIL;
		wall.rail = wall.rail || (first == colObjectProperty::RAIL && m_rayNormal[ray].z() > 0.5f);
	};
	const colObjectProperty* left = RayRecord(RayInfo::Left);
	if (m_rayLambda[RayInfo::Left] < SIDE_TOUCH_FRACTION && isQualifyingObstacle(left)
	    && m_rayLambda[RayInfo::Left] * SIDE_RAY_LENGTH > MIN_WALL_GAP)
	{
		d = m_rayLambda[RayInfo::Left] * SIDE_RAY_LENGTH;
		wall.touch = -m_rayNormal[RayInfo::Left];
		if (d < LEFT_CLEARANCE)
			pose.getOrigin() += side * (LEFT_CLEARANCE - d);
		takeFlags(left, RayInfo::Left);
	}
	const colObjectProperty* right = RayRecord(RayInfo::Right);
	if (wall.touch.isZero() && m_rayLambda[RayInfo::Right] < SIDE_TOUCH_FRACTION && isQualifyingObstacle(right)
	    && m_rayLambda[RayInfo::Right] * SIDE_RAY_LENGTH > MIN_WALL_GAP)
	{
		d = m_rayLambda[RayInfo::Right] * SIDE_RAY_LENGTH;
		wall.touch = -m_rayNormal[RayInfo::Right];
		if (d < RIGHT_CLEARANCE)
			pose.getOrigin() -= side * (RIGHT_CLEARANCE - d);
		takeFlags(right, RayInfo::Right);
	}
	const colObjectProperty* front = RayRecord(RayInfo::Front);
	if (d >= m_rayLambda[RayInfo::Front] * FRONT_RAY_LENGTH && m_rayLambda[RayInfo::Front] < FRONT_TOUCH_FRACTION
	    && isQualifyingObstacle(front))
	{
		wall.touch = -m_rayNormal[RayInfo::Front];
		takeFlags(front, RayInfo::Front);
	}
	m_ghostObject->setWorldTransform(pose);

	const colObjectProperty* touched =
	    m_collidedObject ? static_cast<const colObjectProperty*>(m_collidedObject->getUserPointer()) : nullptr;
	const int kind = touched ? touched->First() : static_cast<int>(colObjectProperty::NONE);
	const bool solid = kind == colObjectProperty::WALL || kind == colObjectProperty::RAIL
	    || (kind == colObjectProperty::FLOOR && m_inAirFromVert);
	if (wall.touch.isZero() && !m_touchingNormal.isZero() && solid)
	{
		wall.touch = m_touchingNormal;
		wall.rail = wall.rail || kind == colObjectProperty::RAIL;
		wall.isWall = wall.box = true;
	}
	else
	{
		m_collidedObject = nullptr;
	}
	return wall;
}

void Skater::railLandingOrBail(btCollisionWorld* world, bool rail)
{
	if (rail && !m_isOnSpline)
		manageRailLanding(world);
	else if (!rail)
		bail();
}

void Skater::firstWallContact(btCollisionWorld* world, const WallContact& wall, const btVector3& c, float a,
    bool turnRight, bool startsWallRide, const btVector3& moving, bool vertToRamp)
{
	const char* current = GetCurrentAnimName();
	if (m_isSlowingAfterWallCollision || m_isPowerSlide || (current && std::strcmp(current, "powerslide_switch") == 0))
		m_beforeCollisionAnim = AnimQ{current ? current : "", IsLooping(), 200.0f, 1.0f};
	else
		m_beforeCollisionAnim = AnimQ{"idle_ground__loop", true, 200.0f, 1.0f};

	bool headOnTest = true;
	if (startsWallRide)
	{
		m_isWallRiding = true;
		ClearTrickSequence();
		ResetControlUpdate();
		UnloadAutomat();
		if (contains(current, "ollie_jump_up_to_wallride_idle")
		    && GetAnimCurrentTime() >= AnimatedWorldObject::GetAnimTotalTime() - 1.0f)
		{
			SetAnim(contains(current, "fs_") ? "fs_wallride_idle" : "bs_wallride_idle", true, 200, 1.0f, 1.0f);
		}
		else
		{
			const bool wallLeft = m_rayLambda[RayInfo::Left] < SIDE_TOUCH_FRACTION
			    || m_ghostObject->getWorldTransform().getBasis()[1].cross(wall.touch).z() > 0.0f;
			const bool frontSide = wallRideFrontSide(m_isGoofy, m_wallRideOrientation, wallLeft);
			SetAnim(frontSide ? "fs_ollie_jump_up_to_wallride_idle" : "bs_ollie_jump_up_to_wallride_idle", false, 200,
			    1.0f, 1.0f);
		}
		headOnTest = false;
	}
	else if (contains(current, "wallride_idle_to_ollie_jump_up_idle")
	    || contains(current, "ollie_jump_landing_to_idle_ground_medium"))
	{
	}
	else if (OnGround() && !m_isOnSpline)
	{
		SetAnim(ImpactClipName(moving, c, turnRight, m_isCharging).c_str(), false, 200, 1.0f, 1.0f);
	}
	else
	{
		// On a spline or in the air the hit ends in a rail landing or a crash, with no slow-down to come.
		const bool airReaction = !OnGround() && !(vertToRamp && !wall.box) && !WorldIsRespawning();
		if (m_isOnSpline || airReaction)
			railLandingOrBail(world, wall.rail);
		headOnTest = false;
	}
	if (headOnTest && (SIMD_PI - std::fabs(a)) * RAD_TO_DEG < PlayerConstant("maxFrontColAngleReduceSpeed"))
	{
		m_isNeedSlowingAfterWallCollision = true;
		m_timeSlowAfterCollision = PlayerConstant("timeSlowerAfterCollision") * 0.001f;
	}
	ResetCombo();
	m_splineImmunity = 2.0f * m_splineImmunityTimer;
}

std::string Skater::ImpactClipName(const btVector3& moving, const btVector3& wallNormal, bool turnRight, bool charging)
{
	const bool side = moving.distance(wallNormal) <= 1.95f;
	std::string clip = !side ? "impact_front_to_idle_ground"
	                         : (turnRight ? "impact_right_to_idle_ground" : "impact_left_to_idle_ground");
	if (charging)
		clip += "_skate_speed_02";
	return clip;
}

void Skater::turnAlongWall(const btVector3& c, float a, bool turnRight)
{
	float delta = std::fabs(a) > SIMD_HALF_PI ? (turnRight ? -QUARTER_TURN_LESS_CLEARANCE : QUARTER_TURN_LESS_CLEARANCE)
	                                          : (turnRight ? WALL_CLEARANCE_TURN : -WALL_CLEARANCE_TURN);
	delta += a;
	btTransform pose = m_ghostObject->getWorldTransform();
	if (OnGround())
	{
		m_lastCollisionTurnTime = SkaterServices::Get().Now();
		m_isLastCollisionTurnRight = turnRight;
		m_turnAngle += delta;
		if (m_turnAngle > SIMD_2_PI)
			m_turnAngle -= SIMD_2_PI;
		else if (m_turnAngle < -SIMD_2_PI)
			m_turnAngle += SIMD_2_PI;
		if (ISoundManager* sound = sounds())
			sound->stopSoundsExtentions("_push_", 0);
	}
	else if (!m_isManualRespawn)
	{
		if (m_isWallRiding)
		{
			m_wallRideTurnAngle = m_turnAngle = m_turnAngle + delta;
		}
		else
		{
			m_turnAngle += delta;
			// Intended: wrong result: the turn was taken about the skater's up as it leaned along its flight, which rolled it onto its side by as much as the turn, its feet swinging far round its body in a frame; it is turned upright to its new heading, as the flight's orientation then leans it again.
			pose.setRotation(btQuaternion(btVector3(0, 0, 1), m_turnAngle));
		}
		const float speed = m_previousMovement.length();
		const btVector3 turned = m_previousMovement.rotate(btVector3(0, 0, -1), delta);
		m_previousMovement = turned.isZero() ? btVector3(0, 0, 0) : turned.normalized() * (speed * std::cos(delta));
	}
	if (!m_isWallRiding && !m_isManualRespawn)
		pose.getOrigin() += c * PUSH_OFF;
	else
		m_wallRideExitOffset = c * PUSH_OFF;
	m_ghostObject->setWorldTransform(pose);
	m_isWallCollision = true;
	if (WorldManager* world = WorldManager::GetInstance())
		world->StopSFXSpeedEffect();
	for (int ray : {RayInfo::Down, RayInfo::Front, RayInfo::DownFrontWheel, RayInfo::DownBackWheel, RayInfo::Gravity})
	{
		if (const colObjectProperty* record = RayRecord(ray))
		{
			playObstacleCollisionSound(record->isObstacle());
			playVehicleCollisionSound(record->isVehicle());
		}
	}
	if (!OnGround() && m_firstAirWallCollision)
		m_firstAirWallCollision = false;
}

void Skater::bail()
{
	SetAnim(
	    m_heightFromFloor > BIG_FALL_HEIGHT ? "fall_from_wall_impact" : "fall_from_small_wall", false, 200, 1.0f, 1.0f);
	Application::GetInstance().SetSlowMotion(PlayerConstant("bailSpeedFactor") * 0.01f);
	if (WorldManager* world = WorldManager::GetInstance())
		world->startRespawn();
	m_isManualRespawn = true;
	m_isWallRiding = false;
	BailTrick();
	// Intended: wrong result: the skater flew on at full speed through the fall, over the top of the wall it crashed on and off the
	// park before the respawn, or, come down, rode on at its speed along the wall's foot off the park's edge (100 past the
	// garden's north edge, put back 850 away); it falls where it crashed and stays there.
	m_previousMovement.setX(0.0f);
	m_previousMovement.setY(0.0f);
	m_walkDirection.setX(0.0f);
	m_walkDirection.setY(0.0f);
	m_currentSpeed = 0.0f;
}

void Skater::slowDownOnLanding()
{
	if (!OnGround() || !m_isNeedSlowingAfterWallCollision || m_isInChallengeMenu)
		return;
	if (GetMaxSpeedIndice() >= 3)
	{
		m_maxSpeed = m_currentSpeed = SpeedCap(3);
		LoadAutomat(FileManager::GetId("PlayerSpeed02.graphml"), true);
	}
	else
	{
		m_maxSpeed = m_currentSpeed = 0.0f;
		LoadAutomat(FileManager::GetId("PlayerSpeed01.graphml"), true);
		m_isSlowingAfterWallCollision = true;
	}
	m_isNeedSlowingAfterWallCollision = false;
}

void Skater::UpdateWallCollision(btCollisionWorld*)
{
	const btMatrix3x3& basis = m_ghostObject->getWorldTransform().getBasis();
	const float upZ = basis[2][2];
	const bool onGround = OnGround();
	if (upZ < 0.95f && onGround)
		m_wallCollisionDistanceFromLastGroundPosition = 100.0f;
	else if (m_objectColliding[RayInfo::Front]
	    && ((m_rayLambda[RayInfo::Front] < 0.5f && onGround) || m_forceCastFrontRay))
		m_wallCollisionDistanceFromLastGroundPosition = m_rayLambda[RayInfo::Front] * FRONT_RAY_LENGTH;
	else if (onGround)
		m_wallCollisionDistanceFromLastGroundPosition = 100000.0f;
	const int rays[2] = {RayInfo::Right, RayInfo::Left};
	for (int i = 0; i < 2; ++i)
	{
		const float fraction = m_rayLambda[rays[i]];
		const bool upright = fraction < 0.22f && m_rayNormal[rays[i]].z() < 0.1f;
		m_collisionStatus[i].distance = upright ? SIDE_RAY_LENGTH * fraction : 100000.0f;
		m_collisionStatus[i].distance2 = SIDE_RAY_LENGTH * fraction;
	}
	m_forceCastFrontRay = false;
}

void Skater::playObstacleCollisionSound(int kind)
{
	if (kind < 0 || soundPlaying("_collision") || soundPlaying("impact_trash_") || soundPlaying("fence_hit"))
		return;
	if (const char* name = obstacleSound(kind))
		playSound(name);
}

void Skater::playVehicleCollisionSound(int kind)
{
	if (kind < 0 || soundPlaying("_npc_") || soundPlaying("_alarm_") || soundPlaying("_siren_"))
		return;
	const VehicleSounds& entry = vehicleSounds(kind);
	if (Random::GetRandom(0, 100) >= SkaterServices::Get().Constant(entry.chanceKey))
		return;
	const std::string name = listEntry(entry.list, Random::GetRandom(0, listSize(entry.list)));
	if (!name.empty())
		playSound(name.c_str());
}

void Skater::script_IsWallRide(const CallFunc&) { PushNumber(m_isWallRiding ? 1.0f : 0.0f); }

void Skater::script_NeedAccelerateAfterCollision(const CallFunc&)
{
	PushNumber(m_isSlowingAfterWallCollision ? 1.0f : 0.0f);
}

void Skater::script_WallCollisionEndSpeedChange(const CallFunc&) { m_isSlowingAfterWallCollision = false; }
