// Skater speed: the five speed classes and their caps, the chase camera's view per class, and the ground speed update
// (acceleration to the cap, downhill speed-up with promotion, slow-down above the cap).
#include "skate/Skater.h"

#include "camera/ChaseCamera.h"
#include "core/Logs.h"
#include "data/FileManager.h"
#include "script/ScriptNumber.h"
#include "skate/GroundKinds.h"
#include "skate/SkaterServices.h"
#include "world/colObjectProperty.h"

#include <cmath>

namespace
{
const float DEG_TO_RAD = 0.017453292f;
const float RAD_TO_DEG = 57.295776f;
//! Below this speed the skater may always stop.
const float STOP_SPEED = 10.0f;
//! The acceleration (units/s per s) that builds the speed up after a drop-in.
const float DROP_IN_ACCELERATION = 600.0f;
//! Classes 1 and 2 ride with the normal automaton, 3 and above with the fast one.
const char* const NORMAL_RIDING = "PlayerSpeed01.graphml";
const char* const FAST_RIDING = "PlayerSpeed02.graphml";

//! The chase camera's view per class 0..3: its "Camera" fov key and how far it pulls in.
struct ClassView
{
	const char* fovKey;
	float distanceOffset;
};
const ClassView s_classViews[] = {{"fov0", 0.0f}, {"fov1", -12.5f}, {"fov2", -25.0f}, {"fov3", -37.5f}};

} // namespace

float Skater::SpeedCap(int n) const
{
	if (n < 1 || n > SkaterAggregatedStats::SPEED_CLASSES)
		return 0.0f;
	return static_cast<float>(m_skaterAggregatedStats.m_speedadj[n - 1]);
}

int Skater::GetMaxSpeedIndice() const
{
	const int cap = static_cast<int>(m_maxSpeed);
	if (cap == 0)
		return 0;
	for (int k = 1; k <= SkaterAggregatedStats::SPEED_CLASSES; ++k)
		if (m_skaterAggregatedStats.m_speedadj[k - 1] == cap)
			return k;
	return 0;
}

void Skater::SetMaxSpeedIndice(int n)
{
	if (n > SkaterAggregatedStats::SPEED_CLASSES)
	{
		Logs::warning("Skater: speed class above 5 refused");
		return;
	}
	if (m_camera && n >= 0 && n < static_cast<int>(sizeof(s_classViews) / sizeof(s_classViews[0])))
	{
		m_camera->SetDollyZoom(ChaseCamera::Constant(s_classViews[n].fovKey) * DEG_TO_RAD, n == 0);
		m_camera->SetSpeedDistanceOffset(s_classViews[n].distanceOffset);
		if (n == 0)
			m_camera->ResetSkateEffect();
	}
	if (n <= 0)
	{
		m_maxSpeed = 0.0f;
		m_vertAirSpeedId = -1;
		return;
	}
	const int before = GetMaxSpeedIndice() - 1;
	m_vertAirSpeedId = m_vertAirSpeedId == before ? n - 1 : n;
	m_maxSpeed = SpeedCap(n);
}

void Skater::SetMaxSpeed(float s)
{
	m_maxSpeed = s;
	m_currentSpeed = std::min(m_currentSpeed, s);
}

bool Skater::IsStopped() const { return m_maxSpeed == 0.0f && m_previousMovement.length() == 0.0f; }

