// AnimatedTriggerObject: an animated prop with a trigger box (a lift door, the caravan) that plays clips and
// sounds as the skater crosses the box.
#include "world/AnimatedTriggerObject.h"

#include "core/Logs.h"
#include "world/ObjectMapScanner.h"
#include "world/TriggerObjectSoundHost.h"

#include <algorithm>
#include <cstdio>

using zaz::core::vector3df;

namespace
{
// Moves a prop between an entering, an inside, a leaving and an outside state by comparing the
// skater's position with a box on each step. m_isInArea holds the previous step's answer, so
// one-time clips and sounds start only on a crossing. A caravan ignores the box and follows static
// flags set from elsewhere. Sounds and camera paths go through a replaceable host. The static
// members are shared by all the objects and outlive them until ResetSharedState.
const char* const DOOR_OPENS = "elevator_door_opens_wav";
const char* const DOOR_SHUTS = "elevator_door_shuts_wav";
const int CARAVAN_CHALLENGE = 10;

ITriggerObjectHost* s_host = nullptr;

bool contains(const std::string& text, const char* part)
{
	return text.find(part) != std::string::npos;
}
} // namespace

std::string AnimatedTriggerObject::m_sharedSound;
bool AnimatedTriggerObject::m_isInCaravanTrigger = false;
bool AnimatedTriggerObject::m_seenForeman = false;
bool AnimatedTriggerObject::m_isForemanAnimOver = false;
bool AnimatedTriggerObject::m_startCaravanShacking = false;
bool AnimatedTriggerObject::m_stopCaravanShacking = false;

void AnimatedTriggerObject::SetHost(ITriggerObjectHost* host)
{
	s_host = host;
}

ITriggerObjectHost& AnimatedTriggerObject::Host()
{
	// The fallback host is built on first use and then kept, so a reference is returned even when
	// no host is set.
	static TriggerObjectSoundHost soundOnly;
	return s_host ? *s_host : soundOnly;
}

void AnimatedTriggerObject::ResetSharedState()
{
	m_sharedSound.clear();
	m_isInCaravanTrigger = m_seenForeman = m_isForemanAnimOver = false;
	m_startCaravanShacking = m_stopCaravanShacking = false;
}

void AnimatedTriggerObject::SetIsInCaravanTrigger()
{
	// A request made while the foreman's scene is running is dropped, so it cannot queue a second
	// one.
	if (!m_seenForeman)
		m_isInCaravanTrigger = true;
}

AnimatedTriggerObject::AnimatedTriggerObject(RecordFileReader& gmap)
	: SimpleAnimatedWorldObject(-1)
{
	m_type = ObjectMapScanner::GameObjectType("AnimatedTriggerObject");
	readRecord(gmap);
	if (!gmap.IsValid())
	{
		m_gmap = Structs::AnimatedTriggerObject(); // a damaged record: no model, no box, no sounds
		return;
	}
	copyName(m_name, NAME_CAPACITY, m_gmap.name, "name");
	if (!m_gmap.anim.empty())
	{
		Load(m_gmap.mesh.c_str(), m_gmap.anim.c_str());
		setClip(m_gmap.animOut, true); // the resting clip
		const auto& p = m_gmap.position;
		const auto& r = m_gmap.rotation;
		SetPosition(vector3df(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)));
		SetRotation(vector3df(static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.z)));
	}
	const Structs::FloatVector3& a = m_gmap.boundingPos1;
	const Structs::FloatVector3& b = m_gmap.boundingPos2;
	// The record may give the two corners in any order, so each axis is sorted: x values 5 and -2
	// become the range -2 to 5. IsInTriggerBox needs min below max.
	m_minBox = vector3df(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z));
	m_maxBox = vector3df(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z));
}

// The reads follow the record's field order, and each one moves the reader on. A field must be
// read even if unused, as the scaling is here, or all later ones shift.
void AnimatedTriggerObject::readRecord(RecordFileReader& in)
{
	const int name = Structs::MAX_NAME_LENGTH;
	Structs::AnimatedTriggerObject& r = m_gmap;
	r.type = in.ReadInt();
	r.name = in.ReadString(name);
	r.anim = in.ReadString(name);
	r.flags = in.ReadInt();
	r.mesh = in.ReadString(name);
	for (Structs::SVector3* v : {&r.position, &r.rotation, &r.scaling})
	{
		v->x = in.ReadInt();
		v->y = in.ReadInt();
		v->z = in.ReadInt();
	}
	for (std::string* clip : {&r.animEnter, &r.animIn, &r.animLeave, &r.animOut})
		*clip = in.ReadString(name);
	for (Structs::FloatVector3* v : {&r.boundingPos1, &r.boundingPos2})
	{
		v->x = in.ReadFixed();
		v->y = in.ReadFixed();
		v->z = in.ReadFixed();
	}
	for (std::string* sound : {&r.soundIn, &r.soundLoop, &r.soundOut})
		*sound = in.ReadString(name);
}

bool AnimatedTriggerObject::IsInTriggerBox(const vector3df& p) const
{
	// A point on a face counts as outside, so a box with no thickness on one axis contains
	// nothing.
	return m_minBox.X < p.X && p.X < m_maxBox.X && m_minBox.Y < p.Y && p.Y < m_maxBox.Y && m_minBox.Z < p.Z &&
	       p.Z < m_maxBox.Z;
}

