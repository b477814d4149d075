// Skater surface alignment: the ground normal and floor kind from the three downward rays, the tilt onto that normal at
// rates set by the speed class, and the check ray that keeps the skater off neighbouring surfaces.
#include "skate/Skater.h"

#include "skate/GroundKinds.h"
#include "skate/SkaterServices.h"
#include "world/WorldManager.h"
#include "world/colObjectProperty.h"
#include "world/BulletVectors.h"

#include <cmath>

namespace
{
const float DEG_TO_RAD = 0.017453292f;
const int RATE_KEYS = 4;
const char* const s_vertRateKeys[RATE_KEYS] = {
    "smoothVertMaxSpeed1", "smoothVertMaxSpeed2", "smoothVertMaxSpeed3", "smoothVertMaxSpeed4"};
const char* const s_horiRateKeys[RATE_KEYS] = {
    "smoothHoriMaxSpeed1", "smoothHoriMaxSpeed2", "smoothHoriMaxSpeed3", "smoothHoriMaxSpeed4"};
//! On mega ramps the tilt follows more slowly.
const float MEGA_RAMP_RATE = 0.4f;
//! Axis catch-up: degrees per unit of the axis rate; fine axis turn near the target: the same, finer.
const float CATCH_UP_STEP = 3.0f * DEG_TO_RAD;
const float FINE_AXIS_STEP = 0.2f * DEG_TO_RAD;
const float CHECK_RAY_LENGTH = 1000.0f;
//! Below this length the tilt axis of a ground normal is noise (the normal is 0.006 degrees off vertical).
const float LEVEL_AXIS = 1e-4f;
const btVector3 UP(0, 0, 1);

float horizontalLength(btVector3 n)
{
	if (n.length2() > 0.0f)
		n.normalize();
	return btVector3(n.x(), n.y(), 0.0f).length();
}

} // namespace

void Skater::UpdateSmoothingRates(float dt)
{
	float vert[RATE_KEYS], hori[RATE_KEYS];
	for (int i = 0; i < RATE_KEYS; ++i)
	{
		vert[i] = PlayerConstant(s_vertRateKeys[i]);
		hori[i] = PlayerConstant(s_horiRateKeys[i]);
	}
	int k = 1;
	if (m_maxSpeed == SpeedCap(3))
		k = 2;
	else if (m_maxSpeed == SpeedCap(4))
		k = 3;
	if (m_maxSpeed <= 0.0f)
	{
		m_axisTreshHold = hori[k - 1];
		m_angleTreshHold = vert[k - 1];
		return;
	}
	const float r = std::min(1.0f, m_currentSpeed / m_maxSpeed);
	const float s = 16.0f * dt;
	m_axisTreshHold = hori[k - 1] + r * s * (hori[k] - hori[k - 1]);
	m_angleTreshHold = vert[k - 1] + r * (s * vert[k] - vert[k - 1]);
}

