// The interval timer: made on the root's advance list, taken off by clearInterval, and its held values
// seen by the garbage pass.
#include "builtins/as_timer.h"

#include "avm/fn_call.h"
#include "player/player.h"
#include "player/root.h"

namespace swf
{
namespace
{
//! Arguments of setInterval before the ones the timer keeps: object or function, name, interval.
const int k_first_kept_argument = 3;
} // namespace

as_timer::as_timer(const as_value& func, double interval_ms, const fn_call& fn)
	: as_object(fn.get_player())
	, m_interval(float(interval_ms * 0.001))
	, m_func(func)
{
	for (int i = k_first_kept_argument; i < fn.nargs; ++i)
	{
		m_args.push_back(fn.arg(i));
		m_args.back().own_text();
	}
	if (root* r = get_root())
		r->get_advance_listener().add(this);
}

void as_timer::clear()
{
	if (root* r = get_root())
		r->get_advance_listener().remove(this);
}

template <class visitor>
void as_timer::for_each_held_value(visitor visit)
{
	visit(m_func);
	for (int i = 0; i < m_args.size(); ++i)
		visit(m_args[i]);
}

void as_timer::this_alive()
{
	player* owner = get_player();
	if (owner == nullptr || !owner->is_garbage(this))
		return;
	as_object::this_alive();
	for_each_held_value([](as_value& value) {
		if (as_object* object = value.to_object())
			mark_alive(object);
	});
}

void as_timer::count_held_objects(hash<as_object*, int>* counts) const
{
	as_object::count_held_objects(counts);
	const_cast<as_timer*>(this)->for_each_held_value([counts](as_value& value) {
		if (int* count = counts->get_value_pointer(value.to_object()))
			++*count;
	});
}

void as_timer::release_refs_to(const hash<as_object*, int>& doomed)
{
	as_object::release_refs_to(doomed);
	for_each_held_value([&doomed](as_value& value) {
		if (doomed.find_index(value.to_object()) >= 0)
			value.set_undefined();
	});
}

void as_timer::clear_refs(hash<as_object*, bool>* visited, as_object* target)
{
	if (visited->find_index(this) >= 0)
		return;
	as_object::clear_refs(visited, target);
	for_each_held_value([visited, target](as_value& value) {
		as_object* object = value.to_object();
		if (object == target)
			value.set_undefined();
		else if (object != nullptr)
			clear_refs_of(object, visited, target);
	});
}
} // namespace swf
