// Skater: clip control: the filter every clip request passes, the board that plays each clip beside the
// skater, queued clips, the static overlay, the sidewalk step clips, the phone clips and fall sounds.
#include "skate/Skater.h"

#include "controls/CControlManager.h"
#include "core/Random.h"
#include "data/FileManager.h"
#include "events/EventManager.h"
#include "script/ISoundManager.h"
#include "script/ScriptArgs.h"
#include "skate/SkaterRideHooks.h"
#include "skate/SkaterServices.h"
#include "skate/StrPos.h"
#include "world/colObjectProperty.h"

#include "ISceneNode.h"
#include "ITimelineController.h"
#include "collada/CSceneNodeAnimatorSet.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace
{
const char* const IDLE_LOOP = "idle_ground__loop";
const char* const PHONE_DROP = "cell_idle_drop_skate_to_idle_ground";
const char* const PHONE_GRAB = "cell_standing_idle_grab_skate_to_cell_idle";
const char* const PHONE_IDLE = "cell_idle";
//! Room of a formatted script clip name, its end included.
const size_t FORMATTED_NAME_CAPACITY = 128;

//! The clip name holds `part`.
bool contains(const char* name, const char* part)
{
	return strpos(name, part) >= 0;
}

//! Replaces the first "%s" of a script clip name with `first` and the second with nothing; every other
//! character, a '%' included, is copied as it stands (the name is data, never a format).
// Intended: unsafe input: a script's clip name with another '%' directive was used as a print format and read past its arguments.
std::string substituteCharacter(const char* name, const char* first)
{
	// The loop stops at 127 characters, but a replacement added near the limit can overshoot, so
	// the result is cut once more at the end. With `first` "_man", "idle%s_a%s" becomes
	// "idle_man_a". A third "%s" is copied as text.
	std::string out;
	int substituted = 0;
	for (const char* c = name; *c && out.size() < FORMATTED_NAME_CAPACITY - 1; ++c)
	{
		if (c[0] == '%' && c[1] == 's' && substituted < 2)
		{
			if (substituted++ == 0)
				out += first;
			++c;
			continue;
		}
		out += *c;
	}
	if (out.size() > FORMATTED_NAME_CAPACITY - 1)
		out.resize(FORMATTED_NAME_CAPACITY - 1);
	return out;
}

//! "_left" and "_right" swapped throughout (the goofy stance mirrors the sides).
std::string swapSides(const std::string& name)
{
	// Building a second string in one pass keeps a side that was just swapped from being swapped
	// back: "grind_left_to_right" gives "grind_right_to_left".
	std::string out;
	for (size_t i = 0; i < name.size();)
	{
		if (name.compare(i, 5, "_left") == 0)
		{
			out += "_right";
			i += 5;
		}
		else if (name.compare(i, 6, "_right") == 0)
		{
			out += "_left";
			i += 6;
		}
		else
		{
			out += name[i++];
		}
	}
	return out;
}

const char* nameArgument(const CallFunc& call)
{
	return ScriptTextKwArg(call, "name", 0, nullptr);
}
} // namespace

// Without an event bus the event is dropped. The sound helpers below treat a missing sound manager
// the same way, so callers need no check.
void Skater::raise(const IEvent& event)
{
	if (EventManager* bus = SkaterServices::Get().bus)
		bus->raise(event);
}

void Skater::playSoundOnce(const char* name)
{
	if (ISoundManager* sounds = SkaterServices::Get().sound)
		sounds->playEx(FileManager::GetId(name), nullptr, false, 1.0f, 0, 1.0f, nullptr);
}

void Skater::stopSound(const char* name)
{
	if (ISoundManager* sounds = SkaterServices::Get().sound)
		sounds->stop(FileManager::GetId(name), 0);
}

void Skater::stopSounds(const char* nameContains)
{
	if (ISoundManager* sounds = SkaterServices::Get().sound)
		sounds->stopSoundsExtentions(nameContains, 0);
}

