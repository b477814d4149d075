// The animator of one scene file: tracks, their key range, and per-frame sampling into bound targets.
#include "collada/CSceneNodeAnimator.h"

namespace zaz
{
namespace collada
{
// Samples the tracks of one scene file and writes the results to the targets bound to them.
// addAnimationTrack collects tracks and widens the key range, setTarget binds each to memory, and
// sample then evaluates the bound ones at the timeline's current time. Computing and applying
// share that loop and differ only in which track method is called. The timeline plays the first
// stored clip if the file has clips, otherwise the range of the keys.
CSceneNodeAnimator::CSceneNodeAnimator(const CColladaDatabase& collada, const SLibraryAnimationClips& clips)
    : IObject("", collada), m_IsSampled(collada.getRoot() && collada.getRoot()->configurations.samplingRate != 0),
      m_pClips(&clips)
{
	CTimelineController* timeline = new CTimelineController;
	if (!clips.empty())
	{
		timeline->setClips(&clips);
		timeline->setClip(0);
	}
	else
		timeline->setRange(m_FirstKeyMs, m_LastKeyMs);
	setTimelineCtrl(timeline);
	// Gives up the reference held since new, leaving the timeline to the animator.
	timeline->drop();
}

CSceneNodeAnimator::~CSceneNodeAnimator()
{
	// Releases the reference that addAnimationTrack took for each binding.
	for (u32 i = 0; i < m_Bindings.size(); ++i)
		m_Bindings[i].track->drop();
}

void CSceneNodeAnimator::addAnimationTrack(CAnimationTrack* track)
{
	if (!track)
		return;
	track->grab();
	// The target starts as null, and sample passes over the track until setTarget supplies one.
	m_Bindings.push_back(SBinding{track, nullptr, 0});
	s32 first = 0, last = 0;
	if (track->getKeyRange(first, last))
	{
		if (m_Bindings.size() == 1)
		{
			m_FirstKeyMs = first;
			m_LastKeyMs = last;
			m_Length = last - first;
		}
		else
		{
			// The range grows to cover every track with keys: 0 to 1000 joined by 500 to 2000
			// becomes 0 to 2000.
			m_FirstKeyMs = first < m_FirstKeyMs ? first : m_FirstKeyMs;
			m_LastKeyMs = last > m_LastKeyMs ? last : m_LastKeyMs;
			m_Length = last - first > m_Length ? last - first : m_Length;
		}
	}
	if (scene::ITimelineController* timeline = getTimelineCtrl())
		timeline->setRange(m_FirstKeyMs, m_LastKeyMs);
}

void CSceneNodeAnimator::removeAnimationTrack(CAnimationTrack* track)
{
	for (u32 i = 0; i < m_Bindings.size(); ++i)
		if (m_Bindings[i].track == track)
		{
			// Later tracks move down by one, so an index obtained earlier for setTarget or
			// getBindURI may now mean another track. The key range is not narrowed.
			m_Bindings.erase(i);
			track->drop();
			return;
		}
}

void CSceneNodeAnimator::animateNode(scene::ISceneNode*, u32 timeMs)
{
	applyAnimationValues(timeMs);
}

void CSceneNodeAnimator::updateTime(u32 timeMs)
{
	if (hasWork())
		ISceneNodeAnimator::updateTime(timeMs);
}

void CSceneNodeAnimator::computeAnimationValues(u32 timeMs)
{
	// CSceneNodeAnimatorBlender calls this on its children, whose targets are slots in its buffer
	// rather than the scene's own values.
	sample(timeMs, false);
}

void CSceneNodeAnimator::applyAnimationValues(u32 timeMs)
{
	sample(timeMs, true);
}

void CSceneNodeAnimator::sample(u32 timeMs, bool apply)
{
	if (!hasWork())
		return;
	// The clock has to advance before getAnimationTime is asked, or the tracks would be sampled at
	// the previous frame's time.
	ISceneNodeAnimator::updateTime(timeMs);
	const s32 t = getAnimationTime(timeMs);
	const bool interpolate = interpolates();
	// At full weight the overloads without a weight argument are used.
	const bool weighted = m_Weight != 1.0f;
	for (u32 i = 0; i < m_Bindings.size(); ++i)
	{
		SBinding& bound = m_Bindings[i];
		if (!bound.target)
			continue;
		// Tracks of a sampled file share their key times, so the first track's key serves them all.
		s32& keyIndex = m_IsSampled ? m_Bindings[0].lastKey : bound.lastKey;
		const CAnimationTrack& track = *bound.track;
		if (apply && weighted)
			track.applyValue(t, bound.target, keyIndex, m_Weight, interpolate);
		else if (apply)
			track.applyValue(t, bound.target, keyIndex, interpolate);
		else if (weighted)
			track.getValue(t, bound.target, keyIndex, m_Weight, interpolate);
		else
			track.getValue(t, bound.target, keyIndex, interpolate);
	}
}

// ---- tracks and targets

const SChannel* CSceneNodeAnimator::getAnimationTrack(s32 i)
{
	// An index without a binding gives null here; getBindURI turns that into an empty string, and
	// getTargetSize returns 0 for such an index.
	const SBinding* bound = binding(i);
	return bound ? bound->track->getChannel() : nullptr;
}

const IAnimationTrackEx* CSceneNodeAnimator::getAnimationTrackEx(s32 i)
{
	const SBinding* bound = binding(i);
	return bound ? bound->track->getAnimationTrackEx() : nullptr;
}

void CSceneNodeAnimator::setTarget(s32 i, void* target)
{
	if (SBinding* bound = binding(i))
		bound->target = target;
}

const c8* CSceneNodeAnimator::getBindURI(s32 i)
{
	const SChannel* channel = getAnimationTrack(i);
	return channel ? channel->target.c_str() : "";
}

s32 CSceneNodeAnimator::getTargetSize(s32 i)
{
	const SBinding* bound = binding(i);
	return bound ? bound->track->getValueSize() : 0;
}

s32 CSceneNodeAnimator::getTargetsSize()
{
	// This total is the room one set of values needs; the blender multiplies it by its number of
	// children to size its buffer.
	s32 size = 0;
	for (u32 i = 0; i < m_Bindings.size(); ++i)
		size += m_Bindings[i].track->getValueSize();
	return size;
}

} // namespace collada
} // namespace zaz
