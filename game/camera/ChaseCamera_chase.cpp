// ChaseCamera: the targets of the chase (orientation, the swing for vert ramps, the lateral shift, the
// reference point) and the ray that keeps level geometry out of the view.
#include "camera/ChaseCamera.h"

#include "camera/ITargetable.h"
#include "world/ClosestNotMe.h"
#include "world/colObjectProperty.h"

#include <algorithm>
#include <cmath>

using zaz::core::vector3df;

namespace
{
//! The first surface kind of the object under the skater's down ray, NONE when there is none.
int kindUnderDownRay(const ChaseTargetState& s)
{
	if (!s.m_objectUnderDownRay)
		return colObjectProperty::NONE;
	const auto* property = static_cast<const colObjectProperty*>(s.m_objectUnderDownRay->getUserPointer());
	return property ? property->First() : colObjectProperty::NONE;
}

//! The closest the camera comes to the skater.
const float MIN_DISTANCE = 150.0f;
//! A face whose normal rises less than this is a wall's: steeper than any floor or ramp the skater drops in on.
const float STEEPEST_FLOOR_UP = 0.5f;

//! The middle of the skater's collision body, half its height above its feet; its feet when it has none.
vector3df skaterMiddle(const ChaseTargetState& s)
{
	if (!s.m_ghostObject)
		return s.m_position;
	const btVector3& middle = s.m_ghostObject->getWorldTransform().getOrigin();
	return vector3df(middle.x(), middle.y(), middle.z());
}

//! Moves `current` toward `target` in a straight line by `step`; true when it arrived.
bool moveToward(vector3df& current, const vector3df& target, float step)
{
	if (current == target)
		return false;
	const vector3df way = target - current;
	const float length = way.getLength();
	if (length <= step || step < 0.0f)
	{
		current = target;
		return true;
	}
	current += way * (step / length);
	return false;
}
} // namespace

bool ChaseCamera::isAirborne() const
{
	const ChaseTargetState& s = skater();
	const int kind = kindUnderDownRay(s);
	return s.m_jumpTime > 0.0f || s.m_rayLambda[ChaseTargetState::RAY_DOWN] >= s.m_groundCollisionLimit ||
	       kind == colObjectProperty::WALL || kind == colObjectProperty::RAIL;
}

bool ChaseCamera::isGrounded() const
{
	const ChaseTargetState& s = skater();
	if (s.m_jumpTime > 0.0f)
		return false;
	for (int ray : {ChaseTargetState::RAY_DOWN, ChaseTargetState::RAY_FRONT_WHEEL, ChaseTargetState::RAY_BACK_WHEEL})
		if (s.m_rayLambda[ray] < s.m_groundCollisionLimit)
			return true;
	return false;
}

void ChaseCamera::chaseOrientation()
{
	const ChaseTargetState& s = skater();
	const vector3df orientation = currentTarget->GetTargetOrientation(); // pitch, roll, yaw
	const float pitch = orientation.X, roll = orientation.Y, yaw = orientation.Z;
	if (yaw > -360.0f && yaw < 360.0f && m_bEnableUpdateTargetYaw)
	{
		m_targetYaw = std::fmod(270.0f - yaw, 360.0f);
		if (s.m_isOnLip)
			m_targetYaw = std::fmod(m_targetYaw + (m_m180rot > 1.0f ? 440.0f : 280.0f), 360.0f);
	}
	if (pitch > -360.0f && pitch < 360.0f && m_bEnableUpdateTargetPitch)
	{
		m_targetPitch = std::fmod(360.0f - pitch, 360.0f);
		m_targetRoll = std::fmod(360.0f - roll, 360.0f);
	}
	if (s.m_isDropIn)
	{
		const int kind = kindUnderDownRay(s);
		const int heights[][2] = {{colObjectProperty::QP_RAMP_2M, 2}, {colObjectProperty::QP_RAMP_3M, 3},
			{colObjectProperty::QP_RAMP_4M, 4}, {colObjectProperty::QP_MEGA_RAMP, 5}};
		for (const auto& h : heights)
			if (kind == h[0])
			{
				m_isDropInTimer = 0.25f;
				m_rampHeight = h[1];
			}
	}
	const bool grounded = isGrounded();
	if (!grounded && s.m_linearVelocity.Z < 0.0f && s.m_heightFromFloor > 200.0f && !m_isDoing180)
		m_extraPitch = 60.0f;
	if (grounded)
		m_extraPitch = 0.0f;
	else
		m_targetPitch = m_targetRoll = 0.0f;
	if (std::fabs(s.m_headLookPitchAngle) > 1.0f)
		m_extraPitch = s.m_headLookPitchAngle;
	if (m_isDoing180 || s.m_isOnSpline || s.m_isOnGrind)
		m_targetPitch = m_targetRoll = 0.0f;
	if (s.m_isOnSpline || s.m_isOnGrind)
		m_extraPitch = 10.0f;
	m_isDropInTimer -= dt();
	if (m_isDropInTimer < 0.0f)
	{
		m_isDropInTimer = 0.0f;
	}
	else
	{
		if (m_rampHeight > 1)
			m_extraPitch = 80.0f;
		else if (m_rampHeight > 0)
			m_extraPitch = 20.0f;
		m_targetPitch = m_targetRoll = 0.0f;
	}
}

