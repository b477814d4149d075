// EventManager: the game's publish-subscribe bus, with immediate and queued delivery.
#ifndef GAME_EVENTS_EVENT_MANAGER_H
#define GAME_EVENTS_EVENT_MANAGER_H

#include "core/IUpdatable.h"
#include "events/IEvent.h"
#include "events/IEventReceiver.h"

#include <deque>
#include <map>
#include <memory>
#include <vector>

class EventManager : public IUpdatable
{
public:
	struct EventAssociation
	{
		int eId;
		IEventReceiver* receiver;
	};

	EventManager() = default;
	EventManager(const EventManager&) = delete;
	EventManager& operator=(const EventManager&) = delete;
	//! Deletes the events still queued; receivers are not touched.
	~EventManager() override;

	// Subscription requests take effect at the start of the next raise.
	bool attach(int id, IEventReceiver* receiver);
	bool detach(int id, IEventReceiver* receiver);

	//! Applies the pending requests, then calls every receiver of the event's id in subscription
	//! order. A nested raise (from inside onEvent) applies requests too, without disturbing the
	//! delivery it is nested in: a receiver removed there is skipped, one added is called at the end.
	void raise(const IEvent& event);
	void raise(const IEvent* event)
	{
		if (event)
			raise(*event);
	}
	//! Takes ownership of a heap event and delivers it in the next update.
	void raiseAsync(const IEvent* event) const;
	//! Delivers and deletes the queued events, oldest first, including those queued meanwhile.
	void update(double ms) override;
	//! Drops every subscription at once; pending requests and queued events stay.
	void clearEvents();

	// Immediate subscription changes; false when there is nothing to change.
	bool _attach(int id, IEventReceiver* receiver);
	bool _detach(int id, IEventReceiver* receiver);

private:
	// A removed receiver leaves a null slot while a delivery may be walking its list; the slots
	// are compacted when the outermost raise ends.
	typedef std::vector<IEventReceiver*> Receivers;

	void applyPendingRequests();
	void compact();

	std::map<int, Receivers> m_events;
	// The bus owns queued events to the end: those still queued when it is destroyed go with it.
	mutable std::deque<std::unique_ptr<const IEvent>> m_eventQueue;
	std::vector<EventAssociation> m_additions;
	std::vector<EventAssociation> m_removals;
	int m_deliveryDepth = 0;
};

#endif
