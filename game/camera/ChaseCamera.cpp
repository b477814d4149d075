// ChaseCamera: construction, the camera step, the pose built from the chased values, angle chases and replay.
#include "camera/ChaseCamera.h"

#include "camera/ITargetable.h"
#include "core/Application.h"
#include "data/PyDataConstants.h"
#include "events/EventManager.h"
#include "io/BufferStream.h"
#include "replay/ReplayManager.h"

#include "ICameraSceneNode.h"
#include "ISceneManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using zaz::core::vector3df;

// The constructor attaches to these event ids and the destructor detaches from the same list, so
// one table keeps the two in step.
const int ChaseCamera::s_events[6] = {6, 0, 8, 9, 10, 11};
// Shared by all chase cameras. On destruction, a camera clears it only if its own
// m_bEnableCameraAdjustment is set.
bool ChaseCamera::s_cameraBeingModified = false;

namespace
{
const float DEG_TO_RAD = 0.017453292f;
// Stands in while there is no target, so that users of skater() can read a state without a null
// test.
const ChaseTargetState s_noTarget;

//! Writes a float as 4 little-endian bytes, whatever the machine's order.
void writeFloat(BufferStream& buf, float value)
{
	// The bits are copied rather than converted: 1.0f is 0x3F800000 and goes out as 00 00 80 3F.
	zaz::u32 bits;
	std::memcpy(&bits, &value, 4);
	const unsigned char bytes[4] = {static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8),
		static_cast<unsigned char>(bits >> 16), static_cast<unsigned char>(bits >> 24)};
	buf.Write(bytes, 4);
}

float readFloat(BufferStream& buf)
{
	unsigned char bytes[4] = {0, 0, 0, 0};
	buf.Read(bytes, 4);
	// The top byte is made unsigned before its shift, since a negative float has 0x80 or more
	// there and would not fit a signed int after shifting by 24.
	const zaz::u32 bits = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<zaz::u32>(bytes[3]) << 24);
	float value;
	std::memcpy(&value, &bits, 4);
	return value;
}
} // namespace

ChaseCamera::ChaseCamera(zaz::scene::ISceneManager* sceneManager)
	: GenericCamera(sceneManager)
{
	loadOffsets();
	loadChaseTimes();
	m_positionChaseTime = Constant("positionChaseTime");
	// Only a negative constant is replaced by 1; zero is kept.
	if (m_positionChaseTime < 0.0f)
		m_positionChaseTime = 1.0f;
	m_near = 10.0f;
	m_far = 50000.0f;
	if (m_cameraSceneNode)
	{
		m_cameraSceneNode->setNearValue(m_near);
		m_cameraSceneNode->setFarValue(m_far);
	}
	// The constant is in degrees and the lens works in radians: 60 becomes about 1.047.
	SetFov(Constant("fov0") * DEG_TO_RAD);
	if (m_cameraSceneNode)
		m_cameraSceneNode->setUpVector(vector3df(0, 0, 1));
	m_prevFov = m_prevDollyZoomFov = m_fov;
	m_referenceFocal = AngleToFocal(FILM_SIZE, Constant("fov0") * DEG_TO_RAD);
	if (EventManager* events = Application::GetInstance().m_eventManager)
		for (int id : s_events)
			events->attach(id, this);
}

ChaseCamera::~ChaseCamera()
{
	if (m_cameraSceneNode)
		m_cameraSceneNode->remove();
	if (EventManager* events = Application::GetInstance().m_eventManager)
		for (int id : s_events)
			events->detach(id, this);
	if (s_cameraBeingModified && m_bEnableCameraAdjustment)
		s_cameraBeingModified = false;
}

// Without the constants object every key reads as 0. A chase time of 0 is then handled by the
// angle functions, which use a rate of 1 instead of dividing by it.
float ChaseCamera::Constant(const char* key)
{
	const PyDataConstants* constants = Application::GetInstance().m_pydataConstants;
	return constants ? static_cast<float>(constants->getConstant("Camera", key)) : 0.0f;
}

float ChaseCamera::dt()
{
	return Application::getDT(false);
}