// The checks run in order, and the first one that refuses returns before any state of the playing
// clip changes. A request that passes reaches the skater, then the board, then the phone if the
// clip is one of its three.
void Skater::SetAnim(const char* name, bool loop, float blend, float scale, float scaleSkateboard)
{
	if (!name)
		return;
	if (SkaterRideHooks::Get().IsRespawning() && !contains(name, "fall"))
		return;
	// A grind type whose clips are not named "grind" keeps its entry clip for the whole grind: the balance
	// sways it and the safe fall restarts it.
	if (m_isOnGrind && !contains(name, "grind") && !contains(name, "fall") && !contains(name, "impact"))
		return;
	if (m_predictedWallJump && m_isWallRiding && !contains(name, "wallride"))
		return;
	// Clips with "start" in their name stay refused until a "skate_on_hand" clip comes through and
	// lifts the block.
	if (m_needBlockPlayerAnims)
	{
		if (contains(name, "start"))
			return;
		if (contains(name, "skate_on_hand"))
			m_needBlockPlayerAnims = false;
	}
	// During a wall collision only "fall" clips get through. Other requests are parked in
	// m_beforeCollisionAnim, which AnimationTransitionCallback plays when the collision clip ends.
	// In a power slide the parked clip is left as it was, unless one of the conditions of the
	// first branch holds.
	if (m_isWallCollision && !m_isOnSpline && !m_isInManual && !contains(name, "fall"))
	{
		if (m_isSlowingAfterWallCollision || !std::strcmp(name, "skating_idle_ground_start"))
			m_beforeCollisionAnim = AnimQ{name, loop, 200.0f, 1.0f};
		else if (!m_isPowerSlide)
			m_beforeCollisionAnim = AnimQ{IDLE_LOOP, true, 200.0f, 1.0f};
		return;
	}
	// From step 0 on, a sidewalk step clip is playing. Idle speed and bent clips must not cut it
	// short, the lip clip and impacts cancel it, and power slide or braking clips are remembered
	// to follow it.
	if (m_GoTOSidewalkAnimStep >= 0 && !contains(name, "manual"))
	{
		if (contains(name, "idle_ground_skate_speed") || contains(name, "idle_ground_bent"))
			return;
		if (!std::strcmp(name, m_lipAnim) || contains(name, "impact_"))
		{
			ResetGoTOSidewalkAnim();
		}
		else if (!std::strcmp(name, "powerslide_switch") || contains(name, "braking"))
		{
			// The caller may pass m_animNameBeforeJump itself, and snprintf must not read from the
			// buffer it writes to, so the pointers are compared, not the text.
			if (name != m_animNameBeforeJump)
				std::snprintf(m_animNameBeforeJump, sizeof(m_animNameBeforeJump), "%s", name);
			return;
		}
	}
	// This runs after the filters, so they judge the name that was asked for, not the replacement.
	if (m_jumpedOffHugeRamp && (contains(name, "idle_to_ollie_idle") || contains(name, "ollie_jump_up_idle")))
	{
		name = "ollie_jump_up_instable_idle";
		loop = true;
		blend = 500.0f;
	}
	m_scaleSkateBoard = static_cast<int>(scaleSkateboard);
	AnimatedWorldObject::SetAnim(name, loop, static_cast<int>(blend), scale);
	// The qualified call skips any override of SetAnim in the board's class. A board scale above
	// the skater's, such as 2 against 1, makes the board loop even when the skater's clip plays
	// once.
	if (m_skateboard)
		m_skateboard->AnimatedWorldObject::SetAnim(name, scaleSkateboard > scale ? true : loop,
			static_cast<int>(blend), scaleSkateboard * scale);
	// Set for every accepted clip, not just tricks. The transition callback clears it, and
	// script_IsAnimOver reads it.
	m_isDoingTrick = 1;
	if (m_cellphone && m_cellphone->m_rootSceneNode)
	{
		// Grab and drop play once and the phone idle loops. The phone is shown here and hidden
		// again by the transition callback when the drop clip ends.
		const bool once = !strcasecmp(name, PHONE_GRAB) || !strcasecmp(name, PHONE_DROP);
		if (once || !strcasecmp(name, PHONE_IDLE))
		{
			m_cellphone->m_rootSceneNode->setVisible(true);
			m_cellphone->SetAnim(name, !once, 0, scale);
		}
	}
}

void Skater::PlayCurAnimFromStart()
{
	AnimatedWorldObject::PlayCurAnimFromStart();
	if (m_skateboard)
		m_skateboard->PlayCurAnimFromStart();
	if (contains(GetCurrentAnimName(), "fall"))
		playFallSound();
}

void Skater::SetStaticAnim(const char* name)
{
	if (m_isWallCollision)
		return;
	AnimatedWorldObject::SetStaticAnim(name);
	if (m_skateboard)
		m_skateboard->SetStaticAnim(name);
}

void Skater::PlayStaticAnimFromStart()
{
	AnimatedWorldObject::PlayStaticAnimFromStart();
	if (m_skateboard)
		m_skateboard->PlayStaticAnimFromStart();
}

