// Skater script functions: the table the automata call by name, and the queries and camera effects built so far.
#include "skate/Skater.h"

#include "camera/ChaseCamera.h"
#include "skate/SkaterResource.h"
#include "skate/SkaterServices.h"
#include "world/SpawnPoints.h"
#include "world/colObjectProperty.h"

#include <cmath>

namespace
{
const float RAD_TO_DEG = 57.295776f;
//! A turn beyond this many degrees is sharp.
const float SHARP_TURN = 45.0f;

int firstKind(const colObjectProperty* record)
{
	return record ? record->First() : colObjectProperty::NONE;
}
} // namespace

const ScriptFunction<Skater> Skater::s_functions[34] = {
	{"Skaterdummy_fn", &Skater::script_dummy_fn},
	{"ResetCharge", &Skater::script_ResetCharge},
	{"IsLanded", &Skater::script_IsLanded},
	{"IsFalling", &Skater::script_IsFalling},
	{"IsIdle", &Skater::script_IsIdle},
	{"IsClimbing", &Skater::script_IsClimbing},
	{"IsOnGrass", &Skater::script_IsOnGrass},
	{"getHeightFromFloor", &Skater::script_getHeightFromFloor},
	{"GetMaxSpeed", &Skater::script_GetMaxSpeed},
	{"IsStopped", &Skater::script_IsStopped},
	{"SetAccelerationEffect", &Skater::script_SetAccelerationEffect},
	{"GetPlayerSpeed", &Skater::script_GetPlayerSpeed},
	{"Skate", &Skater::script_Skate},
	{"SetCharge", &Skater::script_SetCharge},
	{"UnsetCharge", &Skater::script_UnsetCharge},
	{"IsOnRamp", &Skater::script_IsOnRamp},
	{"IsOnQPRamp", &Skater::script_IsOnQPRamp},
	{"IsOnSidewalk", &Skater::script_IsOnSidewalk},
	{"GetZMovement", &Skater::script_GetZMovement},
	{"IsInSharpTurnRight", &Skater::script_IsInSharpTurnRight},
	{"IsInSharpTurnLeft", &Skater::script_IsInSharpTurnLeft},
	{"IsOnGrind", &Skater::script_IsOnGrind},
	{"IsManual", &Skater::script_IsManual},
	{"IsAirTurning", &Skater::script_IsAirTurning},
	{"GetTrickScale", &Skater::script_GetTrickScale},
	{"GetChallengeId", &Skater::script_GetChallengeId},
	{"GetNPCChallengeId", &Skater::script_GetNPCChallengeId},
	{"ResetPlayer", &Skater::script_ResetPlayer},
	{"GetCharacter", &Skater::script_GetCharacter},
	{"GetCharacterName", &Skater::script_GetCharacterName},
	{"GetSurface", &Skater::script_GetSurface},
	{"IsInTutorial", &Skater::script_IsInTutorial},
	{"ChallengeRespawn", &Skater::script_ChallengeRespawn},
	{"InitChallengeEndPosition", &Skater::script_InitChallengeEndPosition},
};

void Skater::FunctionCall(const CallFunc& call, int index)
{
	if (!CallScriptTableRow(*this, s_functions, index - m_firstFunctionIdx, call))
		SkateScriptWrapper::FunctionCall(call, index);
}

void Skater::Charge(bool on)
{
	if (!on)
	{
		m_isStopCharging = true;
		return;
	}
	if (m_camera)
		m_camera->SetChargeEffect();
	m_isStopCharging = false;
	m_isCharging = true;
}

void Skater::Skate()
{
	if (m_camera)
		m_camera->SetSkateEffect();
}

int Skater::GetMaxSpeedClass() const
{
	for (int i = 0; i < SkaterAggregatedStats::SPEED_CLASSES; ++i)
		if (m_maxSpeed != 0.0f && m_maxSpeed == static_cast<float>(m_skaterAggregatedStats.m_speedadj[i]))
			return i + 1;
	return 0;
}

void Skater::script_ResetCharge(const CallFunc&)
{
	if (m_camera)
		m_camera->ResetChargeEffectDelayTime();
}

void Skater::script_IsLanded(const CallFunc&) { PushNumber(IsLanded() ? 1.0f : 0.0f); }
void Skater::script_IsFalling(const CallFunc&) { PushNumber(m_jumpTime < 0.0f && !OnGround() ? 1.0f : 0.0f); }

void Skater::script_IsIdle(const CallFunc&)
{
	const float z = m_previousMovement.z();
	PushNumber(z > -1.0f && z < 1.0f ? 1.0f : 0.0f);
}

void Skater::script_IsClimbing(const CallFunc&)
{
	PushNumber(m_jumpTime > 0.0f && m_previousMovement.z() > 0.0f ? 1.0f : 0.0f);
}

