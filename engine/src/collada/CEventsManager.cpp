// Delivery of stored animation events over the stretch of time a timeline moved through.
#include "collada/CEventsManager.h"
#include "osPrinter.h"

namespace zaz
{
namespace collada
{
// Intended: a window leaves out its start (but for the clip start, which no earlier window reached), so an
// event lying exactly at the previous time is not delivered a second time: windows inclusive at both ends
// would fire it at the end of one update and again at the start of the next.
void CEventsManager::fireEvents(s32 oldMs, s32 newMs, s32 clipStartMs, s32 clipEndMs) const
{
	if (oldMs == newMs || !m_EventsCallback || !m_pEventsTrack)
		return;
	if (oldMs < newMs)
	{
		// A move that starts on the clip start delivers the events stored there: nothing before it did.
		fireWindow(oldMs, oldMs == clipStartMs, newMs, newMs);
		return;
	}
	fireWindow(oldMs, false, clipEndMs, static_cast<s32>(s64(clipEndMs) + newMs - clipStartMs));
	// A wrap that lands on the clip start leaves its events to the next move, which starts there.
	if (newMs > clipStartMs)
		fireWindow(clipStartMs, true, newMs, newMs);
}

void CEventsManager::fireWindow(s32 fromMs, bool includeFrom, s32 toMs, s32 baseMs) const
{
	const SSource& times = m_pEventsTrack->times;
	if (times.type != EST_INT)
		return;
	const u32 count = times.iData.size() < m_pEventsTrack->events.size() ? times.iData.size()
	                                                                      : m_pEventsTrack->events.size();
	for (u32 k = 0; k < count; ++k)
	{
		const s32 time = times.iData[k];
		if (time < fromMs || (time == fromMs && !includeFrom) || time > toMs)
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
