// Listener lists: weak entries, reuse of free entries, calls over a copy.
#include "avm/listener.h"

#include "avm/as_environment.h"
#include "avm/as_object.h"
#include "avm/call_method.h"
#include "avm/event_id.h"
#include "avm/fn_call.h"

#include <cstdlib>

namespace swf
{
void listener::add(as_object* object)
{
	if (object == nullptr)
		return;
	int free_entry = -1;
	for (int i = 0; i < m_listeners.size(); ++i)
	{
		as_object* listed = m_listeners[i].get_ptr(); // a dead entry reads null and is emptied
		if (listed == object)
			return;
		if (listed == nullptr)
			free_entry = i;
	}
	if (free_entry >= 0)
		m_listeners[free_entry] = object;
	else
		m_listeners.push_back(weak_ptr<as_object>(object));
}

void listener::remove(as_object* object)
{
	for (int i = 0; i < m_listeners.size(); ++i)
		if (m_listeners[i].get_ptr() == object)
			m_listeners[i] = nullptr;
}

int listener::size() const
{
	int live = 0;
	for (int i = 0; i < m_listeners.size(); ++i)
		if (m_listeners[i].get_ptr() != nullptr)
			++live;
	return live;
}

as_object* listener::operator[](int n) const
{
	if (n < 0 || n >= m_listeners.size())
		return nullptr;
	int live = 0;
	for (int i = 0; i < m_listeners.size(); ++i)
	{
		as_object* object = m_listeners[i].get_ptr();
		if (object == nullptr)
			continue;
		if (live == n)
			return object;
		++live;
	}
	return nullptr;
}

as_object* listener::operator[](const rt_stringi& name) const
{
	const long n = std::strtol(name.c_str(), nullptr, 10);
	return (n < 0 || n > m_listeners.size()) ? nullptr : (*this)[int(n)];
}

void listener::enumerate(as_environment* env) const
{
	int live = 0;
	for (int i = 0; i < m_listeners.size(); ++i)
		if (m_listeners[i].get_ptr() != nullptr)
			env->push(as_value(live++));
}

template <class call>
void listener::call_each(call c) const
{
	const array<weak_ptr<as_object> > snapshot = m_listeners;
	for (int i = 0; i < snapshot.size(); ++i)
	{
		const smart_ptr<as_object> object = snapshot[i].get_ptr();
		if (object != nullptr)
			c(object.get_ptr());
	}
}

void listener::advance(float delta_seconds)
{
	call_each([delta_seconds](as_object* object) { object->advance(delta_seconds); });
}

void listener::notify(const event_id& id)
{
	call_each([&id](as_object* object) { object->on_event(id); });
}

void listener::notify(const rt_string& name, const fn_call& fn)
{
	if (fn.get_root() == nullptr)
		return;
	const rt_stringi method_name(name);
	call_each([&](as_object* object) {
		as_value method;
		if (object->get_member(method_name, &method))
			call_method(method, fn.env, as_value(object), fn.nargs, fn.env->get_top_index());
	});
}

void listener::this_alive() const
{
	call_each([](as_object* object) { object->this_alive(); });
}
} // namespace swf
