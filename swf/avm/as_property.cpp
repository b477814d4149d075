// Reading and writing through a getter-setter property.
#include "avm/as_property.h"

#include "avm/as_environment.h"
#include "avm/as_object.h"
#include "avm/fn_call.h"

namespace swf
{
namespace
{
// Runs script getters and setters for a property value. Each access takes a counted copy of the
// function, does nothing when there is none, and otherwise calls it with the target as `this`, in
// a temporary environment of the target's player unless `this` is a primitive.
player* player_of(as_object* target)
{
	return target == nullptr ? nullptr : target->get_player();
}
} // namespace

as_property::as_property(const as_value& getter, const as_value& setter)
	: m_getter(getter.to_function())
	, m_setter(setter.to_function())
{
}

void as_property::get(as_object* target, as_value* out)
{
	// Held locally: the call may release the last value that refers to this property.
	const smart_ptr<as_function> getter = m_getter;
	if (getter == nullptr)
		return;
	// The script may drop the last other reference to the target, which has to outlive the call.
	const call_hold hold(target);
	as_environment env(player_of(target));
	const as_value this_value(target);
	(*getter)(fn_call(out, target, this_value, &env, 0, 0));
}

void as_property::get(const as_value& this_value, as_value* out)
{
	const smart_ptr<as_function> getter = m_getter;
	if (getter == nullptr)
		return;
	(*getter)(fn_call(out, this_value.to_object(), this_value, nullptr, 0, 0));
}

void as_property::set(as_object* target, const as_value& value)
{
	const smart_ptr<as_function> setter = m_setter;
	if (setter == nullptr)
		return;
	const call_hold hold(target);
	as_environment env(player_of(target));
	// The pushed value is the setter's one argument: the call below names a count of 1 and the
	// index of the stack top.
	env.push(value);
	const as_value this_value(target);
	(*setter)(fn_call(nullptr, target, this_value, &env, 1, env.get_top_index()));
}
} // namespace swf