const ChaseTargetState& ChaseCamera::skater() const
{
	return currentTarget ? currentTarget->GetChaseState() : s_noTarget;
}

void ChaseCamera::loadOffsets()
{
	m_cameraPositionOffset = vector3df(Constant("cameraPositionOffsetX"), Constant("cameraPositionOffsetY1"),
		Constant("cameraPositionOffsetZ"));
	m_cameraTargetOffset =
		vector3df(Constant("cameraTargetOffsetX"), Constant("cameraTargetOffsetY"), Constant("cameraTargetOffsetZ"));
	// The current offsets jump to the loaded ones, with no transition.
	m_currentCameraPositionOffset = m_cameraPositionOffset;
	m_currentCameraTargetOffset = m_cameraTargetOffset;
}

void ChaseCamera::loadAngleChaseTimes()
{
	m_yawChaseTime = Constant("yawChaseTime");
	m_pitchChaseTime = Constant("pitchChaseTime");
}

void ChaseCamera::loadChaseTimes()
{
	loadAngleChaseTimes();
	m_goofinessChaseTime = Constant("goofinessChaseTime");
}

void ChaseCamera::SetSceneManager(zaz::scene::ISceneManager* sceneManager)
{
	GenericCamera::SetSceneManager(sceneManager);
}

void ChaseCamera::SetTarget(ITargetable* target)
{
	currentTarget = target;
	if (target && m_cameraSceneNode)
		m_cameraSceneNode->setTarget(target->GetTargetPosition());
}

// During playback the pose comes from the recorded frame and no chasing runs. Otherwise the free
// camera or the chase computes the final position and target, which are then handed to the node.
void ChaseCamera::Update(int)
{
	ReplayManager* replay = Application::GetInstance().m_replayManager;
	if (replay && replay->m_state == ReplayManager::PLAYBACK)
	{
		if (m_cameraSceneNode)
		{
			m_cameraSceneNode->setPosition(m_finalCameraSceneNodePosition);
			m_cameraSceneNode->setTarget(m_finalCameraSceneNodeTarget);
			m_cameraSceneNode->updateAbsolutePosition(false);
		}
		SetFov(m_fov);
		return;
	}
	if (!currentTarget)
		return; // nothing to follow yet
	if (m_bEnableFreeCamera)
		UpdateFreeCam();
	else
		AntiShakeChase();
	if (m_cameraSceneNode)
	{
		m_cameraSceneNode->setPosition(m_finalCameraSceneNodePosition);
		m_cameraSceneNode->setTarget(m_finalCameraSceneNodeTarget);
		m_cameraSceneNode->updateAbsolutePosition(false);
	}
}

// Puts the camera straight behind its chased values instead of letting it glide there. Without a
// target nothing is reset.
void ChaseCamera::ResetState(bool)
{
	if (!currentTarget)
		return;
	m_bEnableUpdateTargetYaw = m_bEnableUpdateTargetPitch = m_bEnableUpdateTargetPosition = true;
	m_firstUpdate = true;
	m_extraPitchFallingFrom180 = 0.0f;
	m_isDoing180 = false;
	m_currentTargetReferencePos = m_targetPos = currentTarget->GetTargetPosition();
	m_cameraGoofinessBounce = 0.0f;
	m_cutsceneOffsetY = 0.0f;
	m_targetPitch = m_targetRoll = m_extraPitch = 0.0f;

	// The lens back to "fov0", any zoom and charge stopped.
	const float fov0 = Constant("fov0") * DEG_TO_RAD;
	startZoom(m_prevDollyZoomFov, fov0);
	m_prevDollyZoomFov = fov0;
	SetFov(fov0);
	m_dollyZoomOffset = 0.0f;
	// Start and end of the zoom are made equal in both field of view and focal length, which
	// leaves the zoom no distance to cover.
	m_targetFov = m_initialFov = m_fov;
	m_targetFocal = m_initialFocal;
	m_chargeEffect = -1;
	m_chargeResetDelayTime = -1.0f;
	m_chargeOffsetX = 0.0f;
	m_currentSpeedDistanceOffset = 0.0f;
	m_skateCurrentEffectOffset = m_skateTargetEffectOffset = 0.0f;

	m_pushDistance = 0.0f;
	loadOffsets();
	m_currentYaw = m_targetYaw;
	m_currentPitch = m_targetPitch;
	m_currentRoll = m_targetRoll;
	// This step can compute new target angles, so the current angles are set to their targets once
	// more after it. It also uses up m_firstUpdate, which makes the yaw and reference position
	// snap.
	AntiShakeChase();
	m_currentExtraPitch = 0.0f;
	m_currentYaw = m_targetYaw;
	m_currentPitch = m_targetPitch;
	m_currentRoll = m_targetRoll;
}

