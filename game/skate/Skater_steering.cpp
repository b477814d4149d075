// Skater steering: an input direction (angle, intensity) into the frame's direction latches and turn
// amount, the braking delay of pulling back, and the balance input of keys, stick and device tilt.
#include "skate/Skater.h"

#include "camera/ChaseCamera.h"
#include "skate/SkaterServices.h"

#include <cmath>

namespace
{
const float QUARTER_PI = 0.7853982f;
const float PULL_BACK_ANGLE = 2.5307274f; // 145 degrees
const float RAD_TO_DEG = 57.295776f;
//! Turn amount per degree beyond 45.
const float TURN_PER_DEGREE = 0.75f;
//! Balance input of one direction key or of a tilt away from the reference.
const float BALANCE_STEP = 0.1f;
//! No balance input is taken so long (ms) after a manual was asked for.
const zaz::u32 BALANCE_SETTLE_MS = 300;
const float TILT_DEAD_ZONE = 0.03f;
const float TILT_REVERSAL = 0.1f;
const float SLOW_DIRECTION_CHANGE = 0.2f;
const int BALANCE_MANUAL = 1;
const int BALANCE_GRIND = 2;

bool oppositeSigns(float a, float b)
{
	return (a < 0.0f && b > 0.0f) || (a > 0.0f && b < 0.0f);
}
} // namespace

void Skater::move(float angle, float intensity)
{
	if (m_camera && m_camera->m_bEnableFreeCamera && m_camera->m_bEnableUpdateFreeCamera)
		return;
	movePhysicsMode(angle, intensity);
	if (m_camera)
		m_camera->m_bEnableUpdateTargetYaw = true;
}

void Skater::movePhysicsMode(float angle, float intensity)
{
	const SkaterServices& services = SkaterServices::Get();
	const zaz::u32 now = services.Now();
	m_angle = 0.0f;
	const float a = std::fabs(angle);
	bool pullingBack = false;
	if (a < QUARTER_PI && intensity >= m_accelIntensityThreshold)
	{
		m_forward = 1;
	}
	else if (a > PULL_BACK_ANGLE && intensity >= m_breakingIntensityThreshold)
	{
		pullingBack = true;
		if (m_backward || m_breakingStartTime != 0)
		{
			const zaz::u32 breakDelay = static_cast<zaz::u32>(services.Constant("breakDelay"));
			if (now - m_breakingStartTime > breakDelay || m_isOnLip || m_isOnGrind || m_isInManual)
				m_backward = 1;
		}
		else
		{
			m_breakingStartTime = now; // the first pull back only starts the delay
		}
	}
	else
	{
		const float degrees = angle * RAD_TO_DEG;
		if (angle > 0.0f)
		{
			m_left = 1;
			m_angle = -TURN_PER_DEGREE * std::fabs(degrees - 45.0f);
		}
		else if (angle < 0.0f)
		{
			m_right = 1;
			m_angle = TURN_PER_DEGREE * std::fabs(degrees + 45.0f);
		}
	}

	if (!m_manualTurningOverwrite && !m_isManualRespawn && m_manualTurningStartTime == 0)
	{
		m_manualOrientation = m_ghostObject->getWorldTransform();
		m_manualTurningCurrentTime = m_manualTurningStartTime = 0;
		m_manualTurningCurrentSpeed = m_manualTurningAngle = 0.0f;
	}

	// The first latch of the frame gives the direction keys' balance input on its axis.
	int axis = 0;
	float y = 0.0f, z = 0.0f;
	if (m_forward)
		axis = BALANCE_MANUAL, z = -BALANCE_STEP;
	else if (m_backward)
		axis = BALANCE_MANUAL, z = BALANCE_STEP;
	else if (m_right)
		axis = BALANCE_GRIND, y = BALANCE_STEP;
	else if (m_left)
		axis = BALANCE_GRIND, y = -BALANCE_STEP;
	if (axis != 0 && axis == m_balanceDirection)
		moveAccelerometer(0.0f, y, z, true);

	if (!pullingBack)
		m_breakingStartTime = 0;
}

void Skater::moveAccelerometer(float x, float y, float z, bool overwritten)
{
	const SkaterServices& services = SkaterServices::Get();
	if (services.Now() - m_startedBalanceTime < BALANCE_SETTLE_MS)
		return;
	if (m_balanceDpad || overwritten)
	{
		// A tilt sample right after a key input is dropped: the keys lead until the next sample.
		if (overwritten)
		{
			m_balancePreviousDpad = true;
			const float newZ = services.IsOrientation90() ? -z : z;
			const float newY = services.IsOrientation90() ? -y : y;
			if (oppositeSigns(newZ, m_accelerometerAngleZ) || oppositeSigns(newY, m_accelerometerAngleY))
				m_balanceChangeDirectionSpeedFactor = SLOW_DIRECTION_CHANGE;
			m_accelerometerAngleZ = newZ;
			m_accelerometerAngleY = newY;
			m_previousInitBalanceAngle =
				m_balanceDirection == BALANCE_MANUAL ? m_accelerometerAngleZ : m_accelerometerAngleY;
		}
		m_balanceDpad = overwritten;
		return;
	}
	if (services.IsTouchingDPad())
		return;

	m_accX = x, m_accY = y, m_accZ = z;
	m_AccelLowPassX = 0.6f * m_AccelLowPassX + 0.4f * x;
	m_AccelLowPassY = 0.6f * m_AccelLowPassY + 0.4f * y;
	m_AccelLowPassZ = 0.6f * m_AccelLowPassZ + 0.4f * z;
	m_AccelHighPassX = x - m_AccelLowPassX;
	m_AccelHighPassY = y - m_AccelLowPassY;
	m_AccelHighPassZ = z - m_AccelLowPassZ;
	const float lx = m_AccelLowPassX, ly = m_AccelLowPassY, lz = m_AccelLowPassZ;
	m_accelerometerAngleZ = std::atan2(lx, std::sqrt(lz * lz + ly * ly));
	m_accelerometerAngleY = std::atan2(ly, std::sqrt(lz * lz + lx * lx));

	float& active = m_balanceDirection == BALANCE_MANUAL ? m_accelerometerAngleZ : m_accelerometerAngleY;
	if (m_balancePreviousDpad) // back from the keys to tilting: the tilt reference starts here
	{
		m_balanceStrength = std::copysign(BALANCE_STEP, m_previousInitBalanceAngle);
		m_maxBalanceAngle = m_initialBalanceAngle = active;
		m_balanceChangeDirectionSpeedFactor = SLOW_DIRECTION_CHANGE;
		m_balancePreviousDpad = false;
	}

	float& reference = m_initialBalanceAngle;
	if (std::fabs(m_accelerometerAngleZ - reference) < TILT_DEAD_ZONE)
		m_accelerometerAngleZ = reference;
	if (std::fabs(m_accelerometerAngleY - reference) < TILT_DEAD_ZONE)
		m_accelerometerAngleY = reference;

	const float tilt = active;
	float& furthest = m_maxBalanceAngle;
	const bool goingFurther = (furthest >= reference && tilt >= reference && tilt > furthest) ||
	                          (furthest <= reference && tilt <= reference && tilt < furthest);
	if (goingFurther)
	{
		furthest = tilt;
	}
	else if (std::fabs(tilt - furthest) > TILT_REVERSAL) // came back: the turning point is the new reference
	{
		reference = furthest;
		m_balanceChangeDirectionSpeedFactor = SLOW_DIRECTION_CHANGE;
	}
	active = tilt > reference ? BALANCE_STEP : (tilt < reference ? -BALANCE_STEP : 0.0f);
	m_balanceDpad = false;
}