void Skater::SetAnimationCallback(zaz::collada::CSceneNodeAnimatorSet* set, bool loop)
{
	zaz::scene::ITimelineController* timeline = GetTimeline(set);
	if (!timeline)
		return;
	timeline->setLoop(loop);
	// Only the current clip's end chains clips; the overlay and the fading clip end nothing.
	if (set != m_pAnimatorSet[SET_CURRENT])
		return;
	// The callback is static, so the skater travels as the data pointer and is cast back there.
	timeline->m_FxCallback = &Skater::AnimationTransitionCallback;
	timeline->m_pCallbackData = this;
}

void Skater::AnimationTransitionCallback(zaz::scene::ITimelineController* timeline, void* data)
{
	Skater* skater = static_cast<Skater*>(data);
	// A looping clip that wraps has not ended.
	if (!skater || (timeline && timeline->getLoop()))
		return;
	// Queued clips go first, and m_isDoingTrick stays set between them, so scripts see the
	// sequence as one unfinished clip. The entry is copied because pop_front destroys it.
	if (!skater->m_trickSequence.empty())
	{
		const AnimQ next = skater->m_trickSequence.front();
		skater->m_trickSequence.pop_front();
		skater->SetAnim(next.name.c_str(), false, next.blend, next.scale, 1.0f);
		return;
	}
	skater->m_isDoingTrick = 0;
	if (skater->m_isWallCollision)
	{
		// The flag has to drop before SetAnim is called, or its wall collision check would park
		// the clip again instead of playing it.
		skater->m_isWallCollision = false;
		const AnimQ before = skater->m_beforeCollisionAnim;
		if (!skater->m_isWallRiding && !before.name.empty())
			skater->SetAnim(before.name.c_str(), before.loop, 200.0f, 1.0f, 1.0f);
	}
	if (!strcasecmp(skater->GetCurrentAnimName(), PHONE_DROP) && skater->m_cellphone &&
	    skater->m_cellphone->m_rootSceneNode)
		skater->m_cellphone->m_rootSceneNode->setVisible(false);
}

void Skater::SetAnimScale(float scale)
{
	SetScale(scale);
	if (m_skateboard)
		m_skateboard->SetScale(scale);
}

bool Skater::isCurrentAnim(const char* name)
{
	zaz::scene::ITimelineController* timeline = GetTimeline(m_pAnimatorSet[SET_CURRENT]);
	// Clips are compared by their index in the current timeline. The test on m_curAnim keeps a
	// negative lookup result from matching when no clip is set.
	return timeline && name && m_curAnim >= 0 && timeline->getClipIndex(name) == m_curAnim;
}

void Skater::performTrick(const char* name)
{
	if (m_isDoingTrick != 0)
		return;
	m_isDoingTrick = 1;
	SetAnim(name, false, 200.0f, 1.0f, 1.0f);
}

void Skater::playFallSound()
{
	ISoundManager* sounds = SkaterServices::Get().sound;
	// A fall sound that is still playing is left to finish, so repeated restarts of a fall clip
	// don't stack sounds.
	if (!sounds || sounds->IsSoundExtPlaying("skater_fall_", -1))
		return;
	for (const char* kind : {"_frt_", "_turning_", "_slide_"})
		stopSounds(kind);
	stopSound("mem_wheels_spinning_sfx_wav");
	char name[32];
	// The remainder is taken before abs, so the value stays within 0 to 3 and the number within 1
	// to 4: a seed of -7 gives -3, then 3, then "skater_fall_4_wav".
	std::snprintf(name, sizeof(name), "skater_fall_%d_wav", std::abs(Random::NextSeed() % 4) + 1);
	playSoundOnce(name);
}

void Skater::ResetGoTOSidewalkAnim()
{
	// Step -1 means no step clip is running. With m_preObj at -1 the next surface is only
	// recorded, since a crossing needs a known previous one.
	m_GoTOSidewalkAnimStep = -1;
	m_preObj = -1;
	m_animNameBeforeJump[0] = '\0';
}

