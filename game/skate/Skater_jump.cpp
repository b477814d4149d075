// Skater jump: the "Jump" script function (height, take-off time and speed, clips timed to the predicted
// flight, the exit from a grind), the jump-height setting and the downhill query.
#include "skate/Skater.h"

#include "camera/ChaseCamera.h"
#include "events/EventManager.h"
#include "events/GameEvents.h"
#include "script/CallFunc.h"
#include "script/ISoundManager.h"
#include "script/ScriptArgs.h"
#include "script/ScriptNumber.h"
#include "skate/SkaterServices.h"

#include "ITimelineController.h"
#include "collada/CSceneNodeAnimatorSet.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
const int BLEND_MS = 200;
const char* const DEFAULT_TAKE_OFF = "ollie";
//! The longest suffix a base name is given.
const char* const LONGEST_SUFFIX = "_jump_up_idle";

//! Take-off clips out of each grind type (frontside, backside) and the base names of the clips after it.
struct GrindTakeOff
{
	const char* frontside;
	const char* backside;
	const char* baseFrontside;
	const char* baseBackside;
};
const GrindTakeOff s_grindTakeOffs[] = {
	{"fs_50-50_idle_jump_up_to_ollie", "bs_50-50_idle_jump_up_to_ollie", "ollie", "ollie"},
	{"five_o_idle_jump_up_to_ollie", "five_o_idle_jump_up_to_ollie", "ollie", "ollie"},
	{"fs_nose_grind_idle_jump_up_to_nollie", "fs_nose_grind_idle_jump_up_to_nollie", "nollie", "nollie"},
	{"fs_boardslide_idle_jump_up_to_ollie", "bs_boardslide_idle_jump_up_to_ollie", "ollie", "ollie"},
	{"fs_tailslide_idle_jump_up_to_ollie", "bs_tailslide_idle_jump_up_to_ollie", "ollie", "ollie"},
	{"fs_noseslide_idle_jump_up_to_ollie", "bs_noseslide_idle_jump_up_to_nollie", "ollie", "nollie"},
	{"fs_bluntslide_idle_jump_up_to_ollie", "bs_bluntslide_idle_jump_up_to_ollie", "ollie", "ollie"},
	{"fs_noseblunt_idle_jump_up_to_ollie", "bs_noseblunt_idle_jump_up_to_ollie", "ollie", "ollie"},
	{"fs_crooked_grind_idle_jump_up_to_ollie", "bs_crooked_grind_idle_jump_up_to_ollie", "ollie", "ollie"},
	{"fs_feeble_grind_idle_jump_up_to_ollie", "bs_feeble_grind_idle_jump_up_to_ollie", "ollie", "ollie"},
	{"fs_smith_grind_idle_jump_up_to_ollie", "bs_smith_grind_idle_jump_up_to_ollie", "ollie", "ollie"},
};
const int GRIND_TYPES = static_cast<int>(sizeof(s_grindTakeOffs) / sizeof(s_grindTakeOffs[0]));

void copyClipName(char (&to)[Skater::CLIP_NAME_CAPACITY], const char* from)
{
	std::snprintf(to, sizeof(to), "%s", from);
}

//! Clip name `base` + `suffix`; false when it does not fit.
bool clipName(char (&to)[Skater::CLIP_NAME_CAPACITY], const char* base, const char* suffix)
{
	const size_t baseLength = std::strlen(base), suffixLength = std::strlen(suffix);
	if (baseLength + suffixLength >= sizeof(to))
	{
		to[0] = '\0';
		return false;
	}
	std::memcpy(to, base, baseLength);
	std::memcpy(to + baseLength, suffix, suffixLength + 1);
	return true;
}
} // namespace

float Skater::Gravity()
{
	const float g = static_cast<float>(SkaterServices::Get().Constant("Gravity"));
	return g > 0.0f ? g : 0.0f;
}

Skater::JumpClips Skater::ChooseJumpClips(int grindType, bool frontside, const char* name, bool miniOllie)
{
	JumpClips clips;
	if (grindType >= 0 && grindType < GRIND_TYPES)
	{
		const GrindTakeOff& row = s_grindTakeOffs[grindType];
		copyClipName(clips.takeOff, frontside ? row.frontside : row.backside);
		copyClipName(clips.base, frontside ? row.baseFrontside : row.baseBackside);
		return clips;
	}
	// An unknown grind type takes off as an ollie whatever the script named.
	const char* base = grindType == -1 && name ? name : DEFAULT_TAKE_OFF;
	if (miniOllie)
		base = "ollie_soft";
	// Every clip built from the base must fit; a longer name cannot name a clip.
	if (std::strlen(base) + std::strlen(LONGEST_SUFFIX) >= static_cast<size_t>(CLIP_NAME_CAPACITY))
		base = DEFAULT_TAKE_OFF;
	copyClipName(clips.base, base);
	clipName(clips.takeOff, base, "_jump_up");
	return clips;
}

