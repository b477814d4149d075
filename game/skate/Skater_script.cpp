// Skater script functions: the table the automata call by name, the queries on the skater's state, the camera
// effects, and the challenge list page that the challenge givers' automata fill.
#include "skate/Skater.h"

#include "camera/ChaseCamera.h"
#include "challenge/Challenge.h"
#include "challenge/ChallengeServices.h"
#include "core/Application.h"
#include "events/EventManager.h"
#include "events/GameEvents.h"
#include "script/CallFunc.h"
#include "script/ScriptArgs.h"
#include "script/ScriptNumber.h"
#include "skate/SkaterResource.h"
#include "skate/SkaterRideHooks.h"
#include "skate/SkaterServices.h"
#include "text/StringMgr.h"
#include "world/AnimatedTriggerObject.h"
#include "world/SpawnPoints.h"
#include "world/WorldManager.h"
#include "world/colObjectProperty.h"

#include "ISceneNode.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// Lets the automata act on the skater and question it: a call arrives with an index, FunctionCall
// turns it into a row of s_functions, and that row's method reads its arguments from the call or
// pushes its answer as a number or text. State queries read ray records, the last movement and
// flags that the skater already holds. The challenge list is built in steps over one shared page,
// m_challengesObj: a title, then its rows, then the event that shows it, with ResetChallenge
// putting in a fresh page. m_selectedCallengeId is a row of that page, so the description and the
// selected id depend on the page still being filled.
const float RAD_TO_DEG = 57.295776f;
//! A turn beyond this many degrees is sharp.
const float SHARP_TURN = 45.0f;

// A ray without a record counts as NONE, so the surface queries can compare kinds without testing
// for null themselves.
int firstKind(const colObjectProperty* record)
{
	return record ? record->First() : colObjectProperty::NONE;
}
} // namespace

