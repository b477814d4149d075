// Skater in the air: the air-turn request, the jump arc, the vert take-off and exit, the flight-path test,
// drop-ins, hang time and the vert flight's orientation, wall rides, the landing check, bails and the free
// fall from huge ramps, helicopters and roof tops.
#include "skate/Skater.h"

#include "camera/ChaseCamera.h"
#include "controls/CControlManager.h"
#include "core/Application.h"
#include "data/FileManager.h"
#include "skate/GroundKinds.h"
#include "skate/SkaterServices.h"
#include "world/WorldManager.h"
#include "world/colObjectProperty.h"
#include "world/BulletVectors.h"

#include <cmath>
#include <cstring>

namespace
{
const float RAD_TO_DEG = 57.295776f;
const float DEG_TO_RAD = 0.017453292f;
const btVector3 UP(0, 0, 1);
const int BLEND_MS = 200;
//! A drop-in from higher than this gives the next pool take-off the high vert speed for a while.
const float HIGH_DROP_IN = 930.0f;
const float POOL_DROP_IN_TIME = 4.0f; // s
//! A flight's nose follows all of its rise and fall from this pace across (units a step); slower, less and less of
//! it, by the square of its share of this pace: the nose then nods no faster than it does at this pace, and a flight
//! going nowhere across (an ollie from a standstill) keeps it level.
const float FULLY_FOLLOWED_PACE = 10.0f;
//! A landing whose normal rises more steeply than this (its z) is on level ground; ground the skater stood on tilted
//! less than this (radians, 10 degrees) was level.
const float LEVEL_LANDING = 0.95f, LEVEL_TILT = 0.17f;

btVector3 unit(const btVector3& v)
{
	const btScalar length = v.length();
	return length > 0.0f ? v / length : btVector3(0, 0, 0);
}

btVector3 flat(const btVector3& v)
{
	return btVector3(v.x(), v.y(), 0);
}

//! The way the nose of a flight moving `flight` a step follows: the flight, its rise and fall softened below the
//! fully followed pace across.
btVector3 wayTheNoseFollows(const btVector3& flight)
{
	const btScalar share = flat(flight).length() / FULLY_FOLLOWED_PACE;
	return share >= 1.0f ? flight : btVector3(flight.x(), flight.y(), flight.z() * share * share);
}

//! Turns the skater's axes (the basis rows) by `angle` about the world axis `axis` (unit).
void turnAxes(btTransform& xform, const btVector3& axis, float angle)
{
	const btMatrix3x3 turn(btQuaternion(axis, angle));
	xform.setBasis(xform.getBasis() * turn.transpose());
}

//! The upright pose heading `turnAngle`: forward (sin a, cos a, 0).
btQuaternion heading(float turnAngle)
{
	return btQuaternion(UP, turnAngle);
}

//! The first quarter-pipe kind of a record, 0 when none.
int quarterPipeKind(const colObjectProperty* record)
{
	if (record)
		for (signed char kind : record->m_properties)
			if (kind >= colObjectProperty::QP_RAMP_1M && kind <= colObjectProperty::QP_MEGA_RAMP)
				return kind;
	return 0;
}

const CControlManager* controls()
{
	return Application::GetInstance().m_controlMan;
}

bool contains(const char* text, const char* part)
{
	return text && std::strstr(text, part) != nullptr;
}

float playerConstant(const char* key)
{
	return static_cast<float>(SkaterServices::Get().Constant(key));
}

//! Leaves a ramp face: the pose turns about h x up (h the up axis made level; the axis is level too, as
//! both lie in one vertical plane) by the angle between them, so the skater stands on the vertical of the
//! face with its nose straight up along it.
void alignWithVertical(btTransform& xform)
{
	const btVector3 up = xform.getBasis()[2];
	const btVector3 h = unit(flat(up));
	const btVector3 axis = flat(h.cross(up));
	if (h.isZero() || axis.isZero())
		return;
	xform.setRotation(xform.getRotation() * btQuaternion(unit(axis), Math::SAFE_ACOS(unit(up).dot(h))));
}
} // namespace

bool Skater::respawning() const
{
	const WorldManager* manager = WorldManager::GetInstance();
	return manager && manager->m_isRespawnSkater;
}

void Skater::loadRidingAutomat()
{
	if (GetMaxSpeedIndice() >= 3)
	{
		LoadAutomat(FileManager::GetId("PlayerSpeed02.graphml"), true);
		m_manualSpeedChange = true;
	}
	else
	{
		LoadAutomat(FileManager::GetId("PlayerSpeed01.graphml"), true);
	}
}

