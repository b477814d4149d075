// WorldManager: the world's script functions, the collectables per challenge and in free ride, the
// challenge givers' talk and cheers, and the world's part of a replay (the collected bits of each frame).
#include "world/WorldManager.h"

#include "camera/AnimatedCamera.h"
#include "camera/ChaseCamera.h"
#include "core/Application.h"
#include "data/FileManager.h"
#include "data/PyDataConstants.h"
#include "events/EventManager.h"
#include "events/GameEvents.h"
#include "hud/HudMenu.h"
#include "io/BufferStream.h"
#include "npc/NPCFX.h"
#include "replay/ReplayManager.h"
#include "script/CallFunc.h"
#include "script/ScriptArgs.h"
#include "script/ScriptNumber.h"
#include "script/Token.h"
#include "text/StringMgr.h"
#include "world/Collectable.h"
#include "world/SimpleAnimatedWorldObject.h"
#include "world/World.h"

#include "ISceneManager.h"
#include "ISceneNode.h"

#include <cmath>

using zaz::core::vector3df;
using zaz::scene::ISceneNode;

namespace
{
// The challenge type whose pickups the skater has to reach; under any other type
// UpdateCollectables keeps the challenge's own pickups uncollected.
constexpr int COLLECT_CHALLENGE = 3;
constexpr int REPLAY_BYTES = 8;
// One bit per collectable, so 64 entries of m_attachableObjectList fit in a frame; entries from
// index 64 on are neither recorded nor played back.
constexpr int REPLAY_COLLECTABLES = REPLAY_BYTES * 8;
constexpr float DEFAULT_FADE_MS = 1000.0f;
constexpr zaz::u32 DEFAULT_FADE_IN_COLOR = 16777215; // white (its alpha byte is the fade's own)
constexpr int COMBO_LOCK_TIMER = 5;
constexpr float CAMERA_AT_REST_TOLERANCE = 0.000001f;

// Gives 0 while no constants are loaded. A range read that way is 0, so no distance passes the
// test against it and nothing is picked up.
int Constant(const char* group, const char* key)
{
	const PyDataConstants* constants = Application::GetInstance().m_pydataConstants;
	return constants ? constants->getConstant(group, key) : 0;
}

//! A number by keyword, else at `position` (-1: keyword only), else `fallback`.
float NumberArgument(const CallFunc& func, const char* keyword, int position, float fallback)
{
	// Intended: crash: a text or handle given where a number is expected would be read as its pointer's bits.
	Token token;
	// The keyword wins over the position. A token of another type does not end the search: it
	// falls through to the position, then to the fallback.
	if (func.GetToken(keyword, token) && token.type == Token::NUMBER)
		return token.number;
	if (position >= 0 && func.GetToken(position, token) && token.type == Token::NUMBER)
		return token.number;
	return fallback;
}

//! A colour number (exact up to 16777215, enough for RGB) as an unsigned 32-bit value.
zaz::u32 ColorArgument(const CallFunc& func, const char* keyword, int position, zaz::u32 fallback)
{
	return ScriptToInteger<zaz::u32>(NumberArgument(func, keyword, position, static_cast<float>(fallback)));
}

void CollectableFX()
{
	if (HudMenu::m_hudMenu)
		HudMenu::m_hudMenu->CollectableFX();
}
} // namespace

// The row order is the numbering scripts call by: FadeOut, row 2, answers to index
// m_firstFunctionIdx + 2. A new row needs WORLD_FUNCTION_COUNT raised with it, since more rows
// than the count do not compile and fewer leave empty rows at the end.
const ScriptFunction<WorldManager> WorldManager::s_functions[WORLD_FUNCTION_COUNT] = {
	{"WorldManagerdummy_fn", &WorldManager::script_WorldManagerdummy_fn},
	{"FadeIn", &WorldManager::script_FadeIn},
	{"FadeOut", &WorldManager::script_FadeOut},
	{"IsFading", &WorldManager::script_IsFading},
	{"SetCameraAnim", &WorldManager::script_SetCameraAnim},
	{"SetCameraPlayerPivot", &WorldManager::script_SetCameraPlayerPivot},
	{"ResetCameraPivot", &WorldManager::script_ResetCameraPivot},
	{"IsCameraAnimOver", &WorldManager::script_IsCameraAnimOver},
	{"StartSFXSpeedEffect", &WorldManager::script_StartSFXSpeedEffect},
	{"Respawn", &WorldManager::script_Respawn},
	{"IsRespawn", &WorldManager::script_IsRespawn},
	{"StopSFXSpeedEffect", &WorldManager::script_StopSFXSpeedEffect},
	{"ShowDialog", &WorldManager::script_ShowDialog},
	{"GetStringFromId", &WorldManager::script_GetStringFromId},
};