// The automata call these by name and the index of a row is its place here: rows are never reordered.
const ScriptFunction<Skater> Skater::s_functions[SCRIPT_FUNCTION_COUNT] = {
	{"Skaterdummy_fn", &Skater::script_dummy_fn}, // 0
	{"PlayAnim", &Skater::script_PlayAnim}, // 1
	{"IsAnimOver", &Skater::script_IsAnimOver}, // 2
	{"PlayAnimStatic", &Skater::script_PlayAnimStatic}, // 3
	{"Jump", &Skater::script_Jump}, // 4
	{"ResetCharge", &Skater::script_ResetCharge}, // 5
	{"IsLanded", &Skater::script_IsLanded}, // 6
	{"IsFalling", &Skater::script_IsFalling}, // 7
	{"IsIdle", &Skater::script_IsIdle}, // 8
	{"IsClimbing", &Skater::script_IsClimbing}, // 9
	{"IsOnGrass", &Skater::script_IsOnGrass}, // 10
	{"setJumpMaxHeight", &Skater::script_setJumpMaxHeight}, // 11
	{"getHeightFromFloor", &Skater::script_getHeightFromFloor}, // 12
	{"getJumpPeakHeight", &Skater::script_getJumpPeakHeight}, // 13
	{"SetMaxSpeed", &Skater::script_SetMaxSpeed}, // 14
	{"GetMaxSpeed", &Skater::script_GetMaxSpeed}, // 15
	{"ChangeGoofiness", &Skater::script_ChangeGoofiness}, // 16
	{"PrepareChangeGoofiness", &Skater::script_PrepareChangeGoofiness}, // 17
	{"ChangeFacing", &Skater::script_ChangeFacing}, // 18
	{"PowerSlideControl", &Skater::script_PowerSlideControl}, // 19
	{"IsStopped", &Skater::script_IsStopped}, // 20
	{"IsBreaking", &Skater::script_IsBreaking}, // 21
	{"SetAccelerationEffect", &Skater::script_SetAccelerationEffect}, // 22
	{"IsGoofy", &Skater::script_IsGoofy}, // 23
	{"GetPlayerSpeed", &Skater::script_GetPlayerSpeed}, // 24
	{"Skate", &Skater::script_Skate}, // 25
	{"SetCharge", &Skater::script_SetCharge}, // 26
	{"UnsetCharge", &Skater::script_UnsetCharge}, // 27
	{"AddCompletedTrick", &Skater::script_AddCompletedTrick}, // 28
	{"StopTimedTrick", &Skater::script_StopTimedTrick}, // 29
	{"BailTrick", &Skater::script_BailTrick}, // 30
	{"ClearCompletedTrick", &Skater::script_ClearCompletedTrick}, // 31
	{"PauseTimedTrick", &Skater::script_PauseTimedTrick}, // 32
	{"ResumeTimedTrick", &Skater::script_ResumeTimedTrick}, // 33
	{"GetAnimTotalTime", &Skater::script_GetAnimTotalTime}, // 34
	{"GetAnimCurrentTime", &Skater::script_GetAnimCurrentTime}, // 35
	{"IsOnRamp", &Skater::script_IsOnRamp}, // 36
	{"IsOnQPRamp", &Skater::script_IsOnQPRamp}, // 37
	{"IsOnVert", &Skater::script_IsOnVert}, // 38
	{"IsOnSidewalk", &Skater::script_IsOnSidewalk}, // 39
	{"GetZMovement", &Skater::script_GetZMovement}, // 40
	{"IsInSharpTurnRight", &Skater::script_IsInSharpTurnRight}, // 41
	{"IsInSharpTurnLeft", &Skater::script_IsInSharpTurnLeft}, // 42
	{"SetManual", &Skater::script_SetManual}, // 43
	{"UnsetManual", &Skater::script_UnsetManual}, // 44
	{"IsOnGrind", &Skater::script_IsOnGrind}, // 45
	{"IsManual", &Skater::script_IsManual}, // 46
	{"IsAirTurning", &Skater::script_IsAirTurning}, // 47
	{"GetTrickScale", &Skater::script_GetTrickScale}, // 48
	{"ShowDialog", &Skater::script_ShowDialog}, // 49
	{"ShowDialogStr", &Skater::script_ShowDialogStr}, // 50
	{"StopDialog", &Skater::script_StopDialog}, // 51
	{"StartChallenge", &Skater::script_StartChallenge}, // 52
	{"SetChallengeArea", &Skater::script_SetChallengeArea}, // 53
	{"ChallengeSucceeded", &Skater::script_ChallengeSucceeded}, // 54
	{"StopChallenge", &Skater::script_StopChallenge}, // 55
	{"GetChallengeId", &Skater::script_GetChallengeId}, // 56
	{"ShowChallenge", &Skater::script_ShowChallenge}, // 57
	{"ShowChallengeDescription", &Skater::script_ShowChallengeDescription}, // 58
	{"ResetChallenge", &Skater::script_ResetChallenge}, // 59
	{"GetSelectedChallengeId", &Skater::script_GetSelectedChallengeId}, // 60
	{"AddChallengeField", &Skater::script_AddChallengeField}, // 61
	{"GetNPCChallengeId", &Skater::script_GetNPCChallengeId}, // 62
	{"AddChallengeTitle", &Skater::script_AddChallengeTitle}, // 63
	{"IsInChallenge", &Skater::script_IsInChallenge}, // 64
	{"IsInChallengeDialog", &Skater::script_IsInChallengeDialog}, // 65
	{"GotoChallengeNextPage", &Skater::script_GotoChallengeNextPage}, // 66
	{"GotoChallengePrevPage", &Skater::script_GotoChallengePrevPage}, // 67
	{"HasChallengeNextPage", &Skater::script_HasChallengeNextPage}, // 68
	{"HasChallengePrevPage", &Skater::script_HasChallengePrevPage}, // 69
	{"SetUnlockable", &Skater::script_SetUnlockable}, // 70
	{"ShowUnlockedItem", &Skater::script_ShowUnlockedItem}, // 71
	{"HideUnlockedItem", &Skater::script_HideUnlockedItem}, // 72
	{"HasUnlockedItem", &Skater::script_HasUnlockedItem}, // 73
	{"UnlockItems", &Skater::script_UnlockItems}, // 74
	{"SaveSkaterConfiguration", &Skater::script_SaveSkaterConfiguration}, // 75
	{"ResetPlayer", &Skater::script_ResetPlayer}, // 76
	{"GetCharacter", &Skater::script_GetCharacter}, // 77
	{"GetCharacterName", &Skater::script_GetCharacterName}, // 78
	{"GetInAirTurnAngle", &Skater::script_GetInAirTurnAngle}, // 79
	{"DoNotPush", &Skater::script_DoNotPush}, // 80
	{"GetSurface", &Skater::script_GetSurface}, // 81
	{"GetGrindType", &Skater::script_GetGrindType}, // 82
	{"GetLipType", &Skater::script_GetLipType}, // 83
	{"IsFS", &Skater::script_IsFS}, // 84
	{"GetPrepareJumpAnim", &Skater::script_GetPrepareJumpAnim}, // 85
	{"IsWallRide", &Skater::script_IsWallRide}, // 86
	{"IsInTutorial", &Skater::script_IsInTutorial}, // 87
	{"IsOnBelt", &Skater::script_IsOnBelt}, // 88
	{"ChallengeRespawn", &Skater::script_ChallengeRespawn}, // 89
	{"SetIsInChallenge", &Skater::script_SetIsInChallenge}, // 90
	{"ResetIsInChallenge", &Skater::script_ResetIsInChallenge}, // 91
	{"GetIsInChallenge", &Skater::script_GetIsInChallenge}, // 92
	{"WallCollisionEndSpeedChange", &Skater::script_WallCollisionEndSpeedChange}, // 93
	{"NeedAccelerateAfterCollision", &Skater::script_NeedAccelerateAfterCollision}, // 94
	{"CanStop", &Skater::script_CanStop}, // 95
	{"IsManualBail", &Skater::script_IsManualBail}, // 96
	{"InitChallengeEndPosition", &Skater::script_InitChallengeEndPosition}, // 97
	{"ForcePowerSlide", &Skater::script_ForcePowerSlide}, // 98
	{"CanJump", &Skater::script_CanJump}, // 99
};

