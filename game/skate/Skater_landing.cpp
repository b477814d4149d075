// Skater landing prediction: the flight simulated in fixed steps and cast as a chain of segments, the
// search up a ramp for a vert landing, the per-step air turn, the side-step off a rail and the next-step
// ground probe.
#include "skate/Skater.h"

#include "camera/ChaseCamera.h"
#include "controls/CControlManager.h"
#include "core/Application.h"
#include "skate/SkaterServices.h"
#include "world/WorldManager.h"
#include "world/colObjectProperty.h"
#include "world/BulletVectors.h"

#include <cmath>

namespace
{
const float DEG_TO_RAD = 0.017453292f;
const float RAD_TO_DEG = 57.295776f;
//! Steps of one segment at most, whatever "landingMaxStepsSkipped" says.
const int MAX_SEGMENT_STEPS = 1000;
//! Simulated steps of one prediction at most (a flight that never comes down is not followed further).
const int MAX_PREDICTION_STEPS = 20000;
const float RAMP_PROBE = 300.0f;
const float RAIL_SIDE_STEP = 100.0f;
const float RAIL_PROBE_DEPTH = 10000.0f;
const btVector3 UP(0, 0, 1);

//! Unit vector of `v`; zero for a zero vector.
btVector3 direction(const btVector3& v)
{
	const btScalar length = v.length();
	return length > 0.0f ? v / length : btVector3(0, 0, 0);
}

btVector3 horizontal(const btVector3& v)
{
	return btVector3(v.x(), v.y(), 0);
}

//! Angle between two unit vectors; 0 when either has no direction.
float angleBetween(const btVector3& a, const btVector3& b)
{
	if (a.isZero() || b.isZero())
		return 0.0f;
	return Math::SAFE_ACOS(a.dot(b));
}

bool isVert(int kind)
{
	return kind >= colObjectProperty::QP_RAMP_1M && kind <= colObjectProperty::QP_MEGA_RAMP;
}

bool isRollin(int kind)
{
	return kind >= colObjectProperty::ROLLIN_1M && kind <= colObjectProperty::ROLLIN_4M;
}

bool hasKind(const colObjectProperty& record, bool (*test)(int))
{
	for (signed char kind : record.m_properties)
		if (test(kind))
			return true;
	return false;
}

const colObjectProperty* recordOf(const btCollisionObject* object)
{
	return object ? static_cast<const colObjectProperty*>(object->getUserPointer()) : nullptr;
}

const CControlManager* controls()
{
	return Application::GetInstance().m_controlMan;
}
} // namespace

void Skater::predictLanding(btCollisionWorld* world, btTransform& xform)
{
	WorldManager* manager = WorldManager::GetInstance();
	if (manager && m_camera && m_camera->GetCamera())
		manager->UpdateCollision(m_camera->GetCamera(), 2000.0f, false);
	const float dt = SkaterServices::Get().Step();
	if (m_onVert && !m_jumpingOnRamp && predictLandingPass(world, xform, dt, true))
		return;
	predictLandingPass(world, xform, dt, false);
}

void Skater::recordLandingPoint(const btVector3& point)
{
	// A full table keeps its points; one entry stays free for the landing point.
	if (m_pointsCount < LANDING_POINTS - 1)
		m_landingPoints[m_pointsCount++] = point;
}

void Skater::noLandingPredicted()
{
	m_landingNormal = UP;
	m_landingDeltaTimeTotal = 0.00001f;
	m_landingTime = -1.0f;
}

