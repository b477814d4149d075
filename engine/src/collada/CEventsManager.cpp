// Delivery of stored animation events over the stretch of time a timeline moved through.
#include "collada/CEventsManager.h"
#include "osPrinter.h"

namespace zaz
{
namespace collada
{
// Both ends of every window are inclusive, so an event lying exactly on the previous time is delivered again
// by the next move, with the time elapsed since it.
void CEventsManager::fireEvents(s32 oldMs, s32 newMs, s32 clipStartMs, s32 clipEndMs) const
{
	if (oldMs == newMs || !m_EventsCallback || !m_pEventsTrack)
		return;
	if (oldMs < newMs)
	{
		fireWindow(oldMs, newMs, newMs);
		return;
	}
	// Wrapped: the rest of the clip first, counted on past its end, then its start up to the new time.
	fireWindow(oldMs, clipEndMs, static_cast<s32>(s64(clipEndMs) + newMs - clipStartMs));
	fireWindow(clipStartMs, newMs, newMs);
}

void CEventsManager::fireWindow(s32 fromMs, s32 toMs, s32 baseMs) const
{
	const SSource& times = m_pEventsTrack->times;
	if (times.type != EST_INT)
		return;
	const u32 count = times.iData.size() < m_pEventsTrack->events.size() ? times.iData.size()
	                                                                      : m_pEventsTrack->events.size();
	for (u32 k = 0; k < count; ++k)
	{
		const s32 time = times.iData[k];
		if (time < fromMs || time > toMs)
			continue;
		for (const res::String& text : m_pEventsTrack->events[k])
		{
			STriggeredEvent event = {static_cast<s32>(s64(baseMs) - time), text.c_str()};
			m_EventsCallback(event, m_pEventsCallbackData);
		}
	}
}

void FxEchoNotHandledEvents(STriggeredEvent& event, void*)
{
	os::Printer::log("Warning - Event not handled : See collada::CSceneNodeAnimator::setEventsCallback",
	                 ELL_INFORMATION);
	os::Printer::log(event.event, ELL_INFORMATION);
}

} // namespace collada
} // namespace zaz