// The index counts through the whole chain of script classes, so m_firstFunctionIdx is taken off
// to get a row here: with a first index of 40, call 44 is row 4, Jump. An index this table does
// not take goes on to the base class unshifted, as the base does its own lookup.
void Skater::FunctionCall(const CallFunc& call, int index)
{
	if (!CallScriptTableRow(*this, s_functions, index - m_firstFunctionIdx, call))
		SkateScriptWrapper::FunctionCall(call, index);
}

// Switching off only raises m_isStopCharging and leaves m_isCharging as it is, so the two flags
// can be set together. Code that reads m_isCharging must look at both to know whether the charge
// is ending.
void Skater::Charge(bool on)
{
	if (!on)
	{
		m_isStopCharging = true;
		return;
	}
	if (m_camera)
		m_camera->SetChargeEffect();
	// A stop still pending from an earlier charge is dropped, or it would apply to the one that
	// starts now.
	m_isStopCharging = false;
	m_isCharging = true;
}

void Skater::Skate()
{
	if (m_camera)
		m_camera->SetSkateEffect();
}

void Skater::script_ResetCharge(const CallFunc&)
{
	if (m_camera)
		m_camera->ResetChargeEffectDelayTime();
}

// Yes-or-no queries answer with the numbers 1 and 0.
void Skater::script_IsLanded(const CallFunc&) { PushNumber(IsLanded() ? 1.0f : 0.0f); }
// A negative jump time alone is not enough: the skater must also be off the ground.
void Skater::script_IsFalling(const CallFunc&) { PushNumber(m_jumpTime < 0.0f && !OnGround() ? 1.0f : 0.0f); }

// Looks only at the vertical part of the last movement, so a skater rolling along level ground
// answers 1 too. The bounds are open: a z of 0.5 gives 1, a z of exactly 1 or -1 gives 0.
void Skater::script_IsIdle(const CallFunc&)
{
	const float z = m_previousMovement.z();
	PushNumber(z > -1.0f && z < 1.0f ? 1.0f : 0.0f);
}

