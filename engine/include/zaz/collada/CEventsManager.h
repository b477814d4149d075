// zaz::collada::CEventsManager: the stored events of an animation file, delivered as the timeline passes them.
#ifndef ZAZ_C_EVENTS_MANAGER_H
#define ZAZ_C_EVENTS_MANAGER_H

#include "IReferenceCounted.h"
#include "collada/SColladaAnimation.h"

namespace zaz
{
namespace collada
{
//! One delivered event.
struct STriggeredEvent
{
	//! Milliseconds from the event's time to the current timeline time.
	s32 elapsed;
	//! The stored event text.
	const c8* event;
};

typedef void (*FxEventsCallback)(STriggeredEvent& event, void* data);

class CEventsManager : public virtual IReferenceCounted
{
public:
	//! track lies in a cached scene image that the owner keeps loaded.
	CEventsManager(const SEventsTrack* track, FxEventsCallback callback, void* data)
	    : m_pEventsTrack(track), m_EventsCallback(callback), m_pEventsCallbackData(data)
	{
	}

	//! Delivers the events the timeline passed moving from oldMs to newMs within the clip
	//! [clipStartMs, clipEndMs]; a smaller newMs means it wrapped. Windows include both ends, so an event
	//! on oldMs itself is delivered again.
	void fireEvents(s32 oldMs, s32 newMs, s32 clipStartMs, s32 clipEndMs) const;

	const SEventsTrack* m_pEventsTrack;
	FxEventsCallback m_EventsCallback;
	void* m_pEventsCallbackData;

private:
	//! Events with fromMs <= time <= toMs, with elapsed = baseMs - time.
	void fireWindow(s32 fromMs, s32 toMs, s32 baseMs) const;
};

//! The default callback: logs that the event was not handled, then the event text.
void FxEchoNotHandledEvents(STriggeredEvent& event, void* data);
} // namespace collada
} // namespace zaz

#endif