// Moves an angle in degrees the short way round by a share of the remaining distance, so it slows
// as it nears the target. Distances below the threshold are left alone. With a chase time of 500
// and dt() at 0.1, going from 350 to 10 has 20 degrees to cover: the rate is 2, the step is 2 * 20
// * 0.1 = 4, and the result is 354.
float ChaseCamera::UpdateAngle(float current, float target, float threshold, float chaseTime)
{
	const float rate = chaseTime > 0.0f ? 1000.0f / chaseTime : 1.0f;
	// The inner fmod keeps the sign of its argument, so 360 is added and the remainder taken
	// again: -30 becomes 330.
	float a = std::fmod(std::fmod(current, 360.0f) + 360.0f, 360.0f);
	target = std::fmod(std::fmod(target, 360.0f) + 360.0f, 360.0f);
	const float d = std::fabs(a - target);
	if (d >= 180.0f)
	{
		// The short way crosses 0.
		const float way = 360.0f - d;
		if (threshold <= way)
		{
			const float step = std::min(rate * way * dt(), way);
			a += a > target ? step : -step;
		}
	}
	else if (threshold <= d)
	{
		const float step = std::min(rate * d * dt(), d);
		a += a < target ? step : -step;
	}
	return std::fmod(a + 360.0f, 360.0f);
}

// Unlike UpdateAngle, the step does not depend on the distance left, so the turn has a steady
// speed. With a chase time of 500, speed 90 and dt() at 0.1 the step is 18: from 350 towards 10
// the first call gives 368, wrapped to 8, and the second returns 10 because only 2 degrees remain.
float ChaseCamera::UpdateAngleDiff(float current, float target, float speed, float, float chaseTime)
{
	const float rate = chaseTime > 0.0f ? 1000.0f / chaseTime : 1.0f;
	const float step = rate * speed * dt();
	float a = std::fmod(std::fmod(current, 360.0f) + 360.0f, 360.0f);
	target = std::fmod(std::fmod(target, 360.0f) + 360.0f, 360.0f);
	float way = target - a; // signed, the short way
	if (way > 180.0f)
		way -= 360.0f;
	else if (way < -180.0f)
		way += 360.0f;
	if (std::fabs(way) <= step)
		return target;
	a += way > 0.0f ? step : -step;
	return std::fmod(a + 360.0f, 360.0f);
}