bool Skater::predictLandingPass(btCollisionWorld* world, btTransform& xform, float dt, bool fromVert)
{
	const SkaterServices& services = SkaterServices::Get();
	const float maxAngle = static_cast<float>(services.Constant("landingPredictAngle")) * DEG_TO_RAD;
	const int maxSkipped = btClamped(services.Constant("landingMaxStepsSkipped"), 0, MAX_SEGMENT_STEPS - 1);
	const float g = Gravity();
	const float hangLift = g * static_cast<float>(services.Constant("HangTimeAccel")) * dt * dt * 0.01f;
	const float h = m_halfHeight;

	m_pointsCount = 0;
	m_jumpPeakHeight = 0.0f;
	m_landingTime = -1.0f;
	m_landingDeltaTimeTotal = -1.0f;
	// Intended: unsafe input: without gravity or a step the simulated flight never came down and the prediction never ended.
	if (!world || g <= 0.0f || dt <= 0.0f)
	{
		noLandingPredicted();
		return true;
	}

	bool hangDone = m_HangTimeDone;
	float hangTimer = m_HangTimeTimer;
	const btVector3 offset = fromVert ? -xform.getBasis()[2] * (0.9f * h) : btVector3(0, 0, -0.9f * h);
	const btVector3 start = xform.getOrigin() + offset;
	btVector3 position = start, previous = start;
	btVector3 velocity = m_previousMovement * (dt / services.Step());
	float jumpLeft = m_jumpTime, jumpSpeed = m_jumpDirection.z();
	float elapsed = 0.0f;

	// Intended: unsafe input: a flight under a very weak gravity was followed for an unbounded time within one step.
	int steps = 0;
	while (steps < MAX_PREDICTION_STEPS && getHeightFromFloor(world, position) >= 0.0f)
	{
		const btVector3 segmentStart = direction(previous);
		for (int step = 1;; ++step, ++steps)
		{
			const btVector3 before = position;
			const float hangBefore = hangTimer;
			btScalar climb;
			// The jump's rise is counted in a segment's first step; the steps after it fall.
			if (step == 1 && jumpLeft > 0.0f)
			{
				jumpLeft -= dt;
				velocity.setZ(jumpSpeed * dt);
				jumpSpeed -= g * dt;
				climb = velocity.z();
			}
			else
			{
				float lift = 0.0f;
				if (hangTimer > 0.0f)
				{
					lift = hangLift;
					if (dt <= hangTimer)
						hangTimer -= dt;
					else
						lift *= hangTimer / dt, hangTimer = 0.0f;
				}
				climb = lift - g * dt * dt;
				velocity.setZ(velocity.z() + climb);
			}
			position += velocity;
			elapsed += dt;
			const bool cut = angleBetween(segmentStart, direction(position)) > maxAngle || step - 1 > maxSkipped;
			if (cut && before != previous)
			{
				// The segment ends at the last step that stayed within it; the next one starts there, and the
				// jump's clock moves on by the step taken back.
				position = before;
				velocity.setZ(velocity.z() - climb);
				elapsed -= dt;
				hangTimer = hangBefore;
				jumpLeft -= dt;
				jumpSpeed -= g * dt;
			}
			if (cut)
				recordLandingPoint(position);
			if (!hangDone && m_previousMovement.z() >= 0.0f && velocity.z() < 0.0f)
			{
				hangTimer = m_hangTimeDuration;
				hangDone = true;
			}
			if (cut)
				break;
		}
		if (position.z() > m_jumpPeakHeight)
			m_jumpPeakHeight = position.z();

		btCollisionWorld::ClosestRayResultCallback hit = castRay(world, previous, position);
		if (hit.hasHit() && hit.m_collisionObject && hit.m_hitNormalWorld.z() >= -0.01f)
			return landOn(world, xform, hit, start, previous, position, elapsed, fromVert);
		previous = position;
	}
	noLandingPredicted();
	return true;
}

