// Listener lists for scripts, and the AsBroadcaster object that gives objects one.
#include "builtins/as_listener.h"

#include "avm/as_environment.h"
#include "avm/fn_call.h"
#include "builtins/builtin_table.h"

namespace swf
{
namespace
{
const builtin_entry k_broadcaster_methods[] = {
	{"initialize", as_broadcaster_initialize, builtin_entry::HIDDEN},
};

// Set on an initialised object as ordinary visible members, after "_listeners".
const builtin_entry k_broadcasting_methods[] = {
	{"addListener", as_broadcast_addlistener, 0},
	{"removeListener", as_broadcast_removelistener, 0},
	{"broadcastMessage", as_broadcast_sendmessage, 0},
};

//! The "_listeners" list of the object a broadcasting method is called on; null when it has none.
as_listener* listeners_of(const fn_call& fn)
{
	if (fn.this_ptr == nullptr)
		return nullptr;
	as_value list;
	fn.this_ptr->get_member("_listeners", &list);
	return cast_to<as_listener>(list.to_object());
}
} // namespace

bool as_listener::get_member(const rt_stringi& name, as_value* out)
{
	if (rt_string::stricmp(name.c_str(), "length") == 0)
		*out = as_value(m_listeners.size());
	else
		*out = as_value(m_listeners[name]);
	return true;
}

void as_listener::enumerate(as_environment* env)
{
	m_listeners.enumerate(env);
}

as_object* broadcaster_init(player* owner)
{
	as_object* broadcaster = new as_object(owner);
	install_builtins(broadcaster, make_builtin_table(k_broadcaster_methods), owner);
	return broadcaster;
}

void as_broadcaster_initialize(const fn_call& fn)
{
	as_object* object = fn.nargs == 1 ? fn.arg(0).to_object() : nullptr;
	if (object == nullptr)
		return;
	const smart_ptr<as_object> hold(object);
	object->set_member("_listeners", as_value(static_cast<as_object*>(new as_listener(fn.get_player()))));
	install_builtins(object, make_builtin_table(k_broadcasting_methods), fn.get_player());
}

void as_broadcast_addlistener(const fn_call& fn)
{
	as_listener* list = listeners_of(fn);
	if (list != nullptr && fn.arg(0).to_object() != nullptr)
		list->add(fn.arg(0).to_object());
}

void as_broadcast_removelistener(const fn_call& fn)
{
	if (as_listener* list = listeners_of(fn))
		list->remove(fn.arg(0).to_object());
}

void as_broadcast_sendmessage(const fn_call& fn)
{
	if (as_listener* list = listeners_of(fn))
		list->broadcast(fn);
}
} // namespace swf