// The table works with the index relative to m_firstFunctionIdx. A call it does not take goes on
// to the base class with the index as it came in, because the base does its own numbering.
void WorldManager::FunctionCall(const CallFunc& func, int index)
{
	if (!CallScriptTableRow(*this, s_functions, index - m_firstFunctionIdx, func))
		SkateScriptWrapper::FunctionCall(func, index);
}

void WorldManager::RunWorldAutomat(const char* name, bool unload)
{
	LoadAutomat(FileManager::GetId(name), unload);
}

// ---- script functions

void WorldManager::script_FadeIn(const CallFunc& func)
{
	// Each argument falls back to the first positional one: scripts name all but the time.
	const float time = NumberArgument(func, "time", 0, DEFAULT_FADE_MS);
	const zaz::u32 color = ColorArgument(func, "color", 0, DEFAULT_FADE_IN_COLOR);
	// The constant is a percentage: 40 becomes a slow-motion factor of 0.4. Without the argument
	// the current speed is left alone.
	if (NumberArgument(func, "slowMotion", 0, 0) != 0)
		Application::GetInstance().SetSlowMotion(PlayerConstantValue("bailSpeedFactor") * 0.01f);
	FadeIn(time, static_cast<int>(color), true);
}

void WorldManager::script_FadeOut(const CallFunc& func)
{
	// Without a colour the fade goes to 0, black, where FadeIn starts from white.
	FadeOut(NumberArgument(func, "time", 0, DEFAULT_FADE_MS), static_cast<int>(ColorArgument(func, "color", 0, 0)),
	        true);
}

void WorldManager::script_IsFading(const CallFunc&)
{
	PushNumber(m_fadeInTime > 0 || m_fadeOutTime > 0 ? 1.0f : 0.0f);
}

void WorldManager::script_SetCameraAnim(const CallFunc& func)
{
	SetCameraAnim(ScriptTextKwArg(func, "anim", 0, ""));
}

void WorldManager::script_SetCameraPlayerPivot(const CallFunc&)
{
	// The pivot takes the skater's place and target rotation at the moment of the call; it does
	// not follow him afterwards. Without a skater the previous pivot stays.
	if (m_skater)
		SetCameraPivot(m_skater->GetWorldPosition(), m_skater->GetTargetRotation());
}

void WorldManager::script_ResetCameraPivot(const CallFunc&)
{
	// Returns to a default pivot, not to the one in force before script_SetCameraPlayerPivot,
	// which is not remembered.
	SetCameraPivot(vector3df(), zaz::core::quaternion());
}

void WorldManager::script_IsCameraAnimOver(const CallFunc&)
{
	// With no animated camera the answer is 0, the same as for an animation still running, so a
	// script cannot tell the two apart.
	PushNumber(m_animatedCamera && m_animatedCamera->IsCameraAnimOver() ? 1.0f : 0.0f);
}

void WorldManager::script_StartSFXSpeedEffect(const CallFunc& func)
{
	const int effect = ScriptToInt(NumberArgument(func, "effect", 0, 1));
	// Only the number 2 picks the second effect; any other value, and a missing argument, picks
	// the first. The timer defaults to -1, the value EnterPlaybackReplay also stores when it
	// clears the effect.
	m_currentSpeedEffect = effect == 2 ? m_sfxSpeedEffect2 : m_sfxSpeedEffect1;
	m_sfxSpeedEffectTimer = NumberArgument(func, "timer", 1, -1);
}

void WorldManager::script_Respawn(const CallFunc& func)
{
	// Only raises a request that script_IsRespawn reads back; the skater is not moved here. Both
	// fades get the same colour, so the screen leaves and returns through one tint. The colour is
	// accepted by keyword only (position -1).
	m_isRespawnSkater = true;
	const zaz::u32 color = ColorArgument(func, "color", -1, DEFAULT_FADE_IN_COLOR);
	m_fadeInColor = m_fadeOutColor = zaz::video::SColor(color);
}

void WorldManager::script_IsRespawn(const CallFunc&)
{
	PushNumber(m_isRespawnSkater ? 1.0f : 0.0f);
}