bool Skater::landOn(btCollisionWorld* world, btTransform& xform, const btCollisionWorld::ClosestRayResultCallback& hit,
	const btVector3& start, const btVector3& previous, const btVector3& end, float elapsed, bool fromVert)
{
	const SkaterServices& services = SkaterServices::Get();
	const float h = m_halfHeight;
	const float recover = static_cast<float>(services.Constant("landingRecoverTime"));
	m_landingDeltaTime = recover != 0.0f ? recover * 0.001f : elapsed;
	m_landingDeltaTimeTotal = m_landingDeltaTime;
	m_landingNormal = btVector3(hit.m_hitNormalWorld.x(), hit.m_hitNormalWorld.y(), hit.m_hitNormalWorld.z());
	const btVector3 up = xform.getBasis()[2];
	if (const colObjectProperty* record = recordOf(hit.m_collisionObject))
	{
		const bool kinds = !record->m_properties.empty();
		m_landingTargetIsRamp = up.distance2(m_landingNormal) < 1.5625f && kinds &&
		                        (hasKind(*record, isVert) || hasKind(*record, isRollin));
		m_landingTargetIsWater = record->First() == colObjectProperty::WATER;
		if (!m_isLandsOnHugeRamp)
			m_isLandsOnHugeRamp =
				record->First() == colObjectProperty::QP_MEGA_RAMP || record->First() == colObjectProperty::MEGA_RAMP;
		if (m_landedRoofTopId == -1)
			m_landedRoofTopId = record->m_roofTopId;
	}
	else
	{
		m_landingTargetIsRamp = m_landingTargetIsWater = false;
	}

	if (!m_landingTargetIsRamp || m_isOnSpline || m_jumpingOnRamp)
	{
		m_landingNormal = UP;
	}
	else if (!m_inAirFromVert && !m_isDropIn)
	{
		// Landing on a ramp from a plain jump: lift the start so the turn toward the ramp has room.
		xform.setOrigin(xform.getOrigin() + m_landingNormal * (1.1f * h));
		m_resetSmoothing = true;
		m_landingDeltaTimeTotal += 1.0f;
	}
	if (fromVert && !m_landingTargetIsRamp)
	{
		m_landingDeltaTimeTotal = 0.00001f;
		m_landingTime = -1.0f;
		return false;
	}

	landingVec = previous + (end - previous) * hit.m_closestHitFraction;
	landingVec.setW(0);
	m_landingZPosition = landingVec.z();
	m_landingPoints[m_pointsCount] = landingVec;
	const float normalReach = horizontal(m_landingNormal).length();
	const bool searchRamp = m_inAirFromVert && m_landingTargetIsRamp && (normalReach < m_vertThreshold || !fromVert);
	if (searchRamp)
		searchRampLanding(world, start, end, fromVert);
	m_jumpPeakHeight -= landingVec.z();

	// A wall jump needs enough height at the predicted landing point for a wall ride.
	if (!searchRamp && m_predictedWallJump &&
		h + landingVec.z() - m_ghostObject->getWorldTransform().getOrigin().z() <
			static_cast<float>(services.Constant("MinWallRideStartHeight")))
		m_predictedWallJump = false;

	if (direction(m_landingNormal).distance2(up) > 2.25f)
		m_landingNormal = UP;
	m_landingTime = m_landingDeltaTimeTotal;
	return true;
}

void Skater::searchRampLanding(btCollisionWorld* world, const btVector3& start, const btVector3& segmentEnd,
	bool fromVert)
{
	const float h = m_halfHeight;
	btVector3 normal = m_landingNormal;
	float reach = horizontal(normal).length();
	btVector3 landing = landingVec;
	btVector3 source(landing.x(), landing.y(), landing.z() + h);
	btVector3 target = reach > 0.0f ? source - horizontal(normal) * (RAMP_PROBE / reach) : source;
	bool searched = false;
	recordLandingPoint(source);
	// Climb the ramp with horizontal probes until its surface is steeper than the vert threshold; each probe
	// starts half a height above the last point, so the climb ends at the top of the level at the latest.
	while (reach < m_vertThreshold)
	{
		if ((target - source).isZero())
			break;
		btCollisionWorld::ClosestRayResultCallback hit = castRay(world, source, target);
		if (!hit.hasHit())
			break;
		landing = source + (target - source) * hit.m_closestHitFraction;
		normal = btVector3(hit.m_hitNormalWorld.x(), hit.m_hitNormalWorld.y(), hit.m_hitNormalWorld.z());
		reach = horizontal(normal).length();
		searched = true;
		source = btVector3(landing.x(), landing.y(), landing.z() + h);
		if (reach == 0.0f)
			break;
		target = source - horizontal(normal) * (RAMP_PROBE / reach);
		if (reach < m_vertThreshold)
			recordLandingPoint(source);
	}

	const btVector3 outward = reach > 0.0f ? horizontal(normal) / reach : btVector3(0, 0, 0);
	const btVector3 gravityDir = direction(horizontal(m_rayNormal[RayInfo::Gravity]));
	const float angle = angleBetween(gravityDir, outward) * RAD_TO_DEG;
	btVector3 aim = horizontal(landing);
	if (!((fromVert && angle <= 60.0f) || reach == 0.0f))
		aim += outward * (1.2f * h);
	const btVector3 toAim = aim - horizontal(start);
	const btScalar flown = (horizontal(segmentEnd) - horizontal(start)).length();

	landingVec = btVector3(landing.x(), landing.y(), landing.z());
	if (searched)
		m_landingNormal = normal;
	landingVec += m_landingNormal * (0.1f * h);
	landingVec.setW(0);
	// No direction or no flown distance: the movement stays as it is.
	if (toAim.isZero() || flown <= 0.0f)
		return;
	btScalar scale = toAim.length() / flown;
	if (scale > 2.0f)
		scale = 1.0f;
	const btVector3 moved = toAim.normalized() * scale * horizontal(m_previousMovement).length();
	m_previousMovement = btVector3(moved.x(), moved.y(), m_previousMovement.z());
}