// Needs both a positive jump time and upward movement, so riding up a slope without a jump time
// answers 0. With a jump time of exactly zero neither this nor script_IsFalling answers 1.
void Skater::script_IsClimbing(const CallFunc&)
{
	PushNumber(m_jumpTime > 0.0f && m_previousMovement.z() > 0.0f ? 1.0f : 0.0f);
}

void Skater::script_IsOnGrass(const CallFunc&)
{
	// The ray can meet grass well below a skater in the air, so the hit must also be nearer than
	// m_groundCollisionLimit to count as standing on it.
	const bool grass = firstKind(RayRecord(RayInfo::Down)) == colObjectProperty::GRASS &&
	                   m_rayLambda[RayInfo::Down] < m_groundCollisionLimit;
	PushNumber(grass ? 1.0f : 0.0f);
}

void Skater::script_getHeightFromFloor(const CallFunc&) { PushNumber(m_heightFromFloor); }
// Pushes the index of the speed class, not a speed; the speed itself comes from
// script_GetPlayerSpeed.
void Skater::script_GetMaxSpeed(const CallFunc&) { PushNumber(static_cast<float>(GetMaxSpeedIndice())); }

void Skater::script_IsStopped(const CallFunc&)
{
	PushNumber(IsStopped() ? 1.0f : 0.0f);
}

void Skater::script_GetPlayerSpeed(const CallFunc&) { PushNumber(m_currentSpeed); }

// Tests a range of enumerators, so it depends on their order in colObjectProperty: a kind inserted
// between QP_RAMP_1M and ROLLIN_4M becomes a ramp here. Unlike script_IsOnGrass it does not
// compare the ray's distance with the ground limit.
void Skater::script_IsOnRamp(const CallFunc&)
{
	const int kind = firstKind(RayRecord(RayInfo::Down));
	PushNumber(kind >= colObjectProperty::QP_RAMP_1M && kind <= colObjectProperty::ROLLIN_4M ? 1.0f : 0.0f);
}

// Starts at the same enumerator as script_IsOnRamp but ends at QP_MEGA_RAMP, so the order of the
// kinds matters here as well.
void Skater::script_IsOnQPRamp(const CallFunc&)
{
	const int kind = firstKind(RayRecord(RayInfo::Down));
	PushNumber(kind >= colObjectProperty::QP_RAMP_1M && kind <= colObjectProperty::QP_MEGA_RAMP ? 1.0f : 0.0f);
}

// Goes through all the properties of the surface, not just the first, and takes them from the
// Gravity ray instead of the Down ray. Road counts as sidewalk, and no record under the skater
// gives 0.
void Skater::script_IsOnSidewalk(const CallFunc&)
{
	bool sidewalk = false;
	if (const colObjectProperty* under = RayRecord(RayInfo::Gravity))
		for (signed char kind : under->m_properties)
			sidewalk = sidewalk || kind == colObjectProperty::ROAD || kind == colObjectProperty::SIDEWALK;
	PushNumber(sidewalk ? 1.0f : 0.0f);
}

// Gives the vertical share of the last movement in whole percent, negative on the way down,
// whatever the speed. A movement of (2, 0, 1) has a length of about 2.236, so 44.7 is cut to 44;
// with z at -1 it is -44. A skater that did not move gives 0, which also avoids dividing by zero.
void Skater::script_GetZMovement(const CallFunc&)
{
	const float length = m_previousMovement.length();
	PushNumber(length > 0.0f ? static_cast<float>(static_cast<int>(100.0f * m_previousMovement.z() / length)) : 0.0f);
}

// The angle must be past the limit while the right input is held, so an angle left over after the
// input is released does not count. Exactly 45 degrees is not sharp.
void Skater::script_IsInSharpTurnRight(const CallFunc&)
{
	PushNumber(m_angle > SHARP_TURN && m_right == 1 ? 1.0f : 0.0f);
}

