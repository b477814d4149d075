// Animator sets: one library of an animation set played into the set's channels.
#include "collada/CSceneNodeAnimatorSet.h"
#include "collada/AnimationTrackKinds.h"
#include "collada/CTimelineController.h"

namespace zaz
{
namespace collada
{
// Plays one library of an animation set at a time into targets bound per channel of the set.
// setCurrentAnimation selects the library, resets the timeline to its clips or key range and
// replaces the events manager. sample then walks the channels, writing the default value and,
// where the library animates the channel, the value from its keys. Targets belong to channels and
// not to a library, so they stay bound when the animation changes.
CSceneNodeAnimatorSet::CSceneNodeAnimatorSet(CAnimationSet* set) : m_pAnimationSet(set)
{
	m_pAnimationSet->grab();
	const u32 count = m_pAnimationSet->getAnimatedTrackCount();
	// Targets and cursors are sized once, from the track count at construction; sample indexes
	// both by channel.
	m_Targets.set_used(count);
	m_KeyCursors.set_used(count);
	for (u32 i = 0; i < count; ++i)
	{
		m_Targets[i] = nullptr;
		m_KeyCursors[i] = 0;
	}
	CTimelineController* timeline = new CTimelineController;
	setTimelineCtrl(timeline);
	timeline->drop();
	// This comes last because it configures the timeline, which must already be installed.
	setCurrentAnimation(0);
}

CSceneNodeAnimatorSet::~CSceneNodeAnimatorSet()
{
	m_pAnimationSet->drop();
}

void CSceneNodeAnimatorSet::setCurrentAnimation(s32 i)
{
	// An index without a library leaves the current animation, timeline and events as they are.
	const CColladaDatabase* library = m_pAnimationSet->getDatabase(i);
	if (!library)
		return;
	m_Length = m_pAnimationSet->getAnimationLength(i);
	m_CurrentAnimation = i;
	// Bindings are stored in rows, one row per library. With 10 channels, animation 2 starts at
	// binding 20 and its channel 3 is binding 23.
	m_FirstBinding = i * static_cast<s32>(m_pAnimationSet->getAnimatedTrackCount());

	// Only a timeline of this runtime takes a file's clips.
	if (CTimelineController* timeline = dynamic_cast<CTimelineController*>(getTimelineCtrl()))
	{
		const SLibraryAnimationClips* clips = library->getAnimationClipLibrary();
		if (clips && !clips->empty())
		{
			timeline->setClips(clips);
			timeline->setClip(0);
		}
		else
		{
			// Clips of the previously selected library are removed first, so that the key range of
			// this one applies.
			timeline->setClips(nullptr);
			timeline->setRange(m_pAnimationSet->getAnimationStart(i), m_pAnimationSet->getAnimationEnd(i));
		}
	}

	// The old manager goes even when the new library has no events track; otherwise events of the
	// previous animation would stay in place.
	setEventsManager(nullptr);
	const SCollada* root = library->getRoot();
	if (const SEventsTrack* track = root ? root->libraryAnimations.eventsTrack.get() : nullptr)
	{
		CEventsManager* events = new CEventsManager(track, m_EventsCallback, m_pEventsCallbackData);
		setEventsManager(events);
		events->drop();
	}
}

const c8* CSceneNodeAnimatorSet::getAnimationVisualSceneID(s32 i) const
{
	const CColladaDatabase* library = m_pAnimationSet->getDatabase(i);
	const SVisualScene* scene = library ? library->getVisualScene(0) : nullptr;
	return scene ? scene->id.c_str() : "";
}

void CSceneNodeAnimatorSet::sample(u32 timeMs, bool apply)
{
	const u32 count = m_pAnimationSet->getAnimatedTrackCount();
	// A set without channels still needs its time updated when it has events.
	if (count == 0 && !m_pEventsManager)
		return;
	ISceneNodeAnimator::updateTime(timeMs);
	const s32 t = getAnimationTime(timeMs);
	const bool interpolate = interpolates();
	const CColladaDatabase* library = m_pAnimationSet->getDatabase(m_CurrentAnimation);
	const bool sampled = library && library->getRoot() && library->getRoot()->configurations.samplingRate != 0;
	for (u32 i = 0; i < count; ++i)
	{
		void* target = m_Targets[i];
		const CAnimationSet::SBinding* binding = m_pAnimationSet->getBinding(m_FirstBinding + static_cast<s32>(i));
		const CAnimationTrackEx* kind = m_pAnimationSet->getAnimationTrackEx(static_cast<s32>(i));
		if (!target || !binding || !kind)
			continue;
		// The default goes in before the keys are evaluated, since the reverse order would
		// overwrite the animated value. A binding of any type other than 2 ends with just the
		// default.
		if (binding->defaultValue)
		{
			if (apply)
				kind->applyDefaultValue(binding->defaultValue, target);
			else
				kind->getDefaultValue(binding->defaultValue, target);
		}
		if (binding->type != 2)
			continue;
		// Keys are read by the kind looked up for this library's own animation, while the default
		// above uses the kind the set holds for the channel.
		const CAnimationTrackEx* animated = collada::getAnimationTrackEx(binding->animation);
		if (!animated)
			continue;
		// In a sampled file one cursor serves all channels; otherwise each channel keeps its own.
		s32& cursor = m_KeyCursors[sampled ? 0 : i];
		if (apply)
			animated->applyValue(*binding->animation, t, target, cursor, interpolate);
		else
			animated->getValue(*binding->animation, t, target, cursor, interpolate);
	}
}

void CSceneNodeAnimatorSet::setTarget(s32 i, void* target)
{
	// An index out of range is ignored. Setting null unbinds the channel, and sample then skips
	// it.
	if (i >= 0 && static_cast<u32>(i) < m_Targets.size())
		m_Targets[i] = target;
}

const c8* CSceneNodeAnimatorSet::getBindURI(s32 i)
{
	const SChannel* channel = m_pAnimationSet->getChannel(static_cast<u32>(i));
	return channel ? channel->target.c_str() : "";
}

s32 CSceneNodeAnimatorSet::getTargetSize(s32 i)
{
	const CAnimationTrackEx* kind = m_pAnimationSet->getAnimationTrackEx(i);
	return kind ? kind->getValueSize() : 0;
}

s32 CSceneNodeAnimatorSet::getTargetsSize()
{
	// A channel without a kind adds 0 to the sum.
	s32 size = 0;
	for (s32 i = 0; i < getTargetCount(); ++i)
		size += getTargetSize(i);
	return size;
}

} // namespace collada
} // namespace zaz
