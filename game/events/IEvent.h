// IEvent: a game event, identified by its fixed integer id (the ids are listed in GameEvents.h).
#ifndef GAME_EVENTS_I_EVENT_H
#define GAME_EVENTS_I_EVENT_H

class IEvent
{
public:
	explicit IEvent(int id)
		: m_id(id)
	{
	}
	virtual ~IEvent() = default;
	int getEventID() const { return m_id; }

protected:
	int m_id;
};

//! Base of the event class with the fixed id `Id`.
template <int Id>
class GameEvent : public IEvent
{
public:
	static constexpr int ID = Id;
	GameEvent()
		: IEvent(Id)
	{
	}
};

//! An event that carries nothing but its id.
template <int Id>
class SignalEvent : public GameEvent<Id>
{
};

#endif
