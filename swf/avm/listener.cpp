// Listener lists: weak entries, reuse of the last free entry found without a walk, calls over a copy.
#include "avm/listener.h"

#include "avm/as_environment.h"
#include "avm/as_object.h"
#include "avm/call_method.h"
#include "avm/event_id.h"
#include "avm/fn_call.h"
#include "base/work_meter.h"

#include <cstdlib>

namespace swf
{
namespace
{
//! Charges the work meter for entries of the list read or written.
void charge_entries(int count)
{
	work_meter::charge((long long)count * sizeof(weak_ptr<as_object>));
}
} // namespace

listener::~listener()
{
	// Each live listener has noted this list through listed_in. Undoing that here keeps an object
	// that dies later from calling forget on a destroyed list.
	for (const auto& listed : m_entry_of)
		listed.first->unlisted_from(this);
}

void listener::add(as_object* object)
{
	if (object == nullptr || m_entry_of.find_index(object) >= 0)
		return;
	int entry = m_listeners.size();
	if (!m_free_entries.empty())
	{
		// The queue yields the highest index first: with entries 1 and 4 free, 4 is refilled
		// before 1.
		entry = m_free_entries.top();
		m_free_entries.pop();
		m_listeners[entry] = object;
	}
	else
		m_listeners.push_back(weak_ptr<as_object>(object));
	charge_entries(1);
	m_entry_of.add(object, entry);
	object->listed_in(this);
}

void listener::remove(as_object* object)
{
	if (m_entry_of.find_index(object) < 0)
		return;
	free_entry_of(object);
	object->unlisted_from(this);
}

// Unlike remove, this does not call unlisted_from, since the call comes from the object itself.
void listener::forget(as_object* object)
{
	if (m_entry_of.find_index(object) >= 0)
		free_entry_of(object);
}

void listener::free_entry_of(as_object* object)
{
	int entry = -1;
	m_entry_of.get(object, &entry);
	m_entry_of.erase(object);
	// The entry is emptied in place, because erasing it would shift later entries and falsify the
	// indexes held in m_entry_of and m_free_entries.
	m_listeners[entry] = nullptr;
	charge_entries(1);
	m_free_entries.push(entry);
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
	// "2abc" gives 2 and "abc" gives 0. The range is checked while n is still a long, so the cast
	// to int cannot change its value.
	const long n = std::strtol(name.c_str(), nullptr, 10);
	return (n < 0 || n > m_listeners.size()) ? nullptr : (*this)[int(n)];
}

void listener::enumerate(as_environment* env) const
{
	int live = 0;
	// Numbers count live entries, not positions, to match operator[]: for A, empty, B it pushes 0
	// and 1.
	for (int i = 0; i < m_listeners.size(); ++i)
		if (m_listeners[i].get_ptr() != nullptr)
			env->push(as_value(live++));
}

template <class call>
void listener::call_each(call c) const
{
	// A listener added during the calls waits for the next round; one removed meanwhile is still
	// called if it is alive.
	const array<weak_ptr<as_object> > snapshot = m_listeners;
	for (int i = 0; i < snapshot.size(); ++i)
	{
		// The strong reference keeps the object alive until its call returns.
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
		// Argument 0 was pushed last, so it lies at the top index.
		if (object->get_member(method_name, &method))
			call_method(method, fn.env, as_value(object), fn.nargs, fn.env->get_top_index());
	});
}
} // namespace swf
