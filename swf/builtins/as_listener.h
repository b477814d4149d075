// A broadcaster's "_listeners" list as scripts see it: "length" and the live listeners by position.
#ifndef SWF_BUILTINS_AS_LISTENER_H
#define SWF_BUILTINS_AS_LISTENER_H

#include "avm/as_object.h"
#include "avm/listener.h"

namespace swf
{
struct fn_call;

class as_listener : public as_object
{
public:
	enum
	{
		k_class_id = AS_LISTENER
	};

	explicit as_listener(player* owner) : as_object(owner) {}

	bool is(int class_id) const override { return class_id == AS_LISTENER || as_object::is(class_id); }
	//! "length" gives the live listeners' count; any other name is read as a position (a name that is
	//! not a number as 0) and gives that listener or null. Always found, so members stored on the list
	//! cannot be read back.
	bool get_member(const rt_stringi& name, as_value* out) override;
	//! Pushes the positions 0 .. length - 1.
	void enumerate(as_environment* env) override;

	void add(as_object* object) { m_listeners.add(object); }
	void remove(as_object* object) { m_listeners.remove(object); }
	int size() const { return m_listeners.size(); }
	//! Broadcasting calls no listener; movies made for this player call them themselves.
	void broadcast(const fn_call& /*fn*/) {}

private:
	listener m_listeners;
};

//! A new AsBroadcaster object of the player (stored in _global as "AsBroadcaster").
as_object* broadcaster_init(player* owner);

//! initialize(object): gives the object a new "_listeners" list and the three methods below.
void as_broadcaster_initialize(const fn_call& fn);
void as_broadcast_addlistener(const fn_call& fn);
void as_broadcast_removelistener(const fn_call& fn);
void as_broadcast_sendmessage(const fn_call& fn);
} // namespace swf

#endif