// --- Air turn and jump arc ---------------------------------------------------------------------------

void Skater::requestAirTurn()
{
	if (OnGround())
	{
		m_manualTurningStartTime = 0;
		return;
	}
	const CControlManager* input = controls();
	if (!(m_left || m_right) || m_isOnSpline || m_isDropIn || (input && input->IsHoldingA()) || respawning())
		return;
	const zaz::u32 now = SkaterServices::Get().Now();
	if (m_manualTurningStartTime == 0)
	{
		m_manualTurningStartTime = m_manualTurningCurrentTime = static_cast<int>(now);
		return;
	}
	const zaz::u32 held = now - static_cast<zaz::u32>(m_manualTurningStartTime);
	if (held < static_cast<zaz::u32>(SkaterServices::Get().Constant("turnInAirStartDelay")) ||
		m_manualRotationToDo > 0.0f)
		return;
	if (m_manualTurningDirection == 0)
		m_manualTurningDirection = m_right ? 1 : -1;
	if ((m_manualTurningDirection > 0 && m_right) || (m_manualTurningDirection < 0 && m_left))
	{
		m_manualRotationToDo = SIMD_PI;
		m_wallRideOrientation = -m_wallRideOrientation;
		m_manualTurningOverwrite = true;
	}
}

void Skater::updateJumpArc(btTransform& xform, float dt)
{
	m_previousFloorType = 0;
	m_onVert = false;
	m_jumpTime -= dt;
	if (m_jumpTime <= 0.0f)
		m_jumpTime = -1.0f;
	m_previousMovement.setZ(m_jumpBaseZ + dt * m_jumpDirection.z());
	m_jumpDirection.setZ(m_jumpDirection.z() - Gravity() * dt);
	xform.setRotation(getCollidedOrientation(dt, false, xform, true));
}

// --- Airborne branch -----------------------------------------------------------------------------------

void Skater::updateAirborne(btCollisionWorld* world, btTransform& xform, float dt)
{
	if (m_isInManual)
		stopBalance(true);
	if (m_jumpTime <= 0.0f && m_onVert && m_previousMovement.z() > 0.0f)
	{
		const CControlManager* input = controls();
		if (input && input->IsPressingUp())
			vertExit(world, xform);
		else
			vertTakeOff(world, xform, dt);
	}
	m_onVert = false;
	m_previousFloorType = 0;
	if (!flightPathBlocked(world, xform))
	{
		if (m_inAirFromVert)
			flyFromVert(world, xform, dt);
		else
			flyFree(world, xform, dt);
	}
	updateFreeFall(xform);
}

bool Skater::fliesOverLevelGround() const
{
	// A flight off a ramp's curve or towards a ramp turns its nose onto the ramp's face; over a quarter pipe it comes
	// down on its curve.
	return std::fabs(m_previousRotationAngle) < LEVEL_TILT && unit(m_landingNormal).z() > LEVEL_LANDING &&
	       !GroundKinds::HasQuarterPipe(RayRecord(RayInfo::Gravity));
}

bool Skater::fallsWithNoLandingAhead() const
{
	// A free flight predicts its landing again in every step that has none ahead (a vert flight and a drop-in
	// keep their take-off's): none found now means the flight never comes down on anything.
	return !OnGround() && !m_isOnSpline && m_jumpTime <= 0.0f && !m_inAirFromVert && !m_isDropIn &&
	       m_landingTime < 0.0f && m_previousMovement.z() < 0.0f;
}

