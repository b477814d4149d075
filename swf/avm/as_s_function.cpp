// Script functions: the frame a call sets up (locals, DefineFunction2 registers and preloads), the body
// run and the teardown, and Function.call.
#include "avm/as_s_function.h"

#include "avm/as_environment.h"
#include "avm/call_method.h"
#include "avm/fn_call.h"
#include "avm/script_call_depth.h"
#include "base/log.h"
#include "builtins/as_array.h"
#include "display/character.h"
#include "player/player.h"
#include "player/root.h"
#include "player/standard_method_map.h"

namespace swf
{
as_s_function::as_s_function(player* owner, const action_buffer* buffer, int start, const with_stack& with)
	: as_function(owner)
	, m_action_buffer(*buffer)
	, m_with_stack(with)
	, m_start_pc(start)
{
	// as_s_function_call finds the function to run through this link; being weak, it does not keep
	// the object alive by itself.
	m_this_redirect = this;
	if (owner != nullptr)
		builtin_member("prototype", as_value(owner->get_script_function_prototype()));
}

bool as_s_function::get_member(const rt_stringi& name, as_value* out)
{
	if (get_builtin(BUILTIN_FUNCTION_METHOD, name, out))
		return true;
	return as_object::get_member(name, out);
}

as_environment* as_s_function::caller_environment(const fn_call& fn) const
{
	if (fn.this_ptr != nullptr && fn.this_ptr->get_environment() != nullptr)
		return fn.this_ptr->get_environment();
	return fn.env;
}

as_environment* as_s_function::body_environment(as_environment* caller) const
{
	// A function defined in a placed clip runs in that clip, wherever it is called from.
	character* definer = cast_to<character>(m_target.get_ptr());
	// A definer at depth 0, or one with no environment, does not count, and the body then runs in
	// the caller's.
	if (definer != nullptr && definer->m_depth != 0 && definer->get_environment() != nullptr)
		return definer->get_environment();
	return caller;
}

as_object* as_s_function::choose_this(const fn_call& fn, as_environment* caller) const
{
	if (fn.this_ptr == nullptr)
		return caller != nullptr ? caller->get_target() : nullptr;
	if (fn.this_ptr->m_this_redirect != nullptr)
		return fn.this_ptr->m_this_redirect.get_ptr();
	return fn.this_ptr;
}

as_object* as_s_function::make_arguments_array(const fn_call& fn, as_environment* env) const
{
	as_array* args = new as_array(env->get_player());
	// Takes every passed argument, declared or not: f(7, 8) gives members "0" = 7 and "1" = 8.
	for (int i = 0; i < fn.nargs; ++i)
		args->set_member(rt_stringi(string_printf("%d", i)), fn.arg(i));
	return args;
}

void as_s_function::bind_function2_frame(const fn_call& fn, as_environment* env, as_object* this_object)
{
	// Stops at the shorter list, so a declared argument that was not passed is bound to nothing
	// here.
	for (int i = 0; i < m_args.size() && i < fn.nargs; ++i)
	{
		if (m_args[i].m_register != 0)
			env->set_register(m_args[i].m_register, fn.arg(i));
		else
			env->add_local(m_args[i].m_name, fn.arg(i));
	}
	// With flags 0x0041, `this` goes to register 1 and the root movie to register 2. Declared
	// arguments are bound before this, so a preload that takes the same register replaces the
	// argument.
	int next_register = 1;
	// Preloads take consecutive registers from 1 in this fixed order; a flag that is clear takes none.
	if (m_function2_flags & PRELOAD_THIS)
		env->set_register(next_register++, as_value(this_object));
	if (!(m_function2_flags & SUPPRESS_THIS))
		env->add_local("this", as_value(this_object));
	// False only when arguments are suppressed and not preloaded, which saves building the array.
	// Flags 0x0008 build none, 0x000C fill just a register, and 0x0004 give both register and
	// local.
	const bool wants_arguments = !((m_function2_flags & SUPPRESS_ARGUMENTS) && !(m_function2_flags & PRELOAD_ARGUMENTS));
	if (wants_arguments)
	{
		const as_value arguments(make_arguments_array(fn, env));
		if (m_function2_flags & PRELOAD_ARGUMENTS)
			env->set_register(next_register++, arguments);
		if (!(m_function2_flags & SUPPRESS_ARGUMENTS))
			env->add_local("arguments", arguments);
	}
	// Taken from the call's own `this`, not from the object it may redirect to.
	const as_value super_value(fn.this_ptr == nullptr ? nullptr : fn.this_ptr->get_proto());
	if (m_function2_flags & PRELOAD_SUPER)
		env->set_register(next_register++, super_value);
	if (!(m_function2_flags & SUPPRESS_SUPER))
		env->add_local("super", super_value);
	if (m_function2_flags & PRELOAD_ROOT)
	{
		root* r = env->get_root();
		// A missing root still uses up its register, so the parent and global preloads keep their
		// numbers.
		env->set_register(next_register++, as_value(static_cast<as_object*>(r == nullptr ? nullptr : r->get_root_movie())));
	}
	// The empty with-stack keeps the function's own with-stack out of this lookup.
	if (m_function2_flags & PRELOAD_PARENT)
		env->set_register(next_register++, env->get_variable("_parent", with_stack()));
	if (m_function2_flags & PRELOAD_GLOBAL)
		env->set_register(next_register++, as_value(get_global()));
}

void as_s_function::bind_function_frame(const fn_call& fn, as_environment* env, as_object* this_object)
{
	for (int i = 0; i < m_args.size() && i < fn.nargs; ++i)
		env->add_local(m_args[i].m_name, fn.arg(i));
	env->set_local("this", as_value(this_object));
	if (fn.this_ptr != nullptr)
		env->add_local("super", as_value(fn.this_ptr->get_proto()));
}

void as_s_function::operator()(const fn_call& fn)
{
	// A refused call returns before anything is bound and leaves the result untouched.
	const script_call_depth depth;
	if (depth.refused())
		return;
	// Held counted so that the defining object outlives the body. When it is already gone, the
	// weak link is cleared and the body runs in the caller's environment.
	const smart_ptr<as_object> definer = m_target.get_ptr();
	if (definer == nullptr)
		m_target = nullptr;
	as_environment* caller = caller_environment(fn);
	// Counted as well, since the body may drop the last other reference to it.
	const smart_ptr<as_object> this_object = choose_this(fn, caller);
	as_environment* env = body_environment(caller);
	if (env == nullptr)
		return;

	// Noted before the unnamed local is added, so going back to this count removes that entry
	// along with the arguments and the body's locals.
	const int frame_count = env->local_frame_count();
	env->add_local(rt_string(), as_value());
	// One more than declared, because numbering starts at 1: 3 declared registers need a block of
	// 4 to reach number 3.
	const int register_count = m_local_register_count + 1;
	int outer_block = 0;
	if (m_is_function2)
	{
		outer_block = env->push_register_block(register_count);
		bind_function2_frame(fn, env, this_object.get_ptr());
	}
	else
	{
		bind_function_frame(fn, env, this_object.get_ptr());
	}

	// Values the body leaves on the stack are dropped by returning to this size, so the caller
	// finds its own stack as before.
	const int stack_size = env->stack_size();
	m_action_buffer.execute(env, m_start_pc, m_length, fn.result, m_with_stack, m_is_function2);
	env->set_stack_size(stack_size);
	env->set_local_frame_count(frame_count);
	// Must mirror the push: the same count, and the outer block that the push returned.
	if (m_is_function2)
		env->pop_register_block(register_count, outer_block);
}

builtin_table function_methods()
{
	static const builtin_entry k_methods[] = {
		{"call", as_s_function_call, 0},
	};
	return make_builtin_table(k_methods);
}

void as_s_function_call(const fn_call& fn)
{
	if (fn.nargs < 1 || fn.this_ptr == nullptr)
		return;
	// The counted hold keeps the function alive while it runs. A `this` without a live redirect
	// ends the call with the result unset.
	const smart_ptr<as_object> func = fn.this_ptr->m_this_redirect.get_ptr();
	if (func == nullptr)
	{
		fn.this_ptr->m_this_redirect = nullptr;
		return;
	}
	as_environment env(fn.get_player());
	// Only the first argument after `this` is passed on; movies made for this player rely on it.
	int nargs = 0;
	if (fn.nargs >= 2)
	{
		env.push(fn.arg(1));
		nargs = 1;
	}
	const as_value this_value(fn.arg(0).to_object());
	const as_value result = call_method(as_value(func.get_ptr()), &env, this_value, nargs, env.get_top_index());
	// The caller may have given no place for a result.
	if (fn.result != nullptr)
		*fn.result = result;
}
} // namespace swf
