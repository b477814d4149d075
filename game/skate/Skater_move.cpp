// Skater movement step: the order of one step, the choice of regime (jump, spline, bail, air, ground), the
// ground-riding regime (heading, displacement, landing bookkeeping) and the common end of every step (belt carry, walk
// direction, pose written back).
#include "skate/Skater.h"

#include "challenge/ManualChallenge.h"
#include "challenge/MegaRampChallenge.h"
#include "controls/CControlManager.h"
#include "core/Application.h"
#include "core/Logs.h"
#include "skate/GroundKinds.h"
#include "skate/SkaterServices.h"
#include "world/WorldManager.h"
#include "world/colObjectProperty.h"

#include "osTimer.h"
#include "world/BulletVectors.h"

#include <cmath>
#include <cstring>

namespace
{
//! π/180 / 100: the steering angle is in degrees and the turn rate in percent.
const float STEER_FACTOR = 0.00017453292f;
//! The step after a collision walks at least this share of its movement.
const float SLOWED_WALK_FLOOR = 0.2f;
//! Lip type whose end the step remembers.
const int LIP_TYPE_REMEMBERED = 3;

// Null both without a world manager and while no zone is set, so test the result before reading
// from it.
ZoneInformation* currentZone()
{
	WorldManager* world = WorldManager::GetInstance();
	return world ? world->m_currentPlayerZoneInformation : nullptr;
}
} // namespace

const CControlManager* Skater::Controls() { return Application::GetInstance().m_controlMan; }

bool Skater::WorldIsRespawning()
{
	const WorldManager* world = WorldManager::GetInstance();
	return world && world->m_isRespawnSkater;
}

float Skater::PlayerConstant(const char* key) { return static_cast<float>(SkaterServices::Get().Constant(key)); }

// ReactToCollision runs even when UpdateMovement gives up its step early.
void Skater::MoveAndReact(btCollisionWorld* world, float dt)
{
	UpdateRampCollision(world);
	UpdateMovement(world, dt);
	ReactToCollision(world);
}

// Works on a copy of the ghost object's pose, which only FinishStep writes back. The two early
// returns therefore skip the belt carry, the new walk direction and the pose.
void Skater::UpdateMovement(btCollisionWorld* world, float dt)
{
	if (m_isOnLip && m_lipType == LIP_TYPE_REMEMBERED)
		m_wasOnLip = true;
	requestAirTurn();
	btTransform xform = m_ghostObject->getWorldTransform();
	m_turnedInAir = false;
	CalculateHeightFromFloor();
	const float g = -PlayerConstant("Gravity");
	const ZoneInformation* zone = currentZone();
	m_heliZone = zone && zone->m_heliZone;
	// A challenge's zone switches off the glow that leads to it.
	if (zone && zone->m_challengeId > 0 && zone->m_SetGlowId > 0)
		SetGlowVisible(zone->m_SetGlowId, false);
	updateBalance(world);
	// OnGround() is false while m_jumpTime is positive, so clearing it lets this same step ride
	// the ground. The margin gives a jump five steps to leave the floor: with dt 0.02 and a 0.5 s
	// jump, it can end early only below 0.4 s.
	if (m_jumpTime < m_currentJumpTime - 5.0f * dt && m_rayLambda[RayInfo::Down] < m_groundCollisionLimit)
		m_jumpTime = m_currentJumpTime = -1.0f;
	if (OnGround())
	{
		const int vehicle = IsOnVehicle();
		if (vehicle > 0)
			playVehicleCollisionSound(vehicle);
	}
	if (!updateGrindAndLips(world, xform, dt))
		return;
	updateChallenge(zone, dt);
	UpdateTrophyHooks();
	m_manualSpeedChange = false;
	if (m_poolDropInTimer > 0.0f)
		m_poolDropInTimer -= dt;

	// The first match wins, so a running jump hides a spline or a bail. A drop-in rides the ground
	// branch even with no floor in reach.
	if (m_jumpTime > 0.0f)
	{
		updateJumpArc(xform, dt);
	}
	else if (m_isOnSpline)
	{
		if (m_landingTime >= 0.0f)
			m_landingTime = -1.0f;
		turnInAir(xform);
	}
	else if (m_isBailing)
	{
		updateBail(xform, dt);
	}
	else if (!OnGround() && !m_isDropIn)
	{
		updateAirborne(world, xform, dt);
	}
	else if (!RideOnGround(world, xform, dt, g))
	{
		return;
	}
	FinishStep(xform, dt);
}