void Skater::vertTakeOff(btCollisionWorld* world, btTransform& xform, float dt)
{
	alignWithVertical(xform);
	if (m_previousFloorType == colObjectProperty::QP_RAMP_POOL)
		xform.setOrigin(xform.getOrigin() + xform.getBasis()[2] * 30.0f);

	const colObjectProperty* below = RayRecord(RayInfo::Gravity);
	const int belowKind = below ? below->First() : 0;
	int speedId = m_vertAirSpeedId;
	const zaz::s32* caps = m_skaterAggregatedStats.m_speedadj;
	if (belowKind == colObjectProperty::QP_MEGA_RAMP && speedId <= 2 && m_currentSpeed > static_cast<float>(caps[2]))
		speedId = 3;
	if (speedId >= 0)
	{
		if (belowKind == colObjectProperty::QP_RAMP_POOL && m_poolDropInTimer > 0.0f)
			speedId = speedId == 3 ? 5 : 3;
		speedId = btMin(speedId, SkaterAggregatedStats::SPEED_CLASSES);
		const btVector3 forward = xform.getBasis()[1];
		const btScalar length = m_previousMovement.length();
		const float rise = m_skaterAggregatedStats.m_vertSpeed[speedId] * forward.z() + 0.28125f * Gravity();
		m_previousMovement = btVector3(length * forward.x(), length * forward.y(), dt * 4.0f / 3.0f * rise);
	}
	xform.setOrigin(xform.getOrigin() + btVector3(0, 0, m_halfHeight));
	m_inAirFromVert = true;
	m_HangTimeDone = false;
	predictLanding(world, xform);
	m_resetSmoothing = true;
	m_airFromVertXForm = xform;
	m_isDoingAir = m_previousDoingAir = true;
	m_fromVertBigAngle = unit(m_previousMovement).z() > 0.97f;

	const btVector3 facing = unit(btVector3(std::sin(m_turnAngle), std::cos(m_turnAngle), 0));
	const btVector3 wall = unit(flat(m_rayNormal[RayInfo::Gravity]));
	const float side = facing.x() * wall.y() - wall.x() * facing.y();
	m_cameraCW = side <= 0.0f;
	m_cameraTransfer = std::fabs(side) > 0.8f;
}

void Skater::vertExit(btCollisionWorld* world, btTransform& xform)
{
	alignWithVertical(xform);
	const btVector3 side = unit(xform.getBasis()[0]);
	if (!side.isZero())
		m_previousMovement = quatRotate(btQuaternion(side, -playerConstant("vertExitMaxAngle") * DEG_TO_RAD),
			m_previousMovement);
	m_HangTimeDone = m_jumpingOnRamp = true;
	xform.setOrigin(xform.getOrigin() + btVector3(0, 0, m_halfHeight));
	predictLanding(world, xform);
	m_resetSmoothing = true;
}

bool Skater::flightPathBlocked(btCollisionWorld* world, btTransform& xform)
{
	if (m_previousMovement.isZero() || !world)
		return false;
	const btVector3 from = xform.getOrigin();
	if (!castRay(world, from, from + m_previousMovement).hasHit())
		return false;
	// Intended: wrong result: a flight that met a wall's face high in the air was put down on the floor far below in
	// one step (787 under a vert flight into the bowl's high east side, 160 under a flight across the east pipe into the
	// transfer's stepped end) and rode on from there; it is put down only onto a floor no further below than a frame's
	// fall (this step's own fall, or its half height when it falls slower), and otherwise flies on against what it met.
	if (m_heightFromFloor > btMax(-m_previousMovement.z(), m_halfHeight))
		return false;
	xform.setRotation(heading(m_turnAngle));
	m_inAirFromVert = m_jumpingOnRamp = false;
	m_landingDeltaTimeTotal = 0.0f;
	m_bSetOnGround = true;
	m_landingTime = -1.0f;
	m_vertAirSpeedId = GetMaxSpeedIndice() - 1;
	return true;
}

void Skater::flyFree(btCollisionWorld* world, btTransform& xform, float dt)
{
	if (m_isWallRiding)
		updateWallRide(xform);
	const btVector3 forward = unit(xform.getBasis()[1]);
	// Intended: wrong result: over flat ground the nose followed the whole rise and fall of a flight with little way across (an ollie from a standstill or a slow roll, a flight stopped by a screen), turning it up to 80 degrees in a frame, its feet swinging up to 100; it follows them as a flight at a walking pace would at most.
	const btVector3 travel = unit(fliesOverLevelGround() ? wayTheNoseFollows(m_previousMovement) : m_previousMovement);
	const float between = Math::SAFE_ACOS(forward.dot(travel));
	const btVector3 axis = unit(forward.cross(travel));
	// Intended: wrong result: a crashed skater's pose was turned onto its fall, which the crash leaves with no
	// horizontal part, and onto the wall it hit as its landing: it lay along the fall or the wall, its printed feet a
	// frame 80 off in the wall and the put back read from there; it falls as it crashed.
	const bool crashed = m_isManualRespawn;
	if (between != 0.0f && !axis.isZero() && !crashed)
		turnAxes(xform, axis, between);
	if (m_landingTime > 0.0f || m_isDropIn)
		m_previousMovement.setZ(m_previousMovement.z() - dt * dt * Gravity());
	else
		testDropIn(world, xform, dt);
	if (!crashed)
		xform.setRotation(getCollidedOrientation(dt, false, xform, true));
}