// One camera step. The order matters: target angles first, then the current angles that chase
// them, then the effects and reference position, then the pose built from all of these, and the
// collision check last.
void ChaseCamera::AntiShakeChase()
{
	const ChaseTargetState& s = skater();
	// In vertical moves off a lip or grind, chaseOrientation is skipped: pitch and roll aim for
	// level and the yaw target keeps its value.
	if (!s.m_isOnLip && !s.m_isOnGrind && (s.m_isGoingVertical || (s.m_isDoingAir && s.m_inAirFromVert)))
	{
		m_targetPitch = m_targetRoll = 0.0f;
		m_extraPitch = m_extraPitchFallingFrom180;
	}
	else
	{
		chaseOrientation();
	}
	if (m_firstUpdate)
	{
		m_currentYaw = m_targetYaw;
		if (currentTarget)
			m_currentTargetReferencePos = currentTarget->GetTargetPosition();
		m_cameraGoofinessBounce = 0.0f;
		m_firstUpdate = false;
	}
	UpdatePlayerOnSlopeOffset();
	// Built anew from the constant in each step, so the extra 25 on a spline does not add up over
	// frames.
	m_cameraPositionOffset.Z = Constant("cameraPositionOffsetZ") + (s.m_isOnSpline ? 25.0f : 0.0f);

	if (m_isDoing180)
	{
		m_currentYaw = UpdateAngleDiff(m_currentYaw, m_targetYaw, 90.0f, 5.0f, m_yawChaseTime);
	}
	else
	{
		// Gives the shorter separation, from 0 to 180: current 350 and target 10 differ by 340, so
		// the result is 20.
		float way = std::fabs(std::fmod(std::fmod(m_currentYaw - m_targetYaw, 360.0f) + 360.0f, 360.0f));
		way = std::min(way, 360.0f - way);
		const float g = way / 45.0f;
		// The further the yaw is off, the faster it catches up. The chase time is divided by 0.75
		// near the target, by 1.75 at 45 degrees, and by the cap of 2.5 from about 60 degrees on.
		// Below 5 degrees the yaw does not move.
		m_currentYaw = UpdateAngle(m_currentYaw, m_targetYaw, 5.0f, m_yawChaseTime / std::min(0.75f + g * g, 2.5f));
	}
	if (m_isDoing180 || std::fabs(m_extraPitchFallingFrom180) > 0.1f)
		m_currentRoll = 0.0f;
	else
		m_currentRoll = UpdateAngle(m_currentRoll, m_targetRoll, 0.1f, m_pitchChaseTime);
	UpdatePitch();
	UpdateGoofiness();
	UpdateSpeedEffects();
	UpdateDollyZoomEffect();
	UpdateTargetReferencePosition();
	buildPose();
	UpdateCameraCollision();
}

void ChaseCamera::UpdatePitch()
{
	const ChaseTargetState& s = skater();
	if (m_isDoing180)
	{
		m_currentPitch = m_currentExtraPitch = 0.0f;
	}
	else if (m_isDropInTimer > 0.0f)
	{
		m_currentExtraPitch = UpdateAngle(m_currentExtraPitch, m_extraPitch, 0.1f, m_pitchChaseTime * 0.25f);
	}
	else if (std::fabs(m_extraPitchFallingFrom180) > 0.1f)
	{
		m_currentPitch = 0.0f;
		m_currentExtraPitch = UpdateAngle(m_currentExtraPitch, m_extraPitch, 0.1f, m_pitchChaseTime * 0.16666667f);
	}
	else if (std::fabs(s.m_headLookPitchAngle) > 1.0f)
	{
		m_currentPitch = UpdateAngle(m_currentPitch, m_targetPitch, 0.1f, m_pitchChaseTime * 0.5f);
		m_currentExtraPitch = UpdateAngle(m_currentExtraPitch, m_extraPitch, 0.1f, m_pitchChaseTime * 0.5f);
	}
	else
	{
		m_currentPitch = UpdateAngle(m_currentPitch, m_targetPitch, 0.1f, m_pitchChaseTime * 0.25f);
		m_currentExtraPitch = UpdateAngle(m_currentExtraPitch, m_extraPitch, 0.01f, m_pitchChaseTime * 0.5714286f);
	}
}