// The mirror of the right turn: left turns have negative angles, so the limit is negated.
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

// The ids go out as they are, negative ones included; ChallengeRespawn takes a negative id as no
// challenge and does nothing.
void Skater::script_GetChallengeId(const CallFunc&) { PushNumber(static_cast<float>(m_challengeId)); }
void Skater::script_GetNPCChallengeId(const CallFunc&) { PushNumber(static_cast<float>(m_npcChallengeId)); }
// Without a position the respawn picks the place itself: a spawn table if one of its flags asks
// for it, else the nearest respawn point outside the tutorial, else the default start point.
void Skater::script_ResetPlayer(const CallFunc&) { Respawn(nullptr, nullptr, 0.0f); }

void Skater::script_GetCharacter(const CallFunc&)
{
	PushNumber(static_cast<float>(SkaterServices::Get().Character()));
}

// A character without a resource gives an empty text, so the script gets a string in either case.
void Skater::script_GetCharacterName(const CallFunc&)
{
	const SkaterResource* resource = GetSkaterResource(static_cast<unsigned>(SkaterServices::Get().Character()));
	PushString(resource ? resource->m_name : "");
}

void Skater::script_GetSurface(const CallFunc&) { PushNumber(static_cast<float>(GetSurface())); }

// Waiting for the player's tutorial input counts as being in the tutorial, even when
// m_isInTutorial is not set.
void Skater::script_IsInTutorial(const CallFunc&)
{
	PushNumber(m_isInTutorial || m_waitingTutorialInput ? 1.0f : 0.0f);
}

// Passing true selects the finish pose, so script_InitChallengeEndPosition has to store that pose
// first. Nothing moves while m_npcChallengeId is negative.
void Skater::script_ChallengeRespawn(const CallFunc&) { ChallengeRespawn(true); }

void Skater::script_InitChallengeEndPosition(const CallFunc&)
{
	// Intended: wrong result: feet and degrees, as the finish respawn reads them; a raised origin and degrees × 57.3 left it aloft, turned.
	ChallengeSpawnPoint::SetChallengeFinishSpawn(m_position, m_yaw, m_pitch, m_roll);
}

// Answers 1 only on the way up; coming back down the same vert gives 0.
void Skater::script_IsOnVert(const CallFunc&)
{
	PushNumber(m_onVert && m_previousMovement.z() > 0.0f ? 1.0f : 0.0f);
}

// --- Dialogs ---------------------------------------------------------------------------------------

void Skater::script_ShowDialog(const CallFunc& call)
{
	// A missing text id reads as -1, which means no line: neither the dialog nor its event is
	// started.
	const int text = ScriptToInt(call.GetNumber(0, -1.0f));
	if (text == -1)
		return;
	const float character = static_cast<float>(SkaterServices::Get().Character());
	// A line the player's own character speaks shows the portrait given for that case.
	float portrait = call.GetNumber(1, character);
	// With character 2, the arguments (text, 2, 5) show portrait 5, while (text, 7, 5) show
	// portrait 7. Leaving out the second argument has the same effect as naming the player's
	// character, and leaving out the third as well falls back to that character.
	if (portrait == character)
		portrait = call.GetNumber(2, character);
	// Set up only for the first line, so the lines that follow in an open dialog do not start it
	// over.
	if (!m_isInDialog)
		initChallengeDialog();
	raise(EvShowDialog(text, ScriptToInt(portrait), nullptr));
}

// Shows a text handed over by the script rather than one looked up by id, so the event carries -1
// as its id. The portrait is the second argument or the player's character; there is no third
// argument to replace it.
void Skater::script_ShowDialogStr(const CallFunc& call)
{
	const char* text = ScriptTextArg(call, 0, nullptr, nullptr);
	if (!text)
		return;
	const float character = static_cast<float>(SkaterServices::Get().Character());
	if (!m_isInDialog)
		initChallengeDialog();
	raise(EvShowDialog(-1, ScriptToInt(call.GetNumber(1, character)), text));
}