void Skater::applyGravity(btCollisionWorld* world, btTransform& xform, float dt)
{
	m_previousMovement.setZ(m_previousMovement.z() - dt * dt * Gravity());
	predictLanding(world, xform);
}

void Skater::testDropIn(btCollisionWorld* world, btTransform& xform, float dt)
{
	if (m_jumpingOnRamp)
	{
		applyGravity(world, xform, dt);
		return;
	}
	if (m_forceDropIn)
	{
		startDropIn(world, xform, dt, true);
		return;
	}
	const btVector3 travel = unit(m_previousMovement);
	const bool overRamp = m_splineImmunity <= 0.0f && quarterPipeKind(RayRecord(RayInfo::Gravity)) != 0 &&
	                      m_previousMovement.z() <= 0.2f && travel.z() > -0.5f && xform.getBasis()[2].z() > 0.5f;
	if (!overRamp)
	{
		applyGravity(world, xform, dt);
		return;
	}
	const bool wheelsDown = m_rayLambda[RayInfo::Down] < m_groundCollisionLimit ||
	                        m_rayLambda[RayInfo::DownFrontWheel] < m_groundCollisionLimit ||
	                        m_rayLambda[RayInfo::DownBackWheel] < m_groundCollisionLimit;
	if (m_jumpTime <= 0.0f && wheelsDown)
		m_previousMovement.setZ(m_previousMovement.z() - dt * dt * Gravity());
	else
		startDropIn(world, xform, dt, false);
}

void Skater::startDropIn(btCollisionWorld* world, btTransform& xform, float dt, bool forced)
{
	const btVector3 level = flat(m_previousMovement);
	const float pitch = m_previousMovement.isZero() || level.isZero()
	                        ? (m_previousMovement.z() < 0.0f ? SIMD_HALF_PI : 0.0f)
	                        : Math::SAFE_ACOS(unit(m_previousMovement).dot(unit(level)));
	const btVector3 axis = unit(xform.getBasis()[0]);
	const float down = SIMD_HALF_PI - pitch;
	if (down <= 0.0f || axis.isZero())
	{
		if (!forced)
			applyGravity(world, xform, dt);
		return;
	}
	const zaz::s32* caps = m_skaterAggregatedStats.m_speedadj;
	if (!forced)
	{
		m_maxSpeed = static_cast<float>(caps[2]);
		m_currentSpeed = static_cast<float>(caps[1]);
	}
	const btVector3 travel = unit(m_previousMovement);
	m_previousMovement = travel * (2.0f * dt * GetSpeed());
	if (forced)
		xform.setOrigin(xform.getOrigin() - travel * (0.2f * m_halfHeight));
	else
		xform.setOrigin(xform.getOrigin() + unit(flat(m_rayNormal[RayInfo::Gravity])) * 25.0f);
	// Pointed straight down the ramp.
	m_previousMovement = quatRotate(btQuaternion(axis, -down), m_previousMovement);
	if (forced)
	{
		turnAxes(xform, axis, -(0.87266463f - pitch));
		m_resetSmoothing = true;
		m_landingNormal = m_rayNormal[RayInfo::Gravity];
	}
	else
	{
		m_isDropIn = true;
		if (m_heightFromFloor > HIGH_DROP_IN)
			m_poolDropInTimer = POOL_DROP_IN_TIME;
	}
	predictLanding(world, xform);
	m_isDropInAccel = true;
	m_previousDropInAngle = 0.0f;
	ClearTrickSequence();
	if (GetMaxSpeedIndice() == 3)
	{
		LoadAutomat(FileManager::GetId("PlayerSpeed02.graphml"), true);
		m_manualSpeedChange = true;
	}
	else
	{
		LoadAutomat(FileManager::GetId("PlayerSpeed01.graphml"), true);
	}
	m_forceDropIn = false;
}

void Skater::updateDropInEnd(const btTransform& xform)
{
	const btVector3 forward = xform.getBasis()[1];
	const float pitch = flat(forward).isZero() ? SIMD_HALF_PI : Math::SAFE_ACOS(unit(forward).dot(unit(flat(forward))));
	if ((pitch <= m_previousDropInAngle && OnGround()) || m_previousMovement.z() >= -0.1f)
		m_isDropIn = false;
	else
		m_previousDropInAngle = pitch;
}

