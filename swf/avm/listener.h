// A broadcaster's list of listener objects, held weakly: a list never keeps a listener alive.
#ifndef SWF_AVM_LISTENER_H
#define SWF_AVM_LISTENER_H

#include "base/array.h"
#include "base/hash.h"
#include "base/rt_stringi.h"
#include "base/weak_ptr.h"

#include <queue>

namespace swf
{
class as_environment;
class as_object;
class rt_string;
struct event_id;
struct fn_call;

//! Entries are live, empty or dead (their object destroyed); every walk empties the dead ones. Entries
//! are never removed from the middle, so empty ones are reused and the array only grows. Calls go over a
//! copy of the list, so that a listener may add or remove listeners while it is called.
//! Adding and removing look nothing up by walking: the list knows the entry of every live listener and
//! its free entries (a listed object tells its lists when it dies), so that a movie with tens of
//! thousands of listeners builds and empties its lists in linear work. The entries they read or write are
//! charged to the work meter.
class listener
{
public:
	listener() {}
	listener(const listener&) = delete;
	listener& operator=(const listener&) = delete;
	~listener();

	//! Adds the object unless it is already listed; reuses the last free entry.
	void add(as_object* object);
	void remove(as_object* object);
	//! Called by a listed object as it dies: its entry is free from now on.
	void forget(as_object* object);
	//! Live entries.
	int size() const;
	//! The n-th live listener, or null.
	as_object* operator[](int n) const;
	//! The listener numbered by the name's leading decimal number (0 when it has none).
	as_object* operator[](const rt_stringi& name) const;
	//! Pushes 0, 1, ... for the live listeners.
	void enumerate(as_environment* env) const;

	void advance(float delta_seconds);
	void notify(const event_id& id);
	//! Calls the named method on each listener that has one, with the arguments the caller pushed on fn's
	//! environment; nothing when the call's player has no root.
	void notify(const rt_string& name, const fn_call& fn);

	array<weak_ptr<as_object> > m_listeners;

private:
	template <class call>
	void call_each(call c) const;
	//! Empties the object's entry (it must be listed) and lets the entry be reused.
	void free_entry_of(as_object* object);

	//! The entry of every live listener.
	hash<as_object*, int> m_entry_of;
	//! The free entries (emptied or dead), the last one on top.
	std::priority_queue<int> m_free_entries;
};
} // namespace swf

#endif