void Skater::script_StopDialog(const CallFunc&)
{
	endChallengeDialog();
}

// script_StopChallenge is the counterpart: it ends the challenge and stops the cheering started
// here.
void Skater::script_StartChallenge(const CallFunc&)
{
	initChallenge();
	if (WorldManager* world = WorldManager::GetInstance())
		world->NPCCheering(true);
}

void Skater::script_StopChallenge(const CallFunc&)
{
	deinitChallenge();
	if (WorldManager* world = WorldManager::GetInstance())
		world->NPCCheering(false);
	// Shaking is allowed again for the next time, and any that is still going on is stopped with
	// the challenge.
	m_canStartShacking = true;
	AnimatedTriggerObject::StopCaravanShaking();
}

// Sends the description with the difficulty of the selected row and a line with the player's
// stored best. Both come from the current page, so this has to run before ResetChallenge replaces
// it.
void Skater::script_ShowChallengeDescription(const CallFunc& call)
{
	const int description = ScriptToInt(call.GetNumber(0, -1.0f));
	const int id = GetSelectedChallengeId();
	const int row = m_selectedCallengeId;
	// The row is checked against the filled part of the page, as no selection is stored as -1; the
	// difficulty is then 0.
	const int difficulty = row >= 0 && row < m_challengesObj.size ? m_challengesObj.difficulty[row] : 0;
	char previous[128] = {};
	const ChallengeServices& services = ChallengeServices::Get();
	// storedValue is a hook that may not be set. Zero stands for no stored result, and the line
	// for the previous best then stays empty.
	const zaz::u32 best = services.storedValue ? services.storedValue(id) : 0;
	if (best != 0)
	{
		// French puts a space before the colon, which is why there are two formats for each line.
		const bool french = StringMgr::Get() && StringMgr::Get()->getCurrentLanguage() == 1;
		// The id is -1 when no row is selected, so it is checked before it indexes the table of
		// challenge values.
		const int type = id >= 0 && id < Application::MAX_CHALLENGE_VALUES ? Application::GetInstance().m_challengeValues[id].type : 0;
		// Times are stored in milliseconds and shown as minutes and seconds, with fractions cut
		// off: 125000 gives 2 minutes and 125 % 60 = 5 seconds, shown as 2:05. Other challenge
		// types show the value as a formatted number.
		if (type == Challenge::BEST_TIME)
			std::snprintf(previous, sizeof previous, french ? "%s : %d:%02d" : "%s: %d:%02d",
			              services.Text(TextId(3, 209)), static_cast<int>(best / 60000), static_cast<int>(best / 1000 % 60));
		else
			std::snprintf(previous, sizeof previous, french ? "%s : %s" : "%s: %s", services.Text(TextId(3, 208)),
			              services.Format(static_cast<int>(best)).c_str());
	}
	raise(EvShowChallengeDesc(description, previous, difficulty));
}

void Skater::script_ChallengeSucceeded(const CallFunc&)
{
	PushNumber(m_currentChallenge && m_currentChallenge->m_result ? 1.0f : 0.0f);
}

// --- The challenge's area and objects --------------------------------------------------------------

void Skater::script_SetChallengeArea(const CallFunc&)
{
	// Without a world the area keeps its old value, but the challenge's objects are still made
	// visible.
	if (const WorldManager* world = WorldManager::GetInstance())
		m_challengeArea = world->m_currentAreaId;
	SetChallengeObjectsVisible(m_challengeId, true);
}

// Brings back the objects that EnterPlaybackReplay hid. ExitPlaybackReplay raises the flag and the
// next call here uses it up, so the objects are shown once per playback; entering a playback
// clears the flag, so a pending refresh cannot show them in the middle of it.
void Skater::RefreshChallengeVisibility()
{
	if (!m_bRefreshChallengeVisibility)
		return;
	m_bRefreshChallengeVisibility = false;
	if (m_challengeId >= 1)
		SetChallengeObjectsVisible(m_challengeId, true);
}

// --- The challenge list page -------------------------------------------------------------------------