void WorldManager::script_StopSFXSpeedEffect(const CallFunc&)
{
	StopSFXSpeedEffect();
}

void WorldManager::script_ShowDialog(const CallFunc& func)
{
	const int character = World::GetInstance().m_character;
	const int textId = ScriptToInt(func.GetNumber(0, -1));
	int image = ScriptToInt(func.GetNumber(1, static_cast<float>(character)));
	// An image equal to the world's character counts as not chosen, and the third argument gets
	// its turn. With character 3, the arguments (120, 3, 7) show image 7, (120, 5, 7) show 5 and
	// (120) alone shows 3.
	if (image == character)
		image = ScriptToInt(func.GetNumber(2, static_cast<float>(character)));
	if (textId == -1)
		return;
	// The skater enters the dialog before the event goes out, and only if he is not in one yet, so
	// a run of several texts does not start it again for each.
	if (m_skater && !m_skater->m_isInDialog)
		m_skater->InitChallengeDialog();
	if (EventManager* bus = Application::GetInstance().m_eventManager)
		bus->raise(EvShowDialog(textId, image, nullptr));
}

void WorldManager::script_GetStringFromId(const CallFunc& func)
{
	StringMgr* strings = StringMgr::Get();
	const char* text = strings ? strings->GetString(ScriptToInt(func.GetNumber(0, -1))) : nullptr;
	// A string is pushed on every path, even without a string table or with an unknown id, so the
	// calling script finds a result of the expected type.
	PushString(text ? text : "");
}

void WorldManager::script_IsCameraInDefaultPosition(const CallFunc&)
{
	const ChaseCamera* camera = m_chaseCamera;
	const auto same = [](const vector3df& a, const vector3df& b) { return a.equals(b, CAMERA_AT_REST_TOLERANCE); };
	// At rest means that the chase camera is the current one and its moving values have reached
	// their targets. Positions and offsets are compared with a tolerance, while the effect offsets
	// must be exactly 0.
	const bool atRest = camera && m_currentCamera == camera &&
		same(camera->m_currentTargetReferencePos, camera->m_targetPos) &&
		same(camera->m_currentCameraPositionOffset, camera->m_cameraPositionOffset) &&
		same(camera->m_currentCameraTargetOffset, camera->m_cameraTargetOffset) && camera->m_skateCurrentEffectOffset == 0 &&
		camera->m_skateTargetEffectOffset == 0 && camera->m_dollyZoomOffset == 0 && camera->m_chargeOffsetX == 0;
	PushNumber(atRest ? 1.0f : 0.0f);
}

// ---- collectables

float WorldManager::DistanceToSkater(const Collectable& collectable) const
{
	// A distance of -1 means unknown. Callers must test for distance >= 0 first, or -1 would pass
	// as being within range.
	ISceneNode* node = collectable.GetAttachNode();
	if (!node || !m_skater)
		return -1;
	// Adds the parent's position to the node's own: a parent at X 100 with a node at X 5 gives
	// 105. The parent's rotation and scale, and nodes further up, do not enter the sum.
	vector3df at = node->getPosition();
	if (node->getParent())
		at += node->getParent()->getPosition();
	return at.getDistanceFrom(m_skater->GetWorldPosition());
}

// Guards m_currentAreaId before it serves as an index into per-area state; it is -1 when the
// skater is off every area.
bool WorldManager::HasLiveArea() const
{
	return m_currentAreaId >= 0 && m_currentAreaId < MAX_AREAS;
}

// Sets every collectable, whether of a challenge or of free ride, but only for the current area;
// the state kept for other areas stays.
void WorldManager::ResetCollectables(bool collected)
{
	if (!HasLiveArea())
		return;
	for (Collectable* collectable : m_attachableObjectList)
		collectable->SetCollected(collected, m_currentAreaId);
}

void WorldManager::SetChallengePickupsCollected(int challengeId, bool collected)
{
	if (!HasLiveArea())
		return;
	for (Collectable* collectable : m_attachableObjectList)
	{
		const SceneNodeInformation* info = GetInformation(collectable->GetAttachNode());
		if (info && info->m_isPickup && info->m_challengeId == challengeId)
			collectable->SetCollected(collected, m_currentAreaId);
	}
}