// Radians to add to the heading this step. The stars blend linearly between the two rates, without
// a clamp. With a turn speed of 100, rates 100 and 300, stars 0.5, angle 10, dt 0.02 and full
// intensity, the rate is 200 and the result about 0.007 (0.4 degrees).
float Skater::GroundHeadingChange(float dt) const
{
	const CControlManager* controls = Controls();
	const bool charging = controls && controls->IsHoldingA();
	const float minRate = PlayerConstant("minTurnSpeedOnGround");
	const float maxRate = PlayerConstant("maxTurnSpeedOnGround");
	const float stars = m_skaterAggregatedStats.m_turnStars;
	const float rate = static_cast<float>(charging ? m_turnSpeedCharging : m_turnSpeed) * 0.01f
	    * (minRate + (maxRate - minRate) * stars);
	// The flags only gate the turn; its sign comes from the factors below.
	if (!m_left && !m_right)
		return 0.0f;
	const float intensity = controls ? controls->GetIntensity() : 0.0f;
	return m_angle * STEER_FACTOR * dt * rate * intensity;
}

// Returns false only when a pending manual turn or respawn fails checkLanding; the caller then
// skips FinishStep.
bool Skater::RideOnGround(btCollisionWorld* world, btTransform& xform, float dt, float g)
{
	checkToPlayGoTOSidewalkAnim();
	if (m_grindExitAutomat != -1)
	{
		LoadAutomat(m_grindExitAutomat, true);
		m_grindExitAutomat = -1;
	}
	m_currentSplineChallengeId = -1;
	// Must precede the landing test: with the overwrite cleared, only a manual respawn can still
	// ask for it during a drop-in.
	if (m_isDropIn)
	{
		m_manualTurningDirection = 0;
		m_manualTurningOverwrite = false;
		m_manualRotationToDo = 0.0f;
	}
	if ((m_manualTurningOverwrite || m_isManualRespawn) && !checkLanding(xform, dt))
		return false;
	UpdateFloorHistory(zaz::os::Timer::getTime());
	if (m_jumpPeakHeight > 0.0f)
		m_jumpPeakHeight = 0.0f;
	UpdateSmoothingRates(dt);
	if (m_landingDeltaTime > 0.0f)
		m_landingDeltaTime = -1.0f;
	updateDropInEnd(xform);

	// The heading is kept in m_turnAngle, so the basis restarts clean and last step's tilt does
	// not add up.
	xform.setBasis(btMatrix3x3::getIdentity());
	const float headingChange = GroundHeadingChange(dt);
	const GroundContact ground = ReadGroundContact();
	UpdateSlideAndSpeed(dt, ground);
	if (!m_isInDialog && !m_isPowerSlide)
		m_turnAngle = WrapTurnAngle(m_turnAngle + headingChange);
	TiltOntoGround(world, xform, ground);

	// Read after the tilt, so that the movement follows the surface. A zero vector stays zero, as
	// normalising it would divide by zero.
	btVector3 direction = m_isDropIn ? m_previousMovement : xform.getBasis()[1];
	if (direction.length2() > 0.0f)
		direction.normalize();
	m_previousMovement = direction * (2.0f * dt * GetSpeed());
	m_previousMovement.setW(0.0f);
	SlideOnSlope(dt, g, ground);

	m_previousFloorType = ground.kind;
	// Has to stay ahead of landed(), which clears m_inAirFromVert; that makes this run once per
	// landing from vert.
	if (m_inAirFromVert)
	{
		m_splineImmunity = 1.0f;
		m_vertAirSpeedId = GetMaxSpeedIndice() - 1;
	}
	transferHooks(currentZone());
	m_stepBelt = BeltDisplacement(ground);
	// Told on each ground step, with false too, so the challenge also learns that the belt has
	// ended.
	if (auto* manual = dynamic_cast<ManualChallenge*>(m_currentChallenge.get()))
		manual->onConveyor(GroundKinds::IsBelt(ground.record, colObjectProperty::CONV_DIR));
	if (m_stepBelt.isZero())
		DriftAfterBelt(xform.getBasis()[1]);
	endWallRideOnGround(xform);
	landed();
	return true;
}