Skater::GroundContact Skater::ReadGroundContact()
{
	GroundContact ground;
	btVector3 n(0, 0, 0), belt(0, 0, 0);
	int kind = colObjectProperty::NONE;
	auto supports = [&](int ray)
	{ return m_isDropIn ? m_rayLambda[ray] < 1.0f : m_rayLambda[ray] < m_groundCollisionLimit; };

	const colObjectProperty* down = RayRecord(RayInfo::Down);
	const colObjectProperty* record = down;
	const btVector3& downNormal = m_rayNormal[RayInfo::Down];
	if (supports(RayInfo::Down) && !GroundKinds::IsWallOrRail(down) && (!m_onVert || downNormal.z() < 0.5f))
	{
		n = downNormal;
		kind = GroundKinds::Of(down);
	}
	if (GroundKinds::IsBelt(down, colObjectProperty::CONVEYOR))
		belt = downNormal;
	if (down && !WorldIsRespawning())
		m_roofTopId = down->m_roofTopId;
	m_isOnHelicopter = kind == colObjectProperty::HELICOPTER;

	for (int ray : {static_cast<int>(RayInfo::DownFrontWheel), static_cast<int>(RayInfo::DownBackWheel)})
	{
		// A wheel ray without an object keeps the record found so far.
		if (m_objectColliding[ray])
			record = RayRecord(ray);
		const btVector3& wheel = m_rayNormal[ray];
		if (!supports(ray) || GroundKinds::IsWallOrRail(RayRecord(ray)) || (m_onVert && wheel.z() >= 0.95f))
			continue;
		if (n.isZero())
		{
			n = wheel;
		}
		else
		{
			const float wheelLevel = horizontalLength(wheel);
			const bool apart = std::fabs(horizontalLength(n) - wheelLevel) >= m_vertThreshold;
			if (apart && (!record || GroundKinds::HasQuarterPipe(record)))
			{
				if (wheelLevel > m_vertThreshold)
					n = wheel;
			}
			else
			{
				n += wheel;
			}
		}
		if (kind == colObjectProperty::NONE || kind == colObjectProperty::FLOOR)
			kind = GroundKinds::Of(RayRecord(ray));
		if (GroundKinds::IsBelt(RayRecord(ray), colObjectProperty::CONVEYOR))
			belt = wheel;
	}

	if (belt.length2() > 0.0f)
		belt.normalize();
	if (OnGround() && kind == colObjectProperty::NONE && down && !GroundKinds::IsWallOrRail(down))
		kind = GroundKinds::Of(down);
	if (n.isZero())
	{
		n = UP;
		if (m_isDropIn && !m_dropInAverageNormal.isZero())
			n = m_dropInAverageNormal;
	}
	else if (m_isDropIn)
	{
		m_dropInAverageNormal = n;
	}
	if (GroundKinds::IsMegaRamp(kind))
	{
		m_axisTreshHold *= MEGA_RAMP_RATE;
		m_angleTreshHold *= MEGA_RAMP_RATE;
	}
	n.normalize();
	ground.normal = n;
	ground.beltNormal = belt;
	ground.kind = kind;
	ground.record = record;
	ground.slope = Math::SAFE_ACOS(n.z());
	return ground;
}

btVector3 Skater::turnAxisToward(const btVector3& previous, const btVector3& target, float maxAngle)
{
	btVector3 pivot = previous.cross(target);
	const float angle = previous.angle(target);
	if (pivot.length2() <= SIMD_EPSILON || angle <= 0.0f)
		return previous;
	pivot.normalize();
	return previous.rotate(pivot, std::min(angle, maxAngle));
}

float Skater::limitTiltAngle(float target)
{
	const float limit = m_angleTreshHold * DEG_TO_RAD;
	float delta = target - m_previousAngleChange;
	if (std::fabs(delta) > limit)
		delta = delta >= 0.0f ? limit : -limit;
	m_previousAngleChange += delta;
	return m_previousAngleChange;
}

void Skater::updateVertFlags(const btVector3& levelNormal, int kind)
{
	const float level = levelNormal.length();
	m_onVert = level > m_vertThreshold && GroundKinds::IsQuarterPipe(kind);
	m_boostVertJump = level > m_vertJumpThreshold;
	if (m_inAirFromVert || m_isDoingAir)
		return;
	const WorldManager* world = WorldManager::GetInstance();
	const ZoneInformation* zone = world ? world->m_currentPlayerZoneInformation : nullptr;
	m_transferZone = zone && zone->m_isTransfer ? zone->m_transferId : -1;
}

