// Skater movement hints: the ray results and pose condensed once per step into take-off, jump, slope and
// top-of-jump flags, the last ground position and the chase camera's view tilt.
#include "skate/Skater.h"

#include "camera/ChaseCamera.h"
#include "world/colObjectProperty.h"

namespace
{
//! The board points up or down more than this (z of the forward row) only while jumping.
const float LEVEL_FORWARD = 0.999f;
//! The up axis tilts this much (z of the up row) on a slope.
const float UPRIGHT = 0.99f;
const float TILT_UP_AHEAD = -15.0f;
const float TILT_DOWN_AHEAD = 30.0f;
//! Height differences (units) of the floor ahead that tilt the view.
const float STEP_AHEAD = 20.0f;
const float SLOPE_UNDER = 10.0f;

bool isStairsOrSlope(int kind)
{
	return kind == colObjectProperty::STAIRS || kind == colObjectProperty::SLOPE;
}

//! The first kind of a record, NONE without a record or kinds.
int firstKind(const colObjectProperty* record)
{
	return record ? record->First() : colObjectProperty::NONE;
}
} // namespace

void Skater::UpdateHints()
{
	const bool rising = m_jumpTime > 0.0f;
	const bool touching = m_rayLambda[RayInfo::Down] < m_groundCollisionLimit ||
	                      m_rayLambda[RayInfo::DownFrontWheel] < m_groundCollisionLimit ||
	                      m_rayLambda[RayInfo::DownBackWheel] < m_groundCollisionLimit;
	const bool grounded = !rising && touching;

	m_justTakeOff = m_prevOnGround && !grounded;
	m_prevOnGround = grounded;

	if (OnGround() || m_isOnGrind || m_isOnLip)
	{
		m_lastOnGroundPosition = m_position;
		m_isJumping = false;
		m_frontBeforeJump = GetFront();
		m_isJumpingOntoRamp = false;
	}
	if (grounded && m_isStopCharging)
	{
		if (m_camera)
			m_camera->ResetChargeEffect();
		m_isJumpingOntoRamp = m_isCharging = m_isStopCharging = false;
	}

	const btMatrix3x3& basis = m_ghostObject->getWorldTransform().getBasis();
	const float forwardZ = basis[1].z();
	if (rising && forwardZ < LEVEL_FORWARD)
		m_isJumping = true;
	m_isOnSlope = basis[2].z() < UPRIGHT;
	m_downHillJumpHLoss = forwardZ;

	const bool falling = !grounded && m_previousMovement.z() < 0.0f;
	m_hasReachedTop = !m_prevFalling && falling;
	m_prevFalling = falling;

	m_headLookPitchAngle = viewTiltAhead();

	if (m_isOnGrind)
		m_inAirFromVert = m_isDoingAir = false;
	const int ahead = firstKind(RayRecord(RayInfo::Front));
	if (m_isJumping && ahead >= colObjectProperty::QP_RAMP_1M && ahead <= colObjectProperty::ROLLIN_4M)
		m_isJumpingOntoRamp = true;
}

float Skater::viewTiltAhead()
{
	const colObjectProperty* slope = RayRecord(RayInfo::Slope);
	if (!slope)
		return 0.0f;
	const btVector3 hit = m_raySource[RayInfo::Slope].lerp(m_rayTarget[RayInfo::Slope], m_rayLambda[RayInfo::Slope]);
	m_slopeIntersectionPos.set(hit.x(), hit.y(), hit.z());
	const float feet = m_position.Z, ahead = hit.z();
	if (!m_isOnSlope)
	{
		if (!isStairsOrSlope(firstKind(slope)))
			return 0.0f;
		if (ahead > feet + STEP_AHEAD)
			return TILT_UP_AHEAD;
		return ahead < feet - STEP_AHEAD ? TILT_DOWN_AHEAD : 0.0f;
	}
	if (isStairsOrSlope(firstKind(slope)))
		return 0.0f;
	return isStairsOrSlope(firstKind(RayRecord(RayInfo::Gravity))) && ahead > feet - SLOPE_UNDER ? TILT_DOWN_AHEAD
	                                                                                              : 0.0f;
}
