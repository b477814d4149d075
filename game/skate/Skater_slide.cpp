// Skater slides and belts: the power slide that pushing back starts, sliding back down steep slopes, and conveyor belts
// that carry the skater (one step late) and let it drift on after them.
#include "skate/Skater.h"

#include "camera/ChaseCamera.h"
#include "controls/CControlManager.h"
#include "skate/GroundKinds.h"
#include "skate/SkaterServices.h"
#include "world/WorldManager.h"
#include "world/colObjectProperty.h"

#include <cmath>

namespace
{
const float RAD_TO_DEG = 57.295776f;
const float THREE_HALF_PI = 4.712389f;
//! On vert the skater slides back once its movement leans this far from straight up (degrees).
const float VERT_SLIDE_ANGLE = 35.0f;
//! Pushing back uphill on a steep slope brakes with three times the gravity.
const float UPHILL_BRAKE = 3.0f;
const float GOOFINESS_BOUNCE = 0.1f;



float maxSlideSlope() { return static_cast<float>(SkaterServices::Get().Constant("MaxPowerSlideSlope")); }
} // namespace

void Skater::UpdateSlideAndSpeed(float dt, const GroundContact& ground)
{
	const CControlManager* controls = Controls();
	const bool pressingDown = controls && controls->IsPressingDown();
	const bool holdingA = controls && controls->IsHoldingA();
	const bool holdingB = controls && controls->IsHoldingB();
	if (m_isPowerSlide && !pressingDown)
		m_isPowerSlide = false;
	if (m_previousMovement.isZero())
		m_isPowerSlide = false;

	const bool belt = GroundKinds::IsBelt(ground.record, colObjectProperty::CONVEYOR);
	const float slopeDegrees = ground.slope * RAD_TO_DEG;
	const bool gentle = slopeDegrees < maxSlideSlope();
	m_canStop = (!ground.record || GroundKinds::HasQuarterPipe(ground.record)) ? gentle || belt : true;

	const bool pushingBack = m_backward && !holdingA && !holdingB;
	if (!m_isPowerSlide && !m_forcePowerSlide && !pushingBack)
	{
		UpdateGroundSpeed(dt, ground.kind);
		return;
	}
	if (m_PowerSlideDecay <= 0.0f)
		return;
	const bool kindsWithoutQuarterPipe =
	    ground.record && !ground.record->m_properties.empty() && !GroundKinds::HasQuarterPipe(ground.record);
	const bool brakes = m_currentSpeed >= static_cast<float>(SkaterServices::Get().Constant("PowerSlideMinSpeed"))
	    || m_forcePowerSlide || kindsWithoutQuarterPipe || gentle || belt;
	if (brakes)
	{
		if (m_rayNormal[RayInfo::Down].z() > 0.5f || belt)
			m_currentSpeed -= dt * m_PowerSlideDecay;
		if (m_currentSpeed < 0.0f)
			m_PowerSlideDecay = m_maxSpeed = m_currentSpeed = m_PowerSlideAngle = m_PowerSlideAngleSpeed = 0.0f;
		if (!m_forcePowerSlide)
			m_isPowerSlide = true;
	}
}

void Skater::SlideOnSlope(float dt, float gravity, const GroundContact& ground)
{
	if (m_isCharging || m_previousMovement.isZero())
		return;
	const btVector3 movement = m_previousMovement;
	const float fromUp = movement.normalized().angle(btVector3(0, 0, 1)) * RAD_TO_DEG;
	const bool steepBack = m_backward && ground.slope * RAD_TO_DEG > maxSlideSlope();
	if (!(m_onVert && fromUp > VERT_SLIDE_ANGLE) && !steepBack)
		return;
	const float fall = gravity * dt * dt;
	btVector3 target = movement;
	target.setZ(movement.z() + (steepBack && movement.z() > 0.0f ? UPHILL_BRAKE * fall : fall));
	if (target.isZero())
		return;
	const float alpha = movement.angle(target);
	btVector3 pivot = movement.normalized().cross(target.normalized());
	m_previousMovement = target;
	// A movement bent straight back (up into down) has no bend axis; a zero axis counts as near the normal.
	if (pivot.length2() > 0.0f)
		pivot.normalize();
	// The heading follows the movement as it bends down the slope.
	m_turnAngle += ground.normal.distance(pivot) < 1.5f ? -alpha : alpha;
}

btVector3 Skater::BeltDisplacement(const GroundContact& ground) const
{
	btVector3 direction(0, 0, 0);
	if (GroundKinds::IsBelt(ground.record, colObjectProperty::CONVEYOR) && !ground.beltNormal.isZero())
	{
		const btVector3 b = ground.beltNormal.normalized();
		btVector3 level(b.x(), b.y(), 0.0f);
		btVector3 axis = level.length2() > 0.0f ? b.cross(level.normalized()) : btVector3(0, 0, 0);
		// A level belt has no downhill side to turn towards: it carries nothing.
		if (axis.length2() <= SIMD_EPSILON)
			return direction;
		axis.normalize();
		direction = b.rotate(axis, THREE_HALF_PI).normalized();
	}
	else if (GroundKinds::IsBelt(ground.record, colObjectProperty::CONV_DIR))
	{
		const WorldManager* world = WorldManager::GetInstance();
		if (world && !world->m_conveyorDirection.isZero())
			direction = world->m_conveyorDirection.normalized();
	}
	const int speed = SkaterServices::Get().Constant("ConveyorBeltSpeed") / 10;
	return direction * static_cast<float>(speed);
}

void Skater::DriftAfterBelt(const btVector3& forward)
{
	if (m_currentSpeed != 0.0f || m_previousConveyor.isZero())
		return;
	m_previousMovement = m_previousConveyor;
	const btVector3 drift = m_previousConveyor.normalized();
	btVector3 ahead = forward;
	if (ahead.length2() > 0.0f)
		ahead.normalize();
	if (drift.distance(ahead) > 0.1f && drift.angle(ahead) > SIMD_HALF_PI)
	{
		ChangeGoofiness();
		m_isPrepareGoofy = !m_isPrepareGoofy;
		if (m_camera)
			m_camera->m_cameraGoofinessBounce = GOOFINESS_BOUNCE;
		m_turnAngle += m_manualTurningAngle + SIMD_PI;
	}
}

void Skater::script_ForcePowerSlide(const CallFunc& call)
{
	m_forcePowerSlide = call.GetNumber("force", call.GetNumber(0, 0.0f)) == 1.0f;
}

void Skater::script_PowerSlideControl(const CallFunc& call)
{
	m_PowerSlideAngle = 0.0f;
	m_PowerSlideAngleSpeed = call.GetNumber("angle", call.GetNumber(0, 2.0f));
	m_PowerSlideDecay = call.GetNumber("distance", call.GetNumber(1, 5.0f));
}

void Skater::script_IsBreaking(const CallFunc&)
{
	const CControlManager* controls = Controls();
	const bool holdingA = controls && controls->IsHoldingA();
	const bool holdingB = controls && controls->IsHoldingB();
	const bool braking = m_isPowerSlide || (m_backward && !holdingA && !holdingB);
	PushNumber(braking && !m_previousMovement.isZero() ? 1.0f : 0.0f);
}

void Skater::script_IsOnBelt(const CallFunc&) { PushNumber(IsOnBelt() ? 1.0f : 0.0f); }
