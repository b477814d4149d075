// zaz::collada::CTimelineController: the clock of a scene-file animator: clips or a range, loop, scale, callbacks.
#ifndef ZAZ_C_TIMELINE_CONTROLLER_H
#define ZAZ_C_TIMELINE_CONTROLLER_H

#include "ITimelineController.h"
#include "collada/SColladaAnimation.h"

namespace zaz
{
namespace collada
{
typedef res::vector<SAnimationClip> SLibraryAnimationClips;

//! Keeps seconds as floats inside; m_CtrlTime is the current time truncated to whole milliseconds.
//! Its creator gives it a clip or a range before the first update.
class CTimelineController : public scene::ITimelineController
{
public:
	CTimelineController() = default;

	//! timeMs is absolute: the first update after construction or a jump only records it.
	void update(s32 timeMs) override;
	void jumpTo(s32 timeMs) override;
	//! index must lie below getClipCount().
	s32 setClip(s32 index) override;
	//! The clip's index, or -1 (and nothing changes) when no clip has that name (case ignored).
	s32 setClip(const c8* name) override;
	s32 getClipIndex(const c8* name) override;
	s32 getClipCount() const override;
	s32 getClipStart(s32 index) const override;
	s32 getClipEnd(s32 index) const override;
	s32 getClipLength(s32 index) const override;
	s32 getCurrentClipStart() const override;
	s32 getCurrentClipEnd() const override;
	s32 getCurrentClipLength() const override;
	s32 getCurrentClipIndex() const override { return m_CurrentClip; }
	const c8* getClipName(s32 index) const override;
	void setLoop(bool loop) override { m_Loop = loop; }
	bool getLoop() const override { return m_Loop; }
	void setScale(f32 scale) override { m_Scale = scale; }
	f32 getScale() const override { return m_Scale; }
	void setRange(s32 startMs, s32 endMs) override;

	//! The clips to play (not owned; they lie in a cached scene image), or null for a range.
	void setClips(const SLibraryAnimationClips* clips) { m_pClips = clips; }
	const SLibraryAnimationClips* getClips() const { return m_pClips; }
	void init(s32 startMs, s32 endMs)
	{
		m_StartMs = startMs;
		m_EndMs = endMs;
	}

	bool m_Loop = false;
	f32 m_StartSec = 0.f;
	f32 m_LengthSec = 0.f;
	f32 m_LastUpdateSec = 0.f;
	f32 m_CurrentSec = 0.f;
	f32 m_Scale = 1.0f;
	const SLibraryAnimationClips* m_pClips = nullptr;
	s32 m_CurrentClip = 0;
	bool m_EndNotified = false;
	bool m_Started = false;

private:
	//! The clip at index, or null without clips or outside them.
	const SAnimationClip* clip(s32 index) const { return m_pClips ? m_pClips->at(index) : nullptr; }
	void callBack()
	{
		if (m_FxCallback)
			m_FxCallback(this, m_pCallbackData);
	}
};
} // namespace collada
} // namespace zaz

#endif