void Skater::TiltOntoGround(btCollisionWorld* world, btTransform& xform, const GroundContact& ground)
{
	const btVector3& n = ground.normal;
	float theta = -Math::SAFE_ACOS(n.z());
	// Intended: wrong result: a normal off the vertical only by rounding (rays on a level box differ by a few millionths) has no tilt
	// axis; normalised, its noise would point the axis anywhere and the next slope would tilt the skater sideways.
	btVector3 axis = UP.cross(n);
	if (axis.length() < LEVEL_AXIS)
		axis.setZero();
	else
		axis.normalize();
	const btVector3 level(n.x(), n.y(), 0.0f);

	if (m_resetSmoothing || m_previousFloorType == colObjectProperty::QP_RAMP_POOL)
	{
		m_previousAxisChange = axis;
		m_previousAngleChange = theta;
	}
	bool replaced = false;
	if (axis.distance(m_previousAxisChange) > 1.5f)
	{
		m_previousAxisChange = axis;
		replaced = true;
	}
	if (axis.isZero() || (level.length() >= 0.9f && m_inAirFromVert) || replaced)
	{
		// Axis catch-up: on level ground the axis is upright at once; otherwise it swings at the coarse rate.
		if (axis.isZero())
			axis = m_previousAxisChange = UP;
		m_previousAxisChange = turnAxisToward(m_previousAxisChange, axis, CATCH_UP_STEP * m_axisTreshHold);
		m_previousAxisChange.normalize();
		if (m_previousAxisChange.z() >= 0.9f)
			m_previousAxisChange = UP;
		axis = m_previousAxisChange;
		theta = limitTiltAngle(theta);
	}
	else if (m_isDoingAir)
	{
		m_previousAxisChange = axis;
		m_previousAngleChange = theta;
	}
	else
	{
		if (m_previousAxisChange == UP)
			m_previousAxisChange = axis;
		theta = limitTiltAngle(theta);
		const float apart = m_previousAxisChange.angle(axis);
		const float rate = m_axisTreshHold * DEG_TO_RAD;
		const bool near = m_previousAxisChange.distance(axis) < 0.01f || apart <= rate;
		m_previousAxisChange =
		    turnAxisToward(m_previousAxisChange, axis, near ? std::min(apart, FINE_AXIS_STEP * m_axisTreshHold) : rate);
		axis = m_previousAxisChange;
	}
	if (axis.isZero())
		return;
	if (axis == UP)
	{
		// Intended: wrong result: upright means no tilt angle left; turning about the vertical by the angle still running down would
		// turn the skater, and its travel with it, off its heading.
		theta = m_previousAngleChange = 0.0f;
	}

	const btQuaternion heading(UP, m_turnAngle);
	updateVertFlags(level, ground.kind);
	xform.setRotation(heading * btQuaternion(axis, theta));
	const bool megaRamp = GroundKinds::IsMegaRamp(ground.kind);
	if (m_isDropIn || megaRamp)
		return;

	// The check ray: a tilt that would lay the skater onto another surface than the one under it is refused in favour
	// of the last accepted one.
	const btVector3 origin = xform.getOrigin();
	const btVector3& downNormal = m_rayNormal[RayInfo::Down];
	const auto hit = castRay(world, origin, origin - xform.getBasis()[2] * CHECK_RAY_LENGTH);
	const float d = hit.m_hitNormalWorld.distance(downNormal);
	const bool accepted = !hit.hasHit() || m_resetSmoothing || (d != 0.0f && (d < 0.07f || d > 1.0f))
	    || hit.m_hitNormalWorld.z() <= downNormal.z() || xform.getBasis()[1].z() <= -0.7f;
	if (accepted)
	{
		m_previousRotationAxis = axis;
		m_previousRotationAngle = theta;
		return;
	}
	updateVertFlags(level, ground.kind);
	xform.setRotation(heading * btQuaternion(m_previousRotationAxis, m_previousRotationAngle));
}

void Skater::script_CanJump(const CallFunc&)
{
	const int kind = m_previousFloorType;
	const bool rollIn = kind >= colObjectProperty::ROLLIN_1M && kind <= colObjectProperty::ROLLIN_4M;
	PushNumber(kind == colObjectProperty::QP_RAMP_POOL || (rollIn && m_boostVertJump) ? 0.0f : 1.0f);
}