namespace
{
//! Length of the clip in ms from the skater's current animator set; -1 when it has no such clip.
int clipLength(AnimatedWorldObject& object, const char* name)
{
	zaz::collada::CSceneNodeAnimatorSet* set = object.m_pAnimatorSet[AnimatedWorldObject::SET_CURRENT];
	zaz::scene::ITimelineController* timeline = set ? AnimatedWorldObject::GetTimeline(set) : nullptr;
	if (!timeline)
		return -1;
	const int index = set->getAnimationClipIndex(name);
	return index < 0 ? -1 : timeline->getClipLength(index);
}

//! Playing speed that fits clip `name` into `seconds`; 1 when the clip or the time is missing.
float fitSpeed(AnimatedWorldObject& object, const char* name, float seconds)
{
	const int length = clipLength(object, name);
	const float speed = length > 0 && seconds > 0.0f ? static_cast<float>(length) / (seconds * 1000.0f) : -1.0f;
	return speed > 0.0f ? speed : 1.0f;
}
} // namespace

void Skater::script_Jump(const CallFunc& call)
{
	m_forceCastFrontRay = true;
	m_manualAutomatTurnAngle = 0.0f;
	const SkaterServices& services = SkaterServices::Get();
	float height = static_cast<float>(m_skaterAggregatedStats.m_charJumpHeight) * 0.01f *
	               call.GetNumber(1, static_cast<float>(services.Constant("JumpSpeedLow")));
	if (IsDownHill())
		height = height * 0.01f * (100.0f - static_cast<float>(services.Constant("DownhillJumpHeightLoss")));

	if (m_jumpTime < 0.0f)
	{
		const bool climbingVert = m_onVert && m_previousMovement.z() > 0.0f; // the vert take-off's flight
		const float g = Gravity();
		// Without gravity or height there is no rising time: no take-off.
		if (!climbingVert && g > 0.0f && height > 0.0f)
		{
			m_currentJumpTime = m_jumpTime = std::sqrt((height + height) / g);
			m_jumpDirection = btVector3(0, 0, g * m_jumpTime);
			m_jumpBaseZ = m_previousMovement.z() * 0.01f * static_cast<float>(services.Constant("JumpBaseSpeed"));
			m_HangTimeDone = m_previousDoingAir = m_isDoingAir = true;
			btTransform start = m_ghostObject->getWorldTransform();
			predictLanding(m_world, start);
			startJumpClips(call);
		}
		m_onVert = false;
		if (m_isOnSpline)
			leaveSplineByJump();
	}
	if (m_camera)
		m_camera->ResetChargeEffectDelayTime();
}

void Skater::startJumpClips(const CallFunc& call)
{
	const JumpClips clips = ChooseJumpClips(m_grindType, m_isFS, ScriptTextArg(call, 0, nullptr, DEFAULT_TAKE_OFF),
		call.GetNumber("miniollie", 0.0f) == 1.0f);
	SetAnim(clips.takeOff, false, BLEND_MS, fitSpeed(*this, clips.takeOff, m_jumpTime), 1.0f);
	AnimQ idle;
	char name[CLIP_NAME_CAPACITY];
	clipName(name, clips.base, "_jump_up_idle");
	idle.name = name;
	idle.blend = static_cast<float>(BLEND_MS);
	// The idle fills the time between the rise and an equally long descent.
	idle.scale = fitSpeed(*this, name, m_landingTime - 2.0f * m_jumpTime);
	m_trickSequence.push_back(idle);
	AnimQ down = idle;
	clipName(name, clips.base, "_jump_down");
	down.name = name;
	down.scale = fitSpeed(*this, name, m_jumpTime);
	m_trickSequence.push_back(down);

	m_preObj = -1;
	m_animNameBeforeJump[0] = '\0';
	m_GoTOSidewalkAnimStep = -1;
	m_manualTurningAngle = m_manualTurningCurrentSpeed = 0.0f;
	m_manualTurningStartTime = m_manualTurningCurrentTime = 0;
}

void Skater::leaveSplineByJump()
{
	if (m_right)
		m_grindExitDirection = 1;
	else if (m_left)
		m_grindExitDirection = -1;
	stopBalance(false);
	m_resetSmoothing = true;
	const SkaterServices& services = SkaterServices::Get();
	if (services.sound)
		services.sound->stopSoundsExtentions("_slide_", 0);
	if (services.bus)
		services.bus->raise(EvTimedTrickFinish());
	m_splineImmunity = m_splineImmunityTimer;
}

void Skater::script_setJumpMaxHeight(const CallFunc& call)
{
	if (m_boostVertJump && m_previousMovement.z() > 0.0f)
		m_vertAirSpeedId = GetMaxSpeedIndice();
	Token height;
	if (call.GetToken(0, height) && height.type == Token::NUMBER)
		setMaxJumpHeight(static_cast<btScalar>(ScriptToInt(height.number)));
}

void Skater::script_getJumpPeakHeight(const CallFunc&)
{
	PushNumber(m_jumpPeakHeight);
}

void Skater::script_GetInAirTurnAngle(const CallFunc&)
{
	PushNumber(std::fabs(m_manualAutomatTurnAngle * 57.295776f));
}