// Brings the pickups in line with the running challenge. The skater's own record (HasCollected)
// decides for that challenge; the flag on the collectable only mirrors it, so clearing the record
// brings the pickups back on the next call.
void WorldManager::UpdateCollectables(int challengeId)
{
	// Intended: corrupted data: off every area (a skater falling off the park) the live area is -1, before every
	// area's pickup record, where each collectable's state would be read and set; nothing is updated there.
	if (challengeId < 0 || !m_skater || !HasLiveArea())
		return;
	const int live = m_currentAreaId;
	const float range = static_cast<float>(Constant("Challenge", "CollectableRange"));
	for (Collectable* collectable : m_attachableObjectList)
	{
		const SceneNodeInformation* info = GetInformation(collectable->GetAttachNode());
		if (!info || !info->m_isPickup)
			continue;
		if (info->m_challengeId != challengeId)
		{
			// A pickup of another challenge counts as already taken, which keeps it out of play
			// while this one runs.
			collectable->SetCollected(true, live);
			continue;
		}
		if (m_skater->GetCurrentChallengeType() != COLLECT_CHALLENGE)
		{
			collectable->SetCollected(false, live);
			continue;
		}
		ISceneNode* node = collectable->GetAttachNode();
		const float distance = DistanceToSkater(*collectable);
		// The skater's record is updated before it is read below, so a pickup reached now can
		// change state in this same pass. CollectObject is called again for as long as he stays in
		// range.
		if (distance >= 0 && distance < range)
			m_skater->CollectObject(node);
		if (!m_skater->HasCollected(node))
			collectable->SetCollected(false, live);
		else if (!collectable->IsCollected(live))
		{
			// Reached only on the change from uncollected to collected, so the effect plays once
			// and not on each pass.
			collectable->SetCollected(true, live);
			CollectableFX();
		}
	}
}

void WorldManager::UpdateFreeRideCollectables(float dt)
{
	const int live = m_currentAreaId;
	const float range = static_cast<float>(Constant("Challenge", "CollectableRange"));
	for (Collectable* collectable : m_attachableObjectList)
	{
		// Runs before the filters, so objects that are collected or are no pickups are updated
		// too. dt is in seconds and becomes whole milliseconds: 0.25 gives 250.
		collectable->Update(static_cast<int>(dt * 1000));
		const SceneNodeInformation* info = GetInformation(collectable->GetAttachNode());
		if (!info || !info->m_isPickup || !info->m_isFreeRide || collectable->IsCollected(live))
			continue;
		const float distance = DistanceToSkater(*collectable);
		if (distance < 0 || distance >= range)
			continue;
		// Without an event manager the bonus is lost, but the pickup is still taken and its
		// respawn time still set.
		if (EventManager* bus = Application::GetInstance().m_eventManager)
			bus->raise(EvTrickMultBonus(static_cast<float>(PlayerConstantValue("CollectableMultBonus")), COMBO_LOCK_TIMER));
		CollectableFX();
		collectable->SetCollected(true, live);
		// Free-ride pickups get a respawn time for this area; the challenge path in
		// UpdateCollectables sets none.
		collectable->ResetRespawnTimer(PlayerConstantValue("FreerideCollectableRespawnTime"), live);
	}
}

// ---- challenge givers

void WorldManager::NPCTalking(bool on)
{
	if (m_currentNPCFX)
		m_currentNPCFX->TalkingNPC(on);
}

void WorldManager::NPCCheering(bool on)
{
	if (m_currentNPCFX)
		m_currentNPCFX->CheeringNPC(on);
}

void WorldManager::ShowNPCs(bool show)
{
	// In other game types the call changes nothing, not even to hide them.
	if (World::GetInstance().m_gameType != World::GAME_TYPE_CAREER)
		return;
	for (NPCFX* effect : m_NPCFX)
		if (effect && effect->GetSceneNode())
			effect->GetSceneNode()->setVisible(show);
}

// ---- replay

int WorldManager::CalculateReplaySize() const
{
	// Must equal what UpdateRecordReplay writes and UpdatePlaybackReplay reads. It is the same for
	// any number of collectables.
	return REPLAY_BYTES;
}

void WorldManager::UpdateRecordReplay(BufferStream& frame)
{
	zaz::u8 bits[REPLAY_BYTES] = {};
	const int count = std::min(static_cast<int>(m_attachableObjectList.size()), REPLAY_COLLECTABLES);
	// Entry i goes to byte i / 8, bit i % 8: entry 10 sets bit 2 of byte 1. A null entry leaves
	// its bit at 0 and keeps its place, since playback matches bits to collectables by list
	// position alone.
	for (int i = 0; i < count; ++i)
		if (const Collectable* collectable = m_attachableObjectList[i])
			if (collectable->IsCollected(m_currentAreaId))
				bits[i / 8] |= static_cast<zaz::u8>(1u << (i % 8));
	frame.Write(bits, REPLAY_BYTES);
}