void ChaseCamera::buildPose()
{
	const double yaw = m_currentYaw * DEG_TO_RAD;
	const vector3df front0(static_cast<float>(std::cos(yaw)), static_cast<float>(std::sin(yaw)), 0.0f);
	vector3df right0(static_cast<float>(-std::sin(yaw)), static_cast<float>(std::cos(yaw)), 0.0f);
	right0.normalize();
	// The front turned about the side axis by the extra pitch (positive tilts it down).
	const double e = m_currentExtraPitch * DEG_TO_RAD;
	// Rotation about an axis by the usual axis-angle formula. The side axis is perpendicular to
	// the front, so the last term is zero apart from rounding. An extra pitch of 350 works as -10
	// and tilts up.
	vector3df front = front0 * static_cast<float>(std::cos(e)) + right0.crossProduct(front0) * static_cast<float>(std::sin(e)) +
	                  right0 * (right0.dotProduct(front0) * static_cast<float>(1.0 - std::cos(e)));
	front.normalize();
	m_referenceFront = front;

	// M = (rotation by roll about Y) x (rotation by pitch about X).
	const double p = m_currentPitch * DEG_TO_RAD, r = m_currentRoll * DEG_TO_RAD;
	const double sp = std::sin(p), cp = std::cos(p), sr = std::sin(r), cr = std::cos(r);
	auto turn = [&](const vector3df& v) {
		const double y1 = v.Y * cp - v.Z * sp, z1 = v.Y * sp + v.Z * cp;
		return vector3df(static_cast<float>(v.X * cr + z1 * sr), static_cast<float>(y1),
			static_cast<float>(-v.X * sr + z1 * cr));
	};
	const vector3df a = turn(m_referenceFront);
	// This is turn() applied to (0, 0, 1), written out. Up and front thus get the same roll and
	// pitch; with both at 0 it is plain Z up.
	const vector3df b(static_cast<float>(sr * cp), static_cast<float>(-sp), static_cast<float>(cr * cp));
	const vector3df side = b.crossProduct(a);
	if (m_cameraSceneNode)
		m_cameraSceneNode->setUpVector(b);
	m_cameraUp = b;

	const vector3df& o = m_currentCameraPositionOffset;
	const vector3df& t = m_currentCameraTargetOffset;
	const float lateral = o.X + (m_chargeEffect > 0 ? m_chargeOffsetX : 0.0f);
	const float distance = o.Y + m_skateCurrentEffectOffset + m_dollyZoomOffset + m_currentSpeedDistanceOffset;
	const vector3df& ref = m_currentTargetReferencePos;
	// Distance runs along the front, so a negative one puts the camera behind the target. With yaw
	// 0, no pitch or roll, no effects, a distance of -300 and a Z offset of 150, the camera sits
	// at ref + (-300, 0, 150).
	m_finalCameraSceneNodePosition = ref + b * o.Z + a * distance + side * lateral;
	// The lateral shift is in both the position and the look-at point, so it slides the view
	// sideways without turning it.
	m_finalCameraSceneNodeTarget = ref + b * t.Z + a * t.Y + side * (lateral + t.X);
}

// Writes ten floats, 40 bytes: position, look-at point, field of view, up vector.
// UpdatePlaybackReplay must read the same number in the same order.
void ChaseCamera::UpdateRecordReplay(BufferStream& buf)
{
	const vector3df up = m_cameraSceneNode ? m_cameraSceneNode->getUpVector() : m_cameraUp;
	for (const vector3df* v : {&m_finalCameraSceneNodePosition, &m_finalCameraSceneNodeTarget})
	{
		writeFloat(buf, v->X);
		writeFloat(buf, v->Y);
		writeFloat(buf, v->Z);
	}
	writeFloat(buf, m_fov);
	writeFloat(buf, up.X);
	writeFloat(buf, up.Y);
	writeFloat(buf, up.Z);
}

void ChaseCamera::UpdatePlaybackReplay(BufferStream& buf)
{
	for (vector3df* v : {&m_finalCameraSceneNodePosition, &m_finalCameraSceneNodeTarget})
	{
		v->X = readFloat(buf);
		v->Y = readFloat(buf);
		v->Z = readFloat(buf);
	}
	// Read into a local first: a rejected value is still consumed, so the up vector after it is
	// read from the right place, and m_fov keeps its last good value.
	const float fov = readFloat(buf);
	// A damaged frame must not hand the projection a field of view it cannot take.
	if (fov > 0.0f && fov < 3.1f)
		m_fov = fov;
	m_up.X = readFloat(buf);
	m_up.Y = readFloat(buf);
	m_up.Z = readFloat(buf);
	// The up vector is set here because Update passes only position, look-at point and field of
	// view on during playback.
	if (m_cameraSceneNode)
		m_cameraSceneNode->setUpVector(m_up);
}