void Skater::flyFromVert(btCollisionWorld*, btTransform& xform, float dt)
{
	const float g = Gravity();
	const float climbBefore = m_previousMovement.z();
	if (m_HangTimeTimer > 0.0f)
	{
		const float lift = dt * dt * 0.01f * g * playerConstant("HangTimeAccel");
		if (m_HangTimeTimer >= dt)
		{
			m_HangTimeTimer -= dt;
			m_previousMovement.setZ(m_previousMovement.z() + lift);
		}
		else
		{
			m_previousMovement.setZ(m_previousMovement.z() + lift * m_HangTimeTimer / dt);
			m_HangTimeTimer = 0.0f;
		}
	}
	m_previousMovement.setZ(m_previousMovement.z() - dt * dt * g);

	const bool orient = m_landingDeltaTime < 0.0f || unit(m_landingNormal).distance(UP) >= 0.5f ||
	                    m_landingTargetIsRamp;
	if (orient)
	{
		if (!m_manualTurningOverwrite)
		{
			m_manualTurningAngle = 0.0f;
			flightOrientation(xform);
		}
		else if (!m_fromVertBigAngle)
		{
			if (m_manualRotationToDo > 0.0f)
				advanceAirTurn(vertAirTurnStep(), false);
			flightOrientation(xform);
		}
		else
		{
			// The turned pose is shown through the manual orientation it records; the flight keeps its own.
			turnInAir(xform);
		}
	}
	else if (m_isDoingAir)
	{
		m_isDoingAir = false;
	}
	if (!m_HangTimeDone && climbBefore >= 0.0f && m_previousMovement.z() < 0.0f)
	{
		m_HangTimeDone = true;
		m_HangTimeTimer = m_hangTimeDuration;
	}
	xform.setRotation(getCollidedOrientation(dt, true, xform, orient));
	// The heading follows the nose once the tilt is taken off.
	const btVector3 up = xform.getBasis()[2];
	btVector3 forward = xform.getBasis()[1];
	const btVector3 tiltAxis(up.y(), -up.x(), 0);
	if (!tiltAxis.isZero())
		forward = quatRotate(btQuaternion(unit(tiltAxis), Math::SAFE_ACOS(up.z())), forward);
	const float a = Math::SAFE_ACOS(unit(flat(forward)).y());
	m_turnAngle = forward.x() < 0.0f ? SIMD_2_PI - a : a;
}

float Skater::vertAirTurnStep()
{
	// The vert flight's own air turn: its rate is set once, at its first advance.
	const zaz::u32 now = SkaterServices::Get().Now();
	if (m_manualTurningStartTime == 0)
	{
		m_manualTurningStartTime = m_manualTurningCurrentTime = static_cast<int>(now);
	}
	else if (m_manualTurningStartTime == m_manualTurningCurrentTime)
	{
		m_manualTurningCurrentTime = static_cast<int>(now);
		m_manualTurningCurrentSpeed = static_cast<float>(m_airTurnSpeedVert) *
		                              static_cast<float>(m_skaterAggregatedStats.m_charTurnSpeed) * 0.01f;
	}
	return m_manualTurningCurrentSpeed * 0.0017453292f * (m_manualTurningDirection > 0 ? 35.0f : -35.0f) *
	       SkaterServices::Get().Step();
}

void Skater::flightOrientation(btTransform& xform)
{
	const btVector3 up = unit(m_airFromVertXForm.getBasis()[2]);
	const btVector3 travel = unit(m_previousMovement);
	// The flight direction seen in the take-off's plane.
	const btVector3 along = unit(travel - up * travel.dot(up));
	btTransform pose = m_airFromVertXForm;
	if (!along.isZero())
	{
		const btVector3 forward = unit(pose.getBasis()[1]);
		btVector3 axis = forward.cross(along);
		const float angle = Math::SAFE_ACOS(forward.dot(along));
		// Intended: wrong result: a flight straight up and back down has no axis to turn about, so the skater came down tail first
		// and the ramp sent it up again for good; the nose turns round at the top about the take-off's up axis.
		if (axis.fuzzyZero() && angle > SIMD_HALF_PI)
			axis = up;
		if (!axis.fuzzyZero())
			turnAxes(pose, unit(axis), angle);
	}
	// A positive air turn turns right, as a growing heading does.
	if (!up.isZero())
		turnAxes(pose, up, -m_manualTurningAngle);
	xform.setBasis(pose.getBasis());
	m_airLastXForm = xform;
}

// --- Wall ride ----------------------------------------------------------------------------------------

