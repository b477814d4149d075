// Native Object methods: addProperty, registerClass, hasOwnProperty, watch, unwatch, addEventListener,
// the Object constructor and dump.
#include "avm/as_object_natives.h"

#include "avm/as_environment.h"
#include "avm/as_function.h"
#include "avm/as_object.h"
#include "avm/fn_call.h"
#include "base/log.h"
#include "display/character.h"
#include "player/character_def.h"

namespace swf
{
// Script calls land here, are checked for argument count and a usable `this`, and pass the work on
// to the as_object or character_def behind them. The table maps script names to the first six
// functions, while the constructor and dump have no row in it. Where a method reports success, a
// call that fails its checks answers false.
builtin_table object_methods()
{
	static const builtin_entry k_methods[] = {
		{"addProperty", as_object_addproperty, 0},
		{"registerClass", as_object_registerclass, 0},
		{"hasOwnProperty", as_object_hasownproperty, 0},
		{"watch", as_object_watch, 0},
		{"unwatch", as_object_unwatch, 0},
		{"addEventListener", as_object_add_event_listener, 0},
	};
	return make_builtin_table(k_methods);
}

void as_object_addproperty(const fn_call& fn)
{
	if (fn.nargs != 3 || fn.this_ptr == nullptr)
	{
		fn.set_result(as_value(false));
		return;
	}
	// Getter and setter are each kept only when they are functions, so a call such as
	// addProperty("x", f, null) makes a member whose writes have no effect.
	as_value property(fn.arg(1), fn.arg(2));
	property.set_flags(as_value::DONT_ENUM);
	fn.this_ptr->set_member(fn.arg(0).to_tu_stringi(), property);
	fn.set_result(as_value(true));
}

void as_object_registerclass(const fn_call& fn)
{
	// Stored first so that each early return below leaves false as the answer.
	fn.set_result(as_value(false));
	if (fn.nargs != 2 || fn.env == nullptr)
		return;
	// The symbol is looked up from the environment's target, not from `this`.
	character* target = fn.env->get_target();
	if (target == nullptr)
		return;
	const rt_string symbol = fn.arg(0).to_tu_string();
	character_def* definition = target->find_exported_resource(symbol);
	if (definition == nullptr)
	{
		log_error("can't find exported resource '%s'\n", symbol.c_str());
		return;
	}
	if (!fn.arg(1).is_function())
		return;
	definition->set_registered_class_constructor(fn.arg(1));
	fn.set_result(as_value(true));
}

void as_object_hasownproperty(const fn_call& fn)
{
	// The argument is read only once the count is known to be 1, so a call without arguments
	// answers false.
	const bool own = fn.nargs == 1 && fn.this_ptr != nullptr && fn.this_ptr->has_own_member(fn.arg(0).to_tu_stringi());
	fn.set_result(as_value(own));
}

void as_object_watch(const fn_call& fn)
{
	if (fn.nargs < 2 || fn.this_ptr == nullptr)
	{
		fn.set_result(as_value(false));
		return;
	}
	const as_value user_data = fn.nargs > 2 ? fn.arg(2) : as_value();
	fn.set_result(as_value(fn.this_ptr->watch(fn.arg(0).to_tu_string(), fn.arg(1).to_function(), user_data)));
}

void as_object_unwatch(const fn_call& fn)
{
	const bool removed = fn.nargs == 1 && fn.this_ptr != nullptr && fn.this_ptr->unwatch(fn.arg(0).to_tu_string());
	fn.set_result(as_value(removed));
}

void as_object_add_event_listener(const fn_call&)
{
}

void as_global_object_ctor(const fn_call& fn)
{
	// Arguments are ignored: Object(5) also gives an empty object.
	fn.set_result(as_value(new as_object(fn.get_player())));
}

void as_object_dump(const fn_call& fn)
{
	if (fn.this_ptr != nullptr)
		fn.this_ptr->dump();
}
} // namespace swf