void WorldManager::UpdatePlaybackReplay(BufferStream& frame)
{
	zaz::u8 bits[REPLAY_BYTES] = {};
	// The read stands first so that the frame's 8 bytes are consumed even when there is nothing to
	// apply; testing the list or the area before it would shift whatever is read next from the
	// stream. A short read applies nothing.
	if (frame.Read(bits, REPLAY_BYTES) != REPLAY_BYTES || m_attachableObjectList.empty() || !HasLiveArea())
		return;
	const ReplayManager* replay = Application::GetInstance().m_replayManager;
	// At a playback rate of 0 or below, states still follow the frame but no effect is played.
	const bool playing = replay && replay->m_playbackRate > 0;
	const float range = static_cast<float>(Constant("Challenge", "CollectableRange"));
	const int count = std::min(static_cast<int>(m_attachableObjectList.size()), REPLAY_COLLECTABLES);
	for (int i = 0; i < count; ++i)
	{
		Collectable* collectable = m_attachableObjectList[i];
		if (!collectable)
			continue;
		const bool collected = (bits[i / 8] >> (i % 8)) & 1;
		if (collected && playing && !collectable->IsCollected(m_currentAreaId) && collectable->GetAttachNode() &&
			collectable->GetAttachNode()->getParent())
		{
			const float distance = DistanceToSkater(*collectable);
			// A set bit need not mean a pickup by the skater, as UpdateCollectables also marks
			// those of other challenges. Only one within his reach gets the effect.
			if (distance >= 0 && distance < range)
				CollectableFX();
		}
		// Applied in both directions, so jumping back in the replay makes a collectable
		// uncollected again.
		collectable->SetCollected(collected, m_currentAreaId);
	}
}

// Puts the live speed effect and cut scene aside for ExitPlaybackReplay. The two must be paired: a
// second call in between would save the already cleared state over the real one.
void WorldManager::EnterPlaybackReplay()
{
	m_prevSpeedEffect = m_currentSpeedEffect;
	m_prevSfxSpeedEffectTimer = m_sfxSpeedEffectTimer;
	if (m_currentSpeedEffect)
	{
		if (m_currentSpeedEffect->GetSceneNode())
			m_currentSpeedEffect->GetSceneNode()->setVisible(false);
		m_currentSpeedEffect = nullptr;
		m_sfxSpeedEffectTimer = -1;
	}
	m_prevCutScenePlaying = m_isCutScenePlaying;
	// The pivot is saved only during a cut scene; ExitPlaybackReplay restores it only under the
	// same flag.
	if (m_isCutScenePlaying && m_animatedCamera && m_animatedCamera->m_animObject)
		if (ISceneNode* pivot = m_animatedCamera->m_animObject->GetSceneNode())
		{
			m_prevCamPivotPos = pivot->getPosition();
			m_prevCamPivotRot = pivot->getRotation();
		}
	// With the flag off, ViewerPosition follows the skater instead of the cut scene's camera.
	m_isCutScenePlaying = false;
	m_currentCamera = m_chaseCamera;
}

void WorldManager::ExitPlaybackReplay()
{
	m_currentSpeedEffect = m_prevSpeedEffect;
	m_sfxSpeedEffectTimer = m_prevSfxSpeedEffectTimer;
	m_isCutScenePlaying = m_prevCutScenePlaying;
	if (!m_isCutScenePlaying || !m_animatedCamera)
		return;
	m_currentCamera = m_animatedCamera;
	SetCameraPivot(m_prevCamPivotPos, m_prevCamPivotRot);
	// The pivot has just moved, so the matrices are computed anew before the level is updated with
	// this camera.
	m_animatedCamera->UpdateViewMatrix();
	m_animatedCamera->UpdateProjectionMatrix();
	if (zaz::scene::ISceneManager* level = GetLevelSceneManager())
	{
		// The camera joins the level's scene manager and becomes active before the update, so that
		// the update already works with it.
		m_animatedCamera->SetSceneManager(level);
		level->setActiveCamera(m_animatedCamera->GetCameraNode());
		level->update(-123456.0f, false);
	}
}