void Skater::script_AddChallengeTitle(const CallFunc& call)
{
	// Sets the heading and drops the selection, but leaves the rows alone: rows added after this
	// follow those already on the page unless ResetChallenge ran before.
	m_challengeTitle = ScriptToInt(call.GetNumber(0, -1.0f));
	m_selectedCallengeId = -1;
}

void Skater::script_AddChallengeField(const CallFunc& call)
{
	challengeField& page = m_challengesObj;
	if (page.size >= challengeField::ROWS)
		return; // a page holds four rows; more are dropped
	// The new row takes the old size as its index: with two rows on the page it becomes row 2 and
	// the size 3.
	const int row = page.size++;
	page.title[row] = ScriptToInt(call.GetNumber(0, -1.0f));
	page.difficulty[row] = ScriptToInt(call.GetNumber(1, -1.0f));
	const int id = ScriptToInt(call.GetNumber(2, -1.0f));
	page.chalId[row] = id;
	// The id comes from the script and may be missing, so it is checked before it indexes the
	// records; an id outside them shows as not done. The mark is taken now and does not follow a
	// later completion.
	page.done[row] = id >= 0 && id < CHALLENGE_RECORDS && m_isChallengeCompleted[id];
}

// Call it after the title and the rows have been added, since the event takes the page as it
// stands.
void Skater::script_ShowChallenge(const CallFunc&)
{
	m_isInChallengeDialog = true;
	challengeField& page = m_challengesObj;
	raise(EvShowChallenge(m_challengeTitle, page.title, page.difficulty, page.done, page.chalId));
	if (const WorldManager* world = WorldManager::GetInstance())
		m_cameraPosition = world->getCameraPosition();
	// The giver's effect is optional; when there is one, it is switched to its empty clip while
	// the list is up.
	if (AnimatedWorldObject* giver = SkaterRideHooks::Get().ChallengeGiverEffect())
		giver->SetAnim("npc_fx_no_fx", false, 0, 1.0f);
}

// Closes the dialog and the list and makes the skater visible again, as the giver's scene may have
// hidden it. RespawnAfterFade uses it too when a fall restarts a challenge.
void Skater::ResetChallenge()
{
	m_isInDialog = false;
	m_challengesObj = challengeField();
	std::fill(std::begin(m_challengesObj.title), std::end(m_challengesObj.title), 0);
	std::fill(std::begin(m_challengesObj.difficulty), std::end(m_challengesObj.difficulty), 0);
	m_selectedCallengeId = -1;
	m_isInChallengeDialog = false;
	showSkaterAndShadow(true);
}

// Replaces the running automaton with the stopped one; LoadPlayerAutomat puts the riding one back.
void Skater::StopPlayer()
{
	LoadAutomat(STOP_PLAYER_AUTOMAT, true);
}

// The camera is a separate step because ResetChallenge does not touch it; RespawnAfterFade makes
// the same two calls.
void Skater::script_ResetChallenge(const CallFunc&)
{
	ResetChallenge();
	ResetCameraPos();
}

// Turns the selected row into a challenge id: with the ids 12 and 7 on the page, row 1 gives 7. No
// selection, or a row past the filled ones, gives -1.
int Skater::GetSelectedChallengeId() const
{
	const int row = m_selectedCallengeId;
	return row >= 0 && row < m_challengesObj.size ? m_challengesObj.chalId[row] : -1;
}

void Skater::script_GetSelectedChallengeId(const CallFunc&) { PushNumber(static_cast<float>(GetSelectedChallengeId())); }
// Reads m_isInChallenge, which is a different flag from the one behind script_GetIsInChallenge.
void Skater::script_IsInChallenge(const CallFunc&) { PushNumber(m_isInChallenge ? 1.0f : 0.0f); }
void Skater::script_IsInChallengeDialog(const CallFunc&) { PushNumber(m_isInChallengeDialog ? 1.0f : 0.0f); }
void Skater::script_GotoChallengeNextPage(const CallFunc&) { raise(EvShowNextPage()); }
void Skater::script_GotoChallengePrevPage(const CallFunc&) { raise(EvShowPrevPage()); }