void ChaseCamera::applyDefaults180()
{
	loadAngleChaseTimes();
	m_bEnableUpdateTargetYaw = m_bEnableUpdateTargetPitch = m_bEnableUpdateTargetPosition = true;
	m_isDoing180 = false;
	m_cameraTargetOffset =
		vector3df(Constant("cameraTargetOffsetX"), Constant("cameraTargetOffsetY"), Constant("cameraTargetOffsetZ"));
	m_isDoing180Phase1 = false;
	if (currentTarget && std::fabs(currentTarget->GetFront().Z) < 0.15f)
		m_isDoing180Phase2 = false;
}

void ChaseCamera::UpdatePlayerOnSlopeOffset()
{
	const ChaseTargetState& s = skater();
	const bool airborne = isAirborne();
	const float frontZ = currentTarget ? currentTarget->GetFront().Z : 0.0f;
	if ((!airborne || s.m_isOnGrind) && !s.m_isOnLip)
		m_m180rot = 0.0f;
	if (!airborne || s.m_isOnGrind || s.m_isOnLip)
	{
		if (!m_isDoing180)
		{
			applyDefaults180();
			return;
		}
		// Landing from a swing.
		m_extraPitchFallingFrom180 = 0.0f;
		m_isDoing180Phase2 = false;
		m_cameraTargetOffset.Z = Constant("cameraTargetOffsetZ") + 50.0f;
		if (std::fabs(frontZ) < 0.8f)
		{
			m_isDoing180 = false;
			m_isDoing180Phase1 = false;
			m_isDoing180Phase2 = true;
			m_targetPitch = m_targetRoll = 0.0f;
			applyDefaults180();
		}
		return;
	}
	if (s.m_isDoingAir && s.m_inAirFromVert)
	{
		if (!m_isDoing180 && !s.m_isJumping)
		{
			m_yawChaseTime = Constant("offRampYawChaseTime") * 1.75f;
			m_pitchChaseTime = Constant("pitchChaseTime") * 1.5f;
			m_isDoing180Phase1 = false;
			const float distance = s.m_cameraCW ? s.m_collisionStatus[1].distance2 : s.m_collisionStatus[0].distance2;
			const bool near = distance < 150.0f;
			// Clockwise and near, or counter-clockwise and far: swing the short way over the ramp.
			const bool goofy = s.m_cameraCW ? !near : near;
			m_prevGoofy = goofy;
			const float swing = goofy ? -70.0f : (s.m_cameraTransfer ? 10.0f : 50.0f);
			m_m180rot = swing;
			m_targetYaw += swing;
			m_bEnableUpdateTargetYaw = m_bEnableUpdateTargetPitch = false;
			m_bEnableUpdateTargetPosition = true;
			m_targetPitch = m_targetRoll = 0.0f;
			m_isDoing180 = true;
			const float tx = Constant("cameraTargetOffsetX"), ty = Constant("cameraTargetOffsetY");
			m_cameraTargetOffset = goofy ? vector3df(0.25f * tx - 70.0f, 0.25f * ty - 30.0f, -80.0f)
			                             : vector3df(0.25f * tx + 150.0f, 0.25f * ty - 30.0f, -120.0f);
			m_goofinessChaseTime = Constant("goofinessChaseTime") * 0.22222222f;
		}
		else if (m_isDoing180 && s.m_hasReachedTop)
		{
			m_yawChaseTime = Constant("offRampYawChaseTime") * 20.0f;
			m_pitchChaseTime = Constant("pitchChaseTime") * 10.0f;
			if (m_prevGoofy)
			{
				m_goofinessChaseTime = Constant("goofinessChaseTime") * 0.25f;
			}
			else
			{
				m_goofinessChaseTime = Constant("goofinessChaseTime") * 0.125f;
				m_cameraTargetOffset.Z = -80.0f;
			}
			m_isDoing180Phase1 = true;
			m_bEnableUpdateTargetPitch = m_bEnableUpdateTargetPosition = true;
			m_bEnableUpdateTargetYaw = false;
			m_targetPitch = m_targetRoll = 0.0f;
			m_extraPitchFallingFrom180 = 0.0f;
		}
		return;
	}
	if (m_isDoing180)
	{
		// An air that did not start from a vert ramp cancels the swing.
		loadChaseTimes();
		m_extraPitchFallingFrom180 = 0.0f;
		m_targetPitch = m_targetRoll = 0.0f;
		m_bEnableUpdateTargetPitch = false;
		m_bEnableUpdateTargetPosition = m_bEnableUpdateTargetYaw = true;
		m_isDoing180 = false;
	}
}

