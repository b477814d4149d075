// EventManager: the game's publish-subscribe bus, with immediate and queued delivery.
#include "events/EventManager.h"

#include <algorithm>

// Receivers subscribe per event id, and an event reaches them either straight away through raise
// or from an owned queue that update drains through raise. Subscription requests are parked and
// applied as a raise begins, while a removal during a delivery only nulls a slot, so the list
// being walked keeps its positions. The delivery depth tells when the outermost raise is over and
// the null slots can be erased.
EventManager::~EventManager() = default;

bool EventManager::attach(int id, IEventReceiver* receiver)
{
	m_additions.push_back({id, receiver});
	return true;
}

bool EventManager::detach(int id, IEventReceiver* receiver)
{
	m_removals.push_back({id, receiver});
	return true;
}

bool EventManager::_attach(int id, IEventReceiver* receiver)
{
	Receivers& receivers = m_events[id];
	if (std::find(receivers.begin(), receivers.end(), receiver) != receivers.end())
		return false;
	receivers.push_back(receiver);
	return true;
}

bool EventManager::_detach(int id, IEventReceiver* receiver)
{
	const auto list = m_events.find(id);
	// A null receiver is refused, as it would match a slot already emptied.
	if (list == m_events.end() || !receiver)
		return false;
	Receivers& receivers = list->second;
	const auto slot = std::find(receivers.begin(), receivers.end(), receiver);
	if (slot == receivers.end())
		return false;
	*slot = nullptr;
	if (m_deliveryDepth == 0)
		compact();
	return true;
}

void EventManager::compact()
{
	for (auto list = m_events.begin(); list != m_events.end();)
	{
		Receivers& receivers = list->second;
		receivers.erase(std::remove(receivers.begin(), receivers.end(), nullptr), receivers.end());
		list = receivers.empty() ? m_events.erase(list) : std::next(list);
	}
}

void EventManager::applyPendingRequests()
{
	// Requests made while these are applied wait for the next raise.
	std::vector<EventAssociation> additions;
	std::vector<EventAssociation> removals;
	additions.swap(m_additions);
	removals.swap(m_removals);
	for (const EventAssociation& a : additions)
		_attach(a.eId, a.receiver);
	// Removals come second, so a pair waiting in both lists ends up detached, whichever was asked
	// for first.
	for (const EventAssociation& r : removals)
		_detach(r.eId, r.receiver);
}

void EventManager::raise(const IEvent& event)
{
	applyPendingRequests();
	const auto list = m_events.find(event.getEventID());
	if (list == m_events.end())
		return;

	++m_deliveryDepth;
	// By index: nested raises may append to this list, and erase nothing while it is walked.
	const Receivers& receivers = list->second;
	for (size_t i = 0; i < receivers.size(); ++i)
	{
		if (IEventReceiver* receiver = receivers[i])
			receiver->onEvent(&event, this);
	}
	if (--m_deliveryDepth == 0)
		compact();
}

// Const, with a mutable queue, because onEvent hands receivers a const bus through which they can
// still queue events.
void EventManager::raiseAsync(const IEvent* event) const
{
	m_eventQueue.emplace_back(event);
}

void EventManager::update(double)
{
	while (!m_eventQueue.empty())
	{
		// Taken off the queue before delivery, so an update called from a receiver cannot deliver
		// it twice.
		std::unique_ptr<const IEvent> event = std::move(m_eventQueue.front());
		m_eventQueue.pop_front();
		if (event)
			raise(*event);
	}
}

void EventManager::clearEvents()
{
	if (m_deliveryDepth == 0)
	{
		m_events.clear();
		return;
	}
	for (auto& list : m_events)
		std::fill(list.second.begin(), list.second.end(), nullptr);
}