void Skater::updateWallRide(btTransform& xform)
{
	const char* anim = AnimatedWorldObject::GetCurrentAnimName();
	if (contains(anim, "ollie_jump_up_to_wallride_idle") && AnimatedWorldObject::GetAnimCurrentTime() >= AnimatedWorldObject::GetAnimTotalTime() - 1.0f)
		SetAnim(contains(anim, "fs_") ? "fs_wallride_idle" : "bs_wallride_idle", true, BLEND_MS, 1.0f, 1.0f);
	if (m_turnAngle != m_wallRideTurnAngle)
	{
		const btVector3 up = unit(xform.getBasis()[2]);
		if (!up.isZero())
			turnAxes(xform, up, m_turnAngle - m_wallRideTurnAngle);
		if (m_wallRideTurnAngle < 0.0f || m_wallRideTurnAngle > SIMD_2_PI)
			m_wallRideTurnAngle = m_turnAngle;
		m_turnAngle = m_wallRideTurnAngle;
	}
	const float exitHeight = playerConstant("WallRideExitHeight");
	if (m_heightFromFloor <= exitHeight ||
		(m_rayLambda[RayInfo::Left] > 0.15f && m_rayLambda[RayInfo::Right] > 0.15f))
	{
		exitWallRide(xform);
		return;
	}
	anim = AnimatedWorldObject::GetCurrentAnimName();
	const bool idle = std::strcmp(anim, "fs_wallride_idle") == 0 || std::strcmp(anim, "bs_wallride_idle") == 0;
	if (!idle || !m_actionA)
		return;
	m_isWallRiding = false;
	if (m_heightFromFloor > exitHeight)
		SetAnim(contains(anim, "fs_") ? "fs_wallride_idle_to_ollie_jump_up_idle" : "bs_wallride_idle_to_ollie_jump_up_idle",
			false, BLEND_MS, 1.0f, 1.0f);
	else
		SetAnim("ollie_jump_landing_to_idle_ground_medium", false, BLEND_MS, 1.0f, 1.0f);
	const btVector3 wall = m_rayLambda[RayInfo::Left] > 0.15f ? m_rayNormal[RayInfo::Right] : m_rayNormal[RayInfo::Left];
	const btVector3 axis = xform.getBasis()[1].cross(wall);
	if (!axis.isZero())
	{
		const float angle = playerConstant("WallJumpAngle") * DEG_TO_RAD;
		m_previousMovement = quatRotate(btQuaternion(unit(axis), angle), m_previousMovement);
		m_turnAngle += axis.z() < 0.0f ? angle : -angle;
	}
	loadRidingAutomat();
	LoadAutomat(FileManager::GetId("InTheAir.graphml"), false);
	xform.setOrigin(xform.getOrigin() + m_wallRideExitOffset * 2.0f);
}

void Skater::exitWallRide(btTransform& xform)
{
	if (!m_isWallRiding)
		return;
	const char* anim = AnimatedWorldObject::GetCurrentAnimName();
	if (m_heightFromFloor > playerConstant("WallRideExitHeight"))
		SetAnim(contains(anim, "fs_") ? "fs_wallride_idle_push_to_ollie_jump_up_idle"
		                              : "bs_wallride_idle_push_to_ollie_jump_up_idle",
			false, BLEND_MS, 1.0f, 1.0f);
	else
		SetAnim("ollie_jump_landing_to_idle_ground_medium", false, BLEND_MS, 1.0f, 1.0f);
	loadRidingAutomat();
	xform.setOrigin(xform.getOrigin() + m_wallRideExitOffset);
	m_isWallRiding = false;
}

// --- Landing check ------------------------------------------------------------------------------------