bool Skater::checkToPlayGoTOSidewalkAnim()
{
	if ((m_maxSpeed == 0.0f && m_previousMovement.isZero()) || contains(GetCurrentAnimName(), "start_"))
	{
		ResetGoTOSidewalkAnim();
		return false;
	}
	// The first road or sidewalk property wins. If neither is found, m_preObj keeps its value, so
	// road, then something else, then sidewalk still counts as stepping up.
	int kind = -1;
	if (const colObjectProperty* ahead = RayRecord(RayInfo::Ahead))
		for (signed char k : ahead->m_properties)
			if (k == colObjectProperty::ROAD || k == colObjectProperty::SIDEWALK)
			{
				kind = k;
				break;
			}
	if (kind != -1)
	{
		const bool up = m_preObj == colObjectProperty::ROAD && kind == colObjectProperty::SIDEWALK;
		const bool down = m_preObj == colObjectProperty::SIDEWALK && kind == colObjectProperty::ROAD;
		if (up || down)
		{
			// The power slide name is saved before SetAnim replaces the current clip, so the slide
			// can resume after the step.
			if (contains(GetCurrentAnimName(), "powerslide_switch"))
				std::snprintf(m_animNameBeforeJump, sizeof(m_animNameBeforeJump), "%s", GetCurrentAnimName());
			const CControlManager* controls = SkaterRideHooks::Get().Controls();
			const bool fast = controls && controls->IsHoldingA();
			const char* clip = up ? (fast ? "sidewalk_ollie_speed_02" : "sidewalk_ollie_idle_ground")
			                      : (fast ? "sidewalk_down_ollie_speed_02" : "sidewalk_down_ollie_idle_ground");
			SetAnim(clip, false, 100.0f, 0.8f, 0.8f);
			PlayCurAnimFromStart();
			m_GoTOSidewalkAnimStep = 0;
			playSoundOnce("mem_impact_jump2_wood_wav");
			m_preObj = kind;
			return false;
		}
		m_preObj = kind;
	}
	// The end is polled, so the last hundredth counts as finished; a clip of length 2 is done past
	// 1.98.
	if (m_GoTOSidewalkAnimStep == 0 && AnimatedWorldObject::GetAnimCurrentTime() > 0.99f * AnimatedWorldObject::GetAnimTotalTime())
	{
		if (m_animNameBeforeJump[0])
		{
			// The step must be cleared before SetAnim, which would otherwise take a saved power
			// slide or braking clip for a request made during the step and return without playing
			// it. The full reset comes afterwards because it blanks the name being passed.
			m_GoTOSidewalkAnimStep = -1;
			SetAnim(m_animNameBeforeJump, false, 200.0f, 1.0f, 1.0f);
			PlayCurAnimFromStart();
		}
		ResetGoTOSidewalkAnim();
	}
	return false;
}

// --- Script functions ----------------------------------------------------------------------------------

void Skater::script_PlayAnim(const CallFunc& call)
{
	const char* name = nameArgument(call);
	if (!name)
		name = "";
	const char* overlay = ScriptTextKwArg(call, "blendAnim", NO_POSITION, nullptr);
	m_isAnimAngleWeight = call.GetNumber("animWeight", 0.0f) == 1.0f;
	const bool loop = call.GetNumber("loop", 0.0f) != 0.0f;
	const float blend = call.GetNumber("blend", 500.0f);
	const float scale = call.GetNumber("scale", 1.0f);
	const float scaleBoard = call.GetNumber("scaleboard", 1.0f);
	// Character 1 uses the clip names without a suffix, and other characters get "_man" at the
	// first "%s".
	std::string clip = substituteCharacter(name, SkaterServices::Get().Character() == 1 ? "" : "_man");
	if (m_isGoofy)
		clip = swapSides(clip);
	// A manual respawn holds back the clip and its overlay, but the grind exit and the queue below
	// are still handled.
	if (!m_isManualRespawn)
	{
		SetAnim(clip.c_str(), loop, blend, scale, scaleBoard);
		if (overlay)
		{
			SetStaticAnim(overlay);
		}
		else
		{
			// The angle weight flag is kept only together with an overlay.
			m_isAnimAngleWeight = false;
			StopStaticAnim();
		}
	}
	if (m_grindType != -1 && contains(name, "jump_prepare"))
	{
		// Right is tested first and wins if both are set; with neither, the earlier direction
		// stays.
		if (m_right)
			m_grindExitDirection = 1;
		else if (m_left)
			m_grindExitDirection = -1;
	}
	// A clip played by script drops the queued ones, so the transition callback won't chain them
	// after it.
	m_trickSequence.clear();
}

void Skater::script_PlayAnimStatic(const CallFunc& call)
{
	m_isAnimAngleWeight = call.GetNumber("animWeight", 0.0f) == 1.0f;
	const char* name = nameArgument(call);
	// A call without a name is how a script ends the overlay.
	if (!name)
	{
		StopStaticAnim();
		return;
	}
	SetStaticAnim(substituteCharacter(name, SkaterServices::Get().Character() == 1 ? "" : "_man").c_str());
}

void Skater::script_IsAnimOver(const CallFunc&) { PushNumber(m_isDoingTrick == 0 ? 1.0f : 0.0f); }
void Skater::script_GetAnimCurrentTime(const CallFunc&) { PushNumber(AnimatedWorldObject::GetAnimCurrentTime()); }

void Skater::script_GetAnimTotalTime(const CallFunc&)
{
	PushNumber(AnimatedWorldObject::GetAnimTotalTime() * static_cast<float>(m_scaleSkateBoard));
}