void ChaseCamera::UpdateGoofiness()
{
	const ChaseTargetState& s = skater();
	const float b = m_cameraGoofinessBounce;
	float lookAtSide = m_cameraTargetOffset.X + 0.5f * b;
	float positionSide = m_cameraPositionOffset.X - b;
	const bool wasFlipped = m_isGoofyFlip;
	m_isGoofyFlip = false;
	const float base = Constant("goofinessChaseTime");
	if (m_isDoing180)
	{
		m_goofinessChaseTime = base * (m_isDoing180Phase1 ? 0.4f : 0.125f);
	}
	else if (m_isDoing180Phase2)
	{
		m_goofinessChaseTime = base * 0.125f;
	}
	else if (s.m_isOnLip)
	{
	}
	else if (s.m_isOnGrind)
	{
		m_goofinessChaseTime = base * 0.25f;
		if (s.m_isRightCritical && !s.m_isLeftCritical)
		{
			lookAtSide = -lookAtSide;
			positionSide = -positionSide;
		}
	}
	else if (s.m_collisionStatus[0].distance < 85.0f)
	{
		m_isGoofyFlip = true;
		m_goofinessChaseTime = base * 0.25f;
		lookAtSide = -15.0f * (m_cameraTargetOffset.X + 0.5f * b);
		positionSide = -1.5f * (m_cameraPositionOffset.X - b);
	}
	else if (wasFlipped)
	{
		m_cameraGoofinessBounce = 0.0f;
		m_goofinessChaseTime = base * 0.5f;
	}

	const float c = m_cutsceneOffsetY;
	const vector3df positionGoal(positionSide, m_cameraPositionOffset.Y, m_cameraPositionOffset.Z + c);
	const vector3df lookAtGoal(lookAtSide, m_cameraTargetOffset.Y, m_cameraTargetOffset.Z + c);
	if (c > 0.1f)
	{
		m_currentCameraPositionOffset = positionGoal;
		m_currentCameraTargetOffset = lookAtGoal;
		return;
	}
	// A chase time that is not positive moves at once.
	const float step = m_goofinessChaseTime > 0.0f ? 10000.0f / m_goofinessChaseTime * dt() : -1.0f;
	if (moveToward(m_currentCameraPositionOffset, positionGoal, step))
		m_cameraGoofinessBounce = 0.0f;
	moveToward(m_currentCameraTargetOffset, lookAtGoal, step);
}

void ChaseCamera::UpdateTargetReferencePosition()
{
	const ChaseTargetState& s = skater();
	vector3df& ref = m_currentTargetReferencePos;
	const float z0 = ref.Z;
	if (m_bEnableUpdateTargetPosition)
		m_targetPos = currentTarget->GetTargetPosition();
	const vector3df d = m_targetPos - ref;
	const float length = d.getLength();
	if (length > 0.0f)
	{
		if (m_positionChaseTime <= 0.0f)
		{
			ref = m_targetPos; // no chase time: at once
		}
		else
		{
			const float k = 1000.0f / m_positionChaseTime;
			vector3df step;
			if (length >= 10.0f)
			{
				const float frontZ = currentTarget->GetFront().Z;
				const bool followHeight = frontZ <= -0.1f || frontZ >= 0.45f || isAirborne();
				step = vector3df(d.X * k * dt(), d.Y * k * dt(), d.Z * (followHeight ? k : 125.0f / m_positionChaseTime) * dt());
			}
			else
			{
				step = d * (10.0f * k * dt() / length);
			}
			if (step.getLength() > length)
				ref = m_targetPos;
			else
				ref += step;
		}
	}
	// The reference height does not follow an ordinary jump.
	if (isAirborne() && s.m_position.Z >= s.m_lastOnGroundPosition.Z - 1.0f && m_isDropInTimer < 0.001f &&
	    s.m_isJumping && (!s.m_isJumpingOntoRamp || s.m_wallCollisionDistanceFromLastGroundPosition >= 500.0f) &&
	    !s.m_isOnGrind && s.m_frontBeforeJump.Z < 0.2f)
		ref.Z = z0;
}