bool Skater::checkLanding(btTransform& xform, float dt)
{
	const btVector3 level = unit(flat(m_previousMovement));
	const float firstAngle = Math::SAFE_ACOS(level.dot(unit(m_manualOrientation.getBasis()[1]))) * RAD_TO_DEG;
	float angle = firstAngle;
	float crashRange = playerConstant("turnInAirAngleCrash");
	btTransform reference = m_manualOrientation;
	const bool vertOntoRamp = m_inAirFromVert && m_landingTargetIsRamp;
	const bool bigAngle = vertOntoRamp && m_fromVertBigAngle;
	const bool smallAngle = vertOntoRamp && !m_fromVertBigAngle;
	if (vertOntoRamp)
	{
		if (smallAngle)
		{
			reference = m_airLastXForm;
			crashRange = playerConstant("turnInAirAngleCrashVertSmallAngle");
		}
		else
		{
			crashRange = playerConstant("turnInAirAngleCrashVertBigAngle");
		}
		angle = Math::SAFE_ACOS(unit(m_previousMovement).dot(unit(reference.getBasis()[1]))) * RAD_TO_DEG;
	}
	bool crash = angle > 90.0f - crashRange && angle < 90.0f + crashRange;
	if (bigAngle)
		crash = crash && firstAngle <= 100.0f;

	if (!crash)
	{
		m_isManualRespawn = false;
		if (angle <= 90.0f)
		{
			m_turnAngle += m_manualTurningAngle;
		}
		else if (!smallAngle)
		{
			ChangeGoofiness();
			m_isPrepareGoofy = !m_isPrepareGoofy;
			if (m_camera)
				m_camera->m_cameraGoofinessBounce = 0.1f;
			m_turnAngle += m_manualTurningAngle + SIMD_PI;
		}
		else
		{
			float turned = std::fabs(m_manualTurningAngle);
			turned = std::fmod(turned, SIMD_2_PI);
			m_manualTurningAngle = turned;
			if (turned > SIMD_HALF_PI && turned < SIMD_PI + SIMD_HALF_PI)
			{
				ChangeGoofiness();
				m_isPrepareGoofy = !m_isPrepareGoofy;
				if (m_camera)
					m_camera->m_cameraGoofinessBounce = 0.1f;
			}
			m_turnAngle += m_manualTurningAngle;
		}
	}
	else if (!m_isManualRespawn)
	{
		crashOnLanding(reference, level, vertOntoRamp, bigAngle, smallAngle);
	}

	if (!respawning())
	{
		LoadAutomat(FileManager::GetId("player.graphml"), false);
		m_isManualRespawn = false;
	}
	else if (vertOntoRamp)
	{
		m_isVertBail = m_isBailing = true;
		m_previousMovement = unit(m_previousMovement) * (m_vertFallSpeed * dt);
		m_ghostObject->setWorldTransform(xform);
		m_walkDirection = m_previousMovement;
		m_resetSmoothing = true;
		UnloadAutomat();
		m_manualTurningDirection = 0;
		m_manualTurningOverwrite = m_isManualRespawn = false;
		m_manualRotationToDo = 0.0f;
		return false;
	}
	else
	{
		m_isGrindBail = m_isBailing = true;
	}
	m_manualTurningDirection = 0;
	m_manualTurningOverwrite = false;
	m_manualRotationToDo = 0.0f;
	return true;
}

void Skater::crashOnLanding(const btTransform& reference, const btVector3& level, bool vertOntoRamp, bool bigAngle,
	bool smallAngle)
{
	const btVector3 side = unit(reference.getBasis()[0]);
	const float sideAngle = smallAngle ? Math::SAFE_ACOS(-side.z()) * RAD_TO_DEG : Math::SAFE_ACOS(level.dot(side)) * RAD_TO_DEG;
	if (bigAngle)
		m_turnAngle += m_manualTurningAngle >= 0.0f ? SIMD_HALF_PI : -SIMD_HALF_PI;
	const bool regular = !m_isGoofy;
	const char* clip;
	if (sideAngle > 90.0f)
	{
		if (vertOntoRamp)
		{
			clip = regular ? "fall_right_side_01" : "fall_left_side_01";
			m_turnAngle += SIMD_PI;
		}
		else
		{
			clip = regular ? "fall_landing_back_rotate_01" : "fall_landing_front_rotate_01";
		}
	}
	else if (vertOntoRamp)
	{
		clip = regular ? "fall_left_side_01" : "fall_right_side_01";
	}
	else
	{
		clip = regular ? "fall_landing_front_rotate_01" : "fall_landing_back_rotate_01";
	}
	SetAnim(clip, false, BLEND_MS, 1.0f, 1.0f);
	PlayCurAnimFromStart();
	Application::GetInstance().SetSlowMotion(playerConstant("bailSpeedFactor") * 0.01f);
	if (WorldManager* manager = WorldManager::GetInstance())
		manager->startRespawn();
	m_isNeedSlowingAfterWallCollision = m_isWallCollision = m_isSlowingAfterWallCollision = false;
	m_timeSlowAfterCollision = 0.0f;
	m_isManualRespawn = true;
	BailTrick();
}

// --- Bails ----------------------------------------------------------------------------------------------