void AnimatedTriggerObject::Update(int dt, const vector3df& position)
{
	if (IsCaravan())
		updateCaravan();
	else if (IsInTriggerBox(position))
		enterOrStayInside();
	else
		leaveOrStayOutside();
	// Runs after the state change, so a clip chosen in this step is the one advanced. Records
	// without an entry clip skip it.
	if (!m_gmap.animEnter.empty())
		SimpleAnimatedWorldObject::Update(dt);
}

void AnimatedTriggerObject::updateCaravan()
{
	if (m_startCaravanShacking)
	{
		// The request is static and is used up by the first caravan that updates, so one call
		// shakes one object once.
		m_startCaravanShacking = false;
		setClip("caravan_inpact_by_grind", true);
		PlayCurAnimFromStart();
		return;
	}
	// m_isInArea serves here as a mark that the scene has started, not as a box test.
	if (m_isInCaravanTrigger && !m_seenForeman && !m_isInArea)
	{
		// The scene starts: the foreman's clip, its camera path and its sound.
		m_seenForeman = true;
		m_isInCaravanTrigger = false;
		if (!m_gmap.animEnter.empty())
		{
			setClip(m_gmap.animEnter, false);
			PlayCurAnimFromStart();
			Host().SetCameraAnim("caravan_cinematic");
		}
		if (!m_gmap.soundIn.empty())
			Host().PlaySound(m_gmap.soundIn.c_str(), false);
		m_isInArea = true;
		return;
	}
	// While the reaction clip has time left the scene counts as unfinished, and the return to rest
	// below is not reached, even if a stop was requested.
	if (GetAnimTotalTime() > GetAnimCurrentTime() && contains(GetCurrentAnimName(), "caravan_npc_reaction"))
	{
		m_isForemanAnimOver = false;
		return;
	}
	// As long as a clip is set and no stop is requested, nothing changes. This also keeps a
	// resting caravan from running the reset below on each step.
	if (m_curAnim != -1 && !m_stopCaravanShacking)
		return;
	// The scene or the shaking is over: back to rest.
	if (m_seenForeman)
		Host().SetCameraAnim("");
	// Cleared only after the camera test above has used it. With m_isInArea cleared as well, a
	// later trigger can start the scene again.
	m_seenForeman = false;
	m_isForemanAnimOver = true;
	setClip(m_gmap.animOut, true);
	m_isInCaravanTrigger = false;
	m_stopCaravanShacking = false;
	m_isInArea = false;
	if (!m_gmap.soundLoop.empty())
	{
		Host().StopSound(m_gmap.soundLoop.c_str());
		m_previousSound.clear();
		m_sharedSound.clear();
	}
}

void AnimatedTriggerObject::playInSound()
{
	// Successive entries into door triggers alternate the opening and the closing sound.
	if (contains(m_sharedSound, DOOR_OPENS) && contains(m_gmap.soundIn, DOOR_OPENS))
		m_gmap.soundIn = DOOR_SHUTS;
	// Three entries in a row, with no leaving sound or loop stop between them, play opens, shuts,
	// opens. The shared name carries the turn from one door to another.
	Host().PlaySound(m_gmap.soundIn.c_str(), false);
	m_sharedSound = m_gmap.soundIn;
	if (contains(m_gmap.soundIn, DOOR_SHUTS))
	{
		m_sharedSound.clear();
		// Puts the opening name back, since the test at the top looks for it on the next entry.
		m_gmap.soundIn = DOOR_OPENS;
	}
}

void AnimatedTriggerObject::enterOrStayInside()
{
	if (!m_isInArea && !m_gmap.animEnter.empty())
		setClip(m_gmap.animEnter, false);
	// Waits until no clip is playing, so the entry clip is not cut off by the inside loop.
	if (!m_isAnimPlaying && !m_gmap.animIn.empty())
		setClip(m_gmap.animIn, true);
	// With an entry sound, the loop is first asked for on the next step; without one, it is asked
	// for at once.
	if (!m_isInArea && !m_gmap.soundIn.empty())
	{
		playInSound();
	}
	else if (!m_gmap.soundLoop.empty())
	{
		const char* loop = m_gmap.soundLoop.c_str();
		ITriggerObjectHost& host = Host();
		// A loop with "caravan" in its name is started or stopped here only during challenge 10;
		// other loops are handled in any challenge.
		const bool handled = !contains(m_gmap.soundLoop, "caravan") || host.GetCurrentChallengeId() == CARAVAN_CHALLENGE;
		if (handled && host.IsCurrentChallengeCompleted())
		{
			if (host.IsSoundPlaying(loop))
				host.StopSound(loop);
		}
		else if (handled)
		{
			// Asked on every step inside; the sound manager refuses a sound that is already on a channel.
			host.PlaySound(loop, true);
			// Remembers that a loop was requested, so that leaving stops exactly that name.
			m_previousSound = m_gmap.soundLoop;
		}
	}
	m_isInArea = true;
}

void AnimatedTriggerObject::leaveOrStayOutside()
{
	if (m_isInArea && !m_gmap.animLeave.empty())
		setClip(m_gmap.animLeave, false);
	if (!m_isAnimPlaying && !m_gmap.animOut.empty())
		setClip(m_gmap.animOut, true);
	if (m_isInArea)
	{
		if (!m_gmap.soundOut.empty())
		{
			Host().PlaySound(m_gmap.soundOut.c_str(), false);
			m_sharedSound.clear();
		}
		if (!m_previousSound.empty())
		{
			Host().StopSound(m_previousSound.c_str());
			m_previousSound.clear();
			m_sharedSound.clear();
		}
	}
	// Cleared last, because the tests above use the old value to recognise the first step outside.
	m_isInArea = false;
}