// Corrects by one turn at most, so the input must lie within a turn of the range: 7.0 becomes
// about 0.717, while exactly 2π is kept.
float Skater::WrapTurnAngle(float angle)
{
	if (angle < 0.0f)
		angle += SIMD_2_PI;
	if (angle > SIMD_2_PI)
		angle -= SIMD_2_PI;
	return angle;
}

// Runs on every completed ground step, not just at touchdown, so whatever is added here must bear
// repeating. It needs m_previousFloorType already set for this step.
void Skater::landed()
{
	if (m_landingTime >= 0.0f)
		m_landingTime = -1.0f;
	m_isDoingAir = m_inAirFromVert = m_jumpingOnRamp = m_isWallRiding = m_predictedWallJump = false;
	m_jumpedOffHugeRamp = m_isLandsOnHugeRamp = m_resetSmoothing = false;
	m_firstAirWallCollision = true;
	m_isOnHugeRamp = GroundKinds::IsMegaRamp(m_previousFloorType);
	m_wallRideOrientation = 1;
	m_landedRoofTopId = -1;
	const char* current = GetCurrentAnimName();
	if (current && std::strstr(current, "wallride_idle_to_ollie_jump_up_idle"))
		SetAnim("ollie_jump_landing_to_idle_ground_medium", false, 200, 1.0f, 1.0f);
}

void Skater::FinishStep(btTransform& xform, float dt)
{
	if (!std::isnan(m_landingTime))
		m_landingTime -= dt;
	// The belt found in the last step carries the skater now: belts move it one step late.
	xform.getOrigin() += m_previousConveyor;
	// The feet position gets the same shift as the pose, or the two would drift apart.
	m_position += toVector(m_previousConveyor);
	m_previousConveyor = m_stepBelt;
	// Only the ground ride fills this, so a step in any other regime hands no belt on to the next.
	m_stepBelt.setZero();

	btVector3 walk = m_previousMovement;
	if (m_isOnSpline)
	{
		walk.setZero();
	}
	else if (m_timeSlowAfterCollision > 0.0f && OnGround())
	{
		// The constant is in milliseconds, the timer in seconds.
		const float total = PlayerConstant("timeSlowerAfterCollision");
		// Intended: wrong result: a zero "timeSlowerAfterCollision" (a reloaded table) divided by zero; the slow-down then ends.
		const float share = total > 0.0f ? (total - 1000.0f * m_timeSlowAfterCollision) / total : 1.0f;
		// With a total of 500, a timer of 0.5 gives share 0 and a factor of 0.2; at 0.1 the share
		// is 0.8 and the factor 0.84. Only the copy shrinks, so m_previousMovement keeps its full
		// length.
		walk *= share * (1.0f - SLOWED_WALK_FLOOR) + SLOWED_WALK_FLOOR;
		m_timeSlowAfterCollision = std::max(0.0f, m_timeSlowAfterCollision - dt);
	}
	m_walkDirection = walk;
	m_ghostObject->setWorldTransform(xform);
	// Judged from the rays already cast, not from the pose just written.
	m_previousWasGround = OnGround();
	if (auto* ramp = dynamic_cast<MegaRampChallenge*>(m_currentChallenge.get()))
		if (ramp->m_grinded && m_inAirFromVert)
			ramp->m_inAirFromRamp = true;
}
