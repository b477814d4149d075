// The timeline of scene-file animators: advancing by absolute times, wrapping or stopping at the clip end.
#include "collada/CTimelineController.h"

#include <cmath>
#include <strings.h>

namespace zaz
{
namespace collada
{
namespace
{
// Keeps a playback position in seconds, moved on by the scaled difference between successive
// update() times, and publishes it in milliseconds as m_CtrlTime. The active range comes from a
// clip of the library or, without a library, from setRange(). Passing the end of the range wraps
// or clamps the position and runs the callback.
f32 toSeconds(s32 ms) { return ms * 0.001f; }
s32 toMilliseconds(f32 seconds) { return static_cast<s32>(seconds * 1000.0f); }
} // namespace

void CTimelineController::update(s32 timeMs)
{
	const f32 now = toSeconds(timeMs);
	const bool wasStarted = m_Started;
	m_Started = true;
	const f32 previous = m_LastUpdateSec;
	m_LastUpdateSec = now;
	// The first update after jumpTo() only records the time, since there is no earlier one to
	// measure from.
	if (wasStarted)
		m_CurrentSec += (now - previous) * m_Scale;

	const f32 end = toSeconds(m_EndMs);
	if (m_CurrentSec <= end)
	{
		m_CtrlTime = toMilliseconds(m_CurrentSec);
		return;
	}
	if (m_Loop)
	{
		// The overshoot carries over, so looping loses no time: in a range of 1 s to 3 s, a
		// position of 3.5 s becomes 1 + fmod(0.5, 2) = 1.5 s. An empty range has no length to
		// divide by and stays at its start.
		m_CurrentSec = m_StartSec + (m_LengthSec != 0.f ? std::fmod(m_CurrentSec - end, m_LengthSec) : 0.f);
		callBack();
	}
	else
	{
		m_CurrentSec = end;
		// Later updates overshoot the clamped end again; the flag keeps the callback to one run
		// until a jump or a new clip clears it.
		if (!m_EndNotified)
		{
			m_EndNotified = true;
			callBack();
		}
	}
	// After the callback, which may change the clip or jump.
	m_CtrlTime = toMilliseconds(m_CurrentSec);
}

void CTimelineController::jumpTo(s32 timeMs)
{
	m_CtrlTime = timeMs;
	m_CurrentSec = toSeconds(timeMs);
	m_Started = false;
	m_EndNotified = false;
}

s32 CTimelineController::setClip(s32 index)
{
	if (!clip(index))
		return -1;
	// Must be set before the range is read, because the getCurrentClip functions go by it.
	m_CurrentClip = index;
	m_EndNotified = false;
	m_StartMs = getCurrentClipStart();
	m_EndMs = getCurrentClipEnd();
	m_CtrlTime = m_StartMs;
	m_CurrentSec = m_StartSec = toSeconds(m_StartMs);
	m_LengthSec = toSeconds(m_EndMs - m_StartMs);
	return index;
}

s32 CTimelineController::setClip(const c8* name)
{
	const s32 index = getClipIndex(name);
	if (index >= 0)
		setClip(index);
	return index;
}

s32 CTimelineController::getClipIndex(const c8* name)
{
	for (s32 i = 0; name && i < getClipCount(); ++i)
		if (strcasecmp(clip(i)->id.c_str(), name) == 0)
			return i;
	return -1;
}

s32 CTimelineController::getClipCount() const
{
	return m_pClips ? static_cast<s32>(m_pClips->size()) : 0;
}

// Intended: crash: clip queries outside the library read past it; they answer the current range.
s32 CTimelineController::getClipStart(s32 index) const
{
	const SAnimationClip* c = clip(index);
	return c ? c->start : m_StartMs;
}

s32 CTimelineController::getClipEnd(s32 index) const
{
	const SAnimationClip* c = clip(index);
	return c ? c->end : m_EndMs;
}

s32 CTimelineController::getClipLength(s32 index) const
{
	return getClipEnd(index) - getClipStart(index);
}

s32 CTimelineController::getCurrentClipStart() const { return getClipStart(m_CurrentClip); }
s32 CTimelineController::getCurrentClipEnd() const { return getClipEnd(m_CurrentClip); }
s32 CTimelineController::getCurrentClipLength() const { return getClipLength(m_CurrentClip); }

const c8* CTimelineController::getClipName(s32 index) const
{
	const SAnimationClip* c = clip(index);
	return c ? c->id.c_str() : "";
}

void CTimelineController::setRange(s32 startMs, s32 endMs)
{
	// With a clip library the arguments are ignored and the call only rewinds to the current
	// start.
	if (!m_pClips)
	{
		m_StartMs = startMs;
		m_EndMs = endMs;
		m_StartSec = toSeconds(startMs);
		m_LengthSec = toSeconds(endMs - startMs);
	}
	jumpTo(m_StartMs);
}

} // namespace collada
} // namespace zaz