void Skater::script_IsOnGrass(const CallFunc&)
{
	const bool grass = firstKind(RayRecord(RayInfo::Down)) == colObjectProperty::GRASS &&
	                   m_rayLambda[RayInfo::Down] < m_groundCollisionLimit;
	PushNumber(grass ? 1.0f : 0.0f);
}

void Skater::script_getHeightFromFloor(const CallFunc&) { PushNumber(m_heightFromFloor); }
void Skater::script_GetMaxSpeed(const CallFunc&) { PushNumber(static_cast<float>(GetMaxSpeedClass())); }

void Skater::script_IsStopped(const CallFunc&)
{
	PushNumber(m_maxSpeed == 0.0f && m_previousMovement.length2() == 0.0f ? 1.0f : 0.0f);
}

void Skater::script_GetPlayerSpeed(const CallFunc&) { PushNumber(m_currentSpeed); }

void Skater::script_IsOnRamp(const CallFunc&)
{
	const int kind = firstKind(RayRecord(RayInfo::Down));
	PushNumber(kind >= colObjectProperty::QP_RAMP_1M && kind <= colObjectProperty::ROLLIN_4M ? 1.0f : 0.0f);
}

void Skater::script_IsOnQPRamp(const CallFunc&)
{
	const int kind = firstKind(RayRecord(RayInfo::Down));
	PushNumber(kind >= colObjectProperty::QP_RAMP_1M && kind <= colObjectProperty::QP_MEGA_RAMP ? 1.0f : 0.0f);
}

void Skater::script_IsOnSidewalk(const CallFunc&)
{
	bool sidewalk = false;
	if (const colObjectProperty* under = RayRecord(RayInfo::Gravity))
		for (signed char kind : under->m_properties)
			sidewalk = sidewalk || kind == colObjectProperty::ROAD || kind == colObjectProperty::SIDEWALK;
	PushNumber(sidewalk ? 1.0f : 0.0f);
}

void Skater::script_GetZMovement(const CallFunc&)
{
	const float length = m_previousMovement.length();
	PushNumber(length > 0.0f ? static_cast<float>(static_cast<int>(100.0f * m_previousMovement.z() / length)) : 0.0f);
}

void Skater::script_IsInSharpTurnRight(const CallFunc&)
{
	PushNumber(m_angle > SHARP_TURN && m_right == 1 ? 1.0f : 0.0f);
}

void Skater::script_IsInSharpTurnLeft(const CallFunc&)
{
	PushNumber(m_angle < -SHARP_TURN && m_left == 1 ? 1.0f : 0.0f);
}

void Skater::script_IsOnGrind(const CallFunc&) { PushNumber(m_isOnSpline ? 1.0f : 0.0f); }
void Skater::script_IsManual(const CallFunc&) { PushNumber(m_isInManual ? 1.0f : 0.0f); }
void Skater::script_IsAirTurning(const CallFunc&) { PushNumber(m_manualTurningOverwrite ? 1.0f : 0.0f); }

void Skater::script_GetTrickScale(const CallFunc&)
{
	PushNumber(static_cast<float>(m_skaterAggregatedStats.m_charTrickSpeed));
}

void Skater::script_GetChallengeId(const CallFunc&) { PushNumber(static_cast<float>(m_challengeId)); }
void Skater::script_GetNPCChallengeId(const CallFunc&) { PushNumber(static_cast<float>(m_npcChallengeId)); }
void Skater::script_ResetPlayer(const CallFunc&) { Respawn(nullptr, nullptr, 0.0f); }

void Skater::script_GetCharacter(const CallFunc&)
{
	PushNumber(static_cast<float>(SkaterServices::Get().Character()));
}

void Skater::script_GetCharacterName(const CallFunc&)
{
	const SkaterResource* resource = GetSkaterResource(static_cast<unsigned>(SkaterServices::Get().Character()));
	PushString(resource ? resource->m_name : "");
}

void Skater::script_GetSurface(const CallFunc&) { PushNumber(static_cast<float>(GetSurface())); }

void Skater::script_IsInTutorial(const CallFunc&)
{
	PushNumber(m_isInTutorial || m_waitingTutorialInput ? 1.0f : 0.0f);
}

void Skater::script_ChallengeRespawn(const CallFunc&) { ChallengeRespawn(true); }

void Skater::script_InitChallengeEndPosition(const CallFunc&)
{
	// Stored as the feet and the angles in degrees, as every spawn point is: the respawn lifts the skater
	// onto it and turns it by those degrees.
	ChallengeSpawnPoint::SetChallengeFinishSpawn(m_position, m_yaw, m_pitch, m_roll);
}