btTransform Skater::turnInAir(const btTransform& xform)
{
	if (m_turnedInAir)
		return xform;
	m_turnedInAir = true;
	btTransform turned = xform;
	const btQuaternion q = xform.getRotation();
	const zaz::u32 now = SkaterServices::Get().Now();
	if (m_manualTurningStartTime == 0)
	{
		m_manualTurningStartTime = m_manualTurningCurrentTime = static_cast<int>(now);
	}
	else if (m_manualTurningStartTime == m_manualTurningCurrentTime)
	{
		m_manualTurningCurrentTime = static_cast<int>(now);
		m_manualTurningCurrentSpeed = static_cast<float>(m_inAirFromVert ? m_airTurnSpeedVert : m_airTurnSpeed) *
		                              static_cast<float>(m_skaterAggregatedStats.m_charTurnSpeed) * 0.01f;
	}
	advanceAirTurn(0.0017453292f * m_manualTurningCurrentSpeed * (m_manualTurningDirection > 0 ? 35.0f : -35.0f) *
		SkaterServices::Get().Step(), true);
	const btVector3 up = direction(xform.getBasis()[2]);
	const btQuaternion turn = up.isZero() ? btQuaternion::getIdentity() : btQuaternion(up, m_manualTurningAngle);
	turned.setRotation(q * turn);
	m_manualOrientation.setBasis(turned.getBasis());
	return turned;
}

void Skater::advanceAirTurn(float step, bool cancellable)
{
	const CControlManager* input = controls();
	const bool cancel = cancellable && input && input->IsPressingB() && !input->IsHoldingUp() &&
	                    !input->IsHoldingDown() && !input->IsHoldingLeft() && !input->IsHoldingRight();
	if (cancel)
		m_manualRotationToDo = 0.0f;
	else if (m_manualRotationToDo > 0.0f && m_manualRotationToDo < std::fabs(step))
		step = step < 0.0f ? -m_manualRotationToDo : m_manualRotationToDo;
	if (m_manualTurningDirection == 0 || m_manualRotationToDo <= 0.0f)
		return;
	if (!m_isWallRiding && !m_predictedWallJump)
		m_manualTurningAngle += step;
	m_manualAutomatTurnAngle += step;
	m_manualRotationToDo -= std::fabs(step);
}

void Skater::manageRailLanding(btCollisionWorld* world)
{
	btTransform pose = m_ghostObject->getWorldTransform();
	btVector3 travel = direction(horizontal(m_previousMovement));
	if (travel.isZero()) // standing still: the board's nose gives the way
		travel = direction(horizontal(pose.getBasis()[1]));
	const btVector3 side = btVector3(-travel.y(), travel.x(), 0) * RAIL_SIDE_STEP; // to the left of travel
	const btVector3 origin = pose.getOrigin();
	const btVector3 right = origin - side, left = origin + side;
	auto kindBelow = [&](const btVector3& at) {
		const btVector3 from(at.x(), at.y(), origin.z());
		btCollisionWorld::ClosestRayResultCallback hit = castRay(world, from, from - btVector3(0, 0, RAIL_PROBE_DEPTH));
		const colObjectProperty* record = hit.hasHit() ? recordOf(hit.m_collisionObject) : nullptr;
		return record && !record->m_properties.empty() ? record->First() : -1;
	};
	const int rightKind = kindBelow(right);
	btVector3 to = right;
	if (rightKind != colObjectProperty::FLOOR)
	{
		const int rightPriority =
			rightKind == colObjectProperty::GRASS ? 1 : rightKind == colObjectProperty::DEATH ? 2 : 0;
		const int leftKind = kindBelow(left);
		if (leftKind == colObjectProperty::FLOOR || (leftKind == colObjectProperty::GRASS && rightPriority == 2))
			to = left;
	}
	pose.setOrigin(btVector3(to.x(), to.y(), origin.z()));
	m_ghostObject->setWorldTransform(pose);
}

bool Skater::predictNextFrameAir(btCollisionWorld* world)
{
	const btTransform& pose = m_ghostObject->getWorldTransform();
	const btVector3 source = pose.getOrigin() + m_previousMovement +
	                         direction(pose.getBasis()[1]) * (2.0f * m_currentSpeed * SkaterServices::Get().Step());
	const btVector3 target = source - direction(pose.getBasis()[2]) * (1.1f * m_halfHeight);
	return !castRay(world, source, target).hasHit();
}