void Skater::UpdateGroundSpeed(float dt, int floorKind)
{
	if (m_PowerSlideAngle != 0.0f)
		m_PowerSlideAngle = m_PowerSlideDecay = m_PowerSlideAngleSpeed = 0.0f;
	if (m_maxSpeed <= 0.0f)
	{
		m_currentSpeed = m_maxSpeed;
		return;
	}
	if (m_currentSpeed < m_maxSpeed)
	{
		m_currentSpeed += (m_isDropInAccel ? DROP_IN_ACCELERATION : PlayerConstant("footAcceleration")) * dt;
		if (m_currentSpeed > m_maxSpeed)
		{
			m_currentSpeed = m_maxSpeed;
			m_isDropInAccel = false;
		}
		return;
	}
	// At the cap the speed follows the slope of the last step's movement; a skater that did not move has no slope to
	// follow and keeps its speed.
	const btVector3 v = m_previousMovement;
	const float length = v.length();
	if (length <= 0.0f)
		return;
	const float dt2 = dt * dt;
	if (v.z() < 0.0f)
	{
		const btVector3 level(v.x(), v.y(), 0.0f);
		const float pitch = std::acos(btClamped(level.length() / length, 0.0f, 1.0f)) * RAD_TO_DEG;
		const float minAngle = PlayerConstant("RampAccelerationMinAngle");
		if (pitch > minAngle)
		{
			const float maxAngle = PlayerConstant("RampAccelerationMaxAngle");
			const int angleRange = SkaterServices::Get().Constant("RampAccelerationMaxAngle")
			    - SkaterServices::Get().Constant("RampAccelerationMinAngle");
			const int accelRange = SkaterServices::Get().Constant("RampAccelerationAtMaxSlope")
			    - SkaterServices::Get().Constant("RampAccelerationAtMinSlope");
			const float p = std::min(pitch, maxAngle);
			// Intended: wrong result: equal angle bounds would divide by zero and make the speed NaN; they give the steep end's value.
			const float share = angleRange != 0 ? (p - minAngle) / static_cast<float>(angleRange) : 1.0f;
			const float a = PlayerConstant("RampAccelerationAtMinSlope") + share * static_cast<float>(accelRange);
			m_currentSpeed *= (length + dt2 * a) / length;
			PromoteSpeedClass(floorKind);
			return;
		}
	}
	float d = dt2 * PlayerConstant("RampDeceleration");
	if (m_currentSpeed > SpeedCap(3) && !GroundKinds::IsMegaRamp(floorKind))
	{
		d *= m_currentSpeed > SpeedCap(4) ? 10.0f : 3.0f;
		if (v.z() > 0.1f)
		{
			// Climbing out of a fast class drops it to class 3 at once.
			d = 0.0f;
			m_maxSpeed = m_currentSpeed = SpeedCap(3);
		}
	}
	m_currentSpeed *= (length - d) / length;
	if (m_currentSpeed < m_maxSpeed)
		m_currentSpeed = m_maxSpeed;
}

void Skater::PromoteSpeedClass(int floorKind)
{
	const int i = GetMaxSpeedIndice();
	if (i >= SkaterAggregatedStats::SPEED_CLASSES)
		return;
	const float next = SpeedCap(i + 1);
	if (m_currentSpeed < next - 1.0f)
		return;
	const bool steep = GroundKinds::IsMegaRamp(floorKind) || m_isDropIn;
	const int limit = steep ? 4 : 3;
	if (i < limit)
	{
		m_maxSpeed = next;
		if (m_isDropIn && limit == 4)
			m_vertAirSpeedId = GetMaxSpeedIndice() - 1;
		if (GetMaxSpeedIndice() == 3 && !m_isInChallengeMenu)
		{
			LoadAutomat(FileManager::GetId(FAST_RIDING), true);
			m_manualSpeedChange = true;
		}
	}
	else if (i == limit)
	{
		m_vertAirSpeedId = steep ? 3 : 2;
		m_currentSpeed = next - 1.0f;
	}
}

void Skater::LoadRidingAutomat()
{
	if (GetMaxSpeedIndice() >= 3)
	{
		LoadAutomat(FileManager::GetId(FAST_RIDING), true);
		m_manualSpeedChange = true;
	}
	else
	{
		LoadAutomat(FileManager::GetId(NORMAL_RIDING), true);
	}
}

void Skater::script_SetMaxSpeed(const CallFunc& call)
{
	const int n = ScriptToInt(call.GetNumber(0, 1.0f));
	if (m_forcePowerSlide && n > 0)
		return;
	if (n == 0)
		m_isSlowingAfterWallCollision = false;
	SetMaxSpeedIndice(n);
}

void Skater::script_CanStop(const CallFunc&) { PushNumber(m_canStop || m_currentSpeed <= STOP_SPEED ? 1.0f : 0.0f); }
