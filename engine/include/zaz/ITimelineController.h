// zaz::scene::ITimelineController: the clip timeline animators play; the binary-scene runtime implements it.
#ifndef ZAZ_I_TIMELINE_CONTROLLER_H
#define ZAZ_I_TIMELINE_CONTROLLER_H

#include "ITimeController.h"

namespace zaz
{
namespace scene
{
class ITimelineController : public ITimeController
{
public:
	//! Called with (this, m_pCallbackData) when a looping clip wraps and once when a clip that does not
	//! loop reaches its end; null calls nothing.
	void (*m_FxCallback)(ITimelineController* timeline, void* data) = nullptr;
	void* m_pCallbackData = nullptr;
	//! The current clip or range, milliseconds.
	s32 m_StartMs = 0;
	s32 m_EndMs = 0;

	//! Places the time at timeMs (no range check).
	virtual void jumpTo(s32 timeMs) { m_CtrlTime = timeMs; }
	//! Selects a clip by index; its result.
	virtual s32 setClip(s32 index) = 0;
	//! Selects a clip by name; its index, or -1 when no clip has that name.
	virtual s32 setClip(const c8* name) = 0;
	//! Index of the named clip (case ignored), or -1.
	virtual s32 getClipIndex(const c8* name) = 0;
	virtual s32 getClipCount() const = 0;
	//! Clip-indexed queries expect an index below getClipCount().
	virtual s32 getClipStart(s32 index) const = 0;
	virtual s32 getClipEnd(s32 index) const = 0;
	virtual s32 getClipLength(s32 index) const = 0;
	virtual s32 getCurrentClipStart() const = 0;
	virtual s32 getCurrentClipEnd() const = 0;
	virtual s32 getCurrentClipLength() const = 0;
	virtual s32 getCurrentClipIndex() const = 0;
	virtual const c8* getClipName(s32 index) const = 0;
	virtual void setLoop(bool loop) = 0;
	virtual bool getLoop() const { return false; }
	virtual void setScale(f32 /*scale*/) {}
	virtual f32 getScale() const { return 1.0f; }
	//! A range in place of clips (ignored by a timeline that has clips), then a jump to its start.
	virtual void setRange(s32 startMs, s32 endMs) = 0;
};
} // namespace scene
} // namespace zaz

#endif