void Skater::updateBail(btTransform& xform, float dt)
{
	const float shrink = dt * dt;
	auto slowDown = [&](float deceleration) {
		const btScalar length = m_previousMovement.length() - shrink * deceleration;
		if (length > 0.0f)
			m_previousMovement = unit(m_previousMovement) * length;
	};
	if (m_isGrindBail)
	{
		// Intended: wrong result: transposing the ghost's basis here (and before each ground step) gave the pose its inverse
		// rotation, as every reader takes the basis by rows; it keeps one convention and is taken as it stands.
		if (OnGround())
			xform = m_ghostObject->getWorldTransform();
		if (!OnGround() && !m_isRailGrind)
			m_previousMovement.setZ(m_previousMovement.z() - 1.5f * Gravity() * shrink);
		else
			slowDown(m_grindDeceleration);
		if (!respawning())
		{
			m_isGrindBail = m_isRailGrind = false;
			endBail();
		}
		return;
	}
	if (m_isMegaRampBail)
	{
		xform.setRotation(heading(m_turnAngle - SIMD_HALF_PI));
		slowDown(m_megaRampDeceleration);
		if (!respawning())
		{
			m_isMegaRampBail = m_isRailGrind = false;
			endBail();
		}
		return;
	}
	xform.setRotation(heading(m_isVertBail ? m_turnAngle : m_turnAngle - SIMD_HALF_PI));
	if (OnGround())
	{
		const btVector3 w = m_isVertBail ? xform.getBasis()[2] : -xform.getBasis()[1];
		if (!m_isVertBail)
		{
			m_previousMovement = -xform.getBasis()[2] * (m_lipFallSpeed * dt);
		}
		else
		{
			float length = static_cast<float>(m_previousMovement.length()) - shrink * m_vertBailDeceleration;
			if (!m_isGoofy)
				length = -length;
			if (std::strcmp(AnimatedWorldObject::GetCurrentAnimName(), "fall_left_side_01") == 0)
				length = -length;
			m_previousMovement = unit(xform.getBasis()[0]) * length;
		}
		const btVector3 ground = m_rayNormal[RayInfo::Down];
		const btVector3 axis = w.cross(ground);
		if (!axis.isZero())
			m_previousMovement = quatRotate(btQuaternion(unit(axis), Math::SAFE_ACOS(unit(w).dot(unit(ground)))),
				m_previousMovement);
	}
	if (WorldManager* manager = WorldManager::GetInstance())
		if (!m_isVertBail && m_trickSequence.empty())
			manager->m_fadeInTime = -1.0f;
	if (!respawning())
	{
		m_isVertBail = false;
		endBail();
	}
}

void Skater::endBail()
{
	m_previousMovement.setZero();
	m_currentSpeed = m_maxSpeed = 0.0f;
	m_isBailing = false;
	LoadAutomat(FileManager::GetId("player.graphml"), true);
	m_isManualRespawn = false;
}

// --- Free fall --------------------------------------------------------------------------------------

void Skater::updateFreeFall(const btTransform& xform)
{
	if (m_isOnHugeRamp && !m_jumpedOffHugeRamp && m_previousWasGround && m_isLandsOnHugeRamp)
	{
		SetAnim("ollie_jump_up_instable_idle", true, 100, 1.0f, 1.0f);
		m_jumpedOffHugeRamp = true;
	}
	const float maxFall = playerConstant("hugeRampMaxFreeFallHeight");
	const bool tooHigh = xform.getOrigin().z() - maxFall > m_landingZPosition && m_previousMovement.z() < 0.0f &&
	                     !respawning();
	auto fall = [&] {
		SetAnim("free_fall", false, 100, 1.0f, 1.0f);
		Application::GetInstance().SetSlowMotion(playerConstant("freeFallSpeedFactor") * 0.01f);
		if (WorldManager* manager = WorldManager::GetInstance())
			manager->startRespawn();
		BailTrick();
	};
	if (m_landingTime >= 0.0f && (m_isOnHugeRamp || m_isOnHelicopter) && !m_isLandsOnHugeRamp && tooHigh)
	{
		m_HugeRampRespawn = m_isOnHugeRamp;
		m_HelicopterRespawn = m_isOnHelicopter;
		m_isOnHugeRamp = m_isOnHelicopter = false;
		fall();
	}
	else if (!m_RoofTopRespawn && m_roofTopId >= 0 && m_landedRoofTopId == -1 && tooHigh && !m_isInChallengeMenu)
	{
		m_RoofTopRespawn = true;
		fall();
	}
}
