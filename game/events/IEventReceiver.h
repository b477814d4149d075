// IEventReceiver: a subscriber of the game event bus.
#ifndef GAME_EVENTS_I_EVENT_RECEIVER_H
#define GAME_EVENTS_I_EVENT_RECEIVER_H

class EventManager;
class IEvent;

class IEventReceiver
{
public:
	virtual ~IEventReceiver() = default;
	//! Called for every raised event of an id the receiver subscribed to; the result is ignored.
	virtual bool onEvent(const IEvent* event, const EventManager* bus) = 0;
};

#endif