void ChaseCamera::UpdateCameraCollision()
{
	const ChaseTargetState& s = skater();
	const vector3df c = m_finalCameraSceneNodePosition;
	const vector3df g = currentTarget->GetTargetPosition() + vector3df(0, 0, 40);
	vector3df u = g - c;
	if (u.getLength() > 0.0f)
		u.normalize();
	const float speed2 = s.m_linearVelocity.getLengthSQ();
	const float frontZ = currentTarget->GetFront().Z;
	// Intended: wrong result: on a slope at speed the ray is cast as elsewhere instead of not at all: a skater
	// climbing a quarter pipe had the camera under the ramp's curve behind it, and one coming back down the deck
	// behind the lip.
	const bool skip = (frontZ < -0.3f && m_extraPitch > 0.1f && speed2 > 100.0f) || (s.m_isDoingAir && s.m_inAirFromVert);
	// Where the chase looks before any push: the skater is in view from there.
	const vector3df lookAt = m_finalCameraSceneNodeTarget;
	if (!skip && m_collisionWorld)
	{
		const vector3df cameraEnd = c - u * 10.0f;
		const vector3df lookAtEnd = g - u * 0.1f;
		const btVector3 from(lookAtEnd.X, lookAtEnd.Y, lookAtEnd.Z), to(cameraEnd.X, cameraEnd.Y, cameraEnd.Z);
		ClosestNotMe ray(s.m_ghostObject);
		ray.m_rayFromWorld = from;
		ray.m_rayToWorld = to;
		m_collisionWorld->rayTest(from, to, ray);
		const bool wallFace = std::fabs(ray.m_hitNormalWorld.z()) < STEEPEST_FLOOR_UP;
		// A hit close to the look-at end is the skater's own surroundings, not something in the view.
		// Intended: wrong result: a wall's face close behind the skater was passed over too, so a camera swung round
		// behind such a wall stayed there, the wall filling the screen.
		const bool wallCloseBehind = wallFace && ray.m_collisionObject != s.m_objectUnderDownRay;
		if (ray.hasHit() && (ray.m_closestHitFraction > 0.15f || wallCloseBehind))
		{
			m_rayHitDistance = (1.0f - ray.m_closestHitFraction) * (to - from).length();
			m_pushNormal = u;
			m_pushDistance = m_rayHitDistance + 20.0f;
			m_pushFromAWall = wallFace;
		}
	}
	bool pushed = false;
	if (m_pushDistance > 0.0f)
	{
		m_pushDistance -= 500.0f * dt();
		// Intended: wrong result: no push moved the camera while the skater dropped in, so one dropping into the bowl
		// over its rim left the camera behind it in the run-out's screen; a wall's face pushes it then too.
		if (m_pushDistance > 0.0f && (!s.m_isDropIn || m_pushFromAWall))
		{
			m_finalCameraSceneNodePosition += m_pushNormal * m_pushDistance;
			m_finalCameraSceneNodeTarget += m_pushNormal * m_pushDistance;
			pushed = true;
		}
	}
	if (pushed)
		keepAPushedCameraClearOfTheSkater(lookAt);
	else
		keepClearOfTheSkater();
}

void ChaseCamera::keepClearOfTheSkater()
{
	vector3df& camera = m_finalCameraSceneNodePosition;
	const float distance = (camera - skater().m_position).getLength();
	if (distance < MIN_DISTANCE)
		camera.Z += (MIN_DISTANCE - distance) * 1.38f;
}

void ChaseCamera::keepAPushedCameraClearOfTheSkater(const vector3df& lookAt)
{
	const vector3df middle = skaterMiddle(skater());
	vector3df& camera = m_finalCameraSceneNodePosition;
	if ((camera - middle).getLengthSQ() >= MIN_DISTANCE * MIN_DISTANCE)
		return;
	// Intended: wrong result: a camera pushed in front of a wall close behind the skater was raised by 1.38 times
	// the distance missing from the feet only as far as the skater's head, which filled the screen; it rises over
	// the skater's middle to the minimum distance, looking where the chase looks.
	const float across = std::hypot(camera.X - middle.X, camera.Y - middle.Y);
	camera.Z = middle.Z + std::sqrt(MIN_DISTANCE * MIN_DISTANCE - across * across);
	m_finalCameraSceneNodeTarget = lookAt;
}