// The answer has to arrive while the event is being raised, as the flag is read straight after. If
// nothing answers, the value from an earlier query is pushed.
void Skater::script_HasChallengeNextPage(const CallFunc&)
{
	raise(EvShowGetPages()); // the menu layer answers through SetChallengePages
	PushNumber(m_nextChallengePage ? 1.0f : 0.0f);
}

void Skater::script_HasChallengePrevPage(const CallFunc&)
{
	raise(EvShowGetPages());
	PushNumber(m_prevChallengePage ? 1.0f : 0.0f);
}

// The giver's scene hides the skater and its shadow while it plays.
void Skater::script_SetIsInChallenge(const CallFunc&)
{
	// This flag belongs to the giver's scene and is what script_GetIsInChallenge reports;
	// m_isInChallenge is not changed.
	m_previousIsChallenge = true;
	showSkaterAndShadow(false);
}

void Skater::script_ResetIsInChallenge(const CallFunc&)
{
	m_previousIsChallenge = false;
	showSkaterAndShadow(true);
}

// Switches both together so that no shadow is left without its skater. A skater whose model could
// not be built has no node, and the shadow is then switched on its own.
void Skater::showSkaterAndShadow(bool show)
{
	if (m_rootSceneNode)
		m_rootSceneNode->setVisible(show);
	if (WorldManager* world = WorldManager::GetInstance())
		world->showShadow(show);
}

void Skater::script_GetIsInChallenge(const CallFunc&) { PushNumber(m_previousIsChallenge ? 1.0f : 0.0f); }

// --- Unlocks ---------------------------------------------------------------------------------------

void Skater::SetUnlockable(int kind, int id) { m_unlockables.push_back({kind, id, false}); }

// Registering an item is not enough: it counts only once its m_justUnlocked is set. An empty list
// gives false.
bool Skater::HasUnlockedItem() const
{
	for (const Unlockable& item : m_unlockables)
		if (item.m_justUnlocked)
			return true;
	return false;
}

void Skater::script_SetUnlockable(const CallFunc& call)
{
	// The position of a name is also the index into m_gear and the kind that is stored, so the
	// order must match the gear types. If Gear::MAX_TYPE grows, a name has to be added here, or
	// strcmp is handed a null pointer.
	static const char* const kinds[Gear::MAX_TYPE] = {"deck", "truck", "wheels"};
	Token first;
	// The kind must be given as text; with anything else nothing is registered.
	if (!call.GetToken(0, first) || !first.IsString() || !first.str)
		return;
	const char* kind = first.str;
	if (std::strcmp(kind, "generic_characters") == 0)
	{
		// Characters are not gear, so they get kind -1, which no gear index uses, and the id 0.
		SetUnlockable(-1, 0);
		return;
	}
	for (int k = 0; k < Gear::MAX_TYPE; ++k)
	{
		if (std::strcmp(kind, kinds[k]) != 0)
			continue;
		// The number names a kit, compared as a signed byte: the first of the kind's elements with that kit
		// id, else the chosen item. A number past the integers (or not a number) names none.
		const float number = call.GetNumber(1, 0.0f);
		// A value that is not a number fails both comparisons, so it ends up here as false too and
		// the search below is skipped.
		const bool withinIntegers = number > -2147483648.0f && number < 2147483648.0f;
		// Only the low byte is kept, so 258 finds the same kit as 2.
		const zaz::s8 kit = static_cast<zaz::s8>(ScriptToInt(number));
		// Starts as the chosen item of this kind, which stays the answer when no element has the
		// kit.
		int id = m_gear.m_currentId[k];
		for (int element = 0; element < Gear::MAX_ELEMENTS && withinIntegers; ++element)
			if (m_gear.m_elements[k][element].m_kitId == kit)
			{
				id = element;
				break;
			}
		SetUnlockable(k, id);
		return;
	}
}

void Skater::script_HasUnlockedItem(const CallFunc&) { PushNumber(HasUnlockedItem() ? 1.0f : 0.0f); }
