// A function defined by a movie's DefineFunction or DefineFunction2 action: a slice of an action buffer
// run by the interpreter in a fresh local frame.
#ifndef SWF_AVM_AS_S_FUNCTION_H
#define SWF_AVM_AS_S_FUNCTION_H

#include "avm/action_buffer.h"
#include "avm/as_function.h"
#include "avm/with_stack_entry.h"
#include "base/array.h"
#include "base/rt_string.h"
#include "base/weak_ptr.h"
#include "builtins/builtin_table.h"

#include <cstdint>

namespace swf
{
class as_environment;

class as_s_function : public as_function
{
public:
	enum
	{
		k_class_id = AS_S_FUNCTION
	};

	//! DefineFunction2 flags: preload into registers from 1 up, and suppress the matching locals.
	enum function2_flag
	{
		PRELOAD_THIS = 0x0001,
		SUPPRESS_THIS = 0x0002,
		PRELOAD_ARGUMENTS = 0x0004,
		SUPPRESS_ARGUMENTS = 0x0008,
		PRELOAD_SUPER = 0x0010,
		SUPPRESS_SUPER = 0x0020,
		PRELOAD_ROOT = 0x0040,
		PRELOAD_PARENT = 0x0080,
		PRELOAD_GLOBAL = 0x0100
	};

	//! A declared argument: bound into register m_register, or by name when that is 0.
	struct arg_spec
	{
		int32_t m_register = 0;
		rt_string m_name;
	};

	//! The body starts at start in the buffer; the with-stack is the one in force where it was defined.
	as_s_function(player* owner, const action_buffer* buffer, int start, const with_stack& with);

	bool is(int class_id) const override { return class_id == AS_S_FUNCTION || as_function::is(class_id); }
	//! The Function methods ("call") first, then the object's own lookup.
	bool get_member(const rt_stringi& name, as_value* out) override;
	void operator()(const fn_call& fn) override;

	action_buffer m_action_buffer;
	with_stack m_with_stack;
	int32_t m_start_pc = 0;
	int32_t m_length = 0;
	array<arg_spec> m_args;
	bool m_is_function2 = false;
	uint8_t m_local_register_count = 0;
	uint16_t m_function2_flags = 0;
	weak_ptr<as_object> m_target;

private:
	//! The call's environment, or the own environment of a `this` that has one.
	as_environment* caller_environment(const fn_call& fn) const;
	//! Where the body runs: the caller's environment, or the defining clip's.
	as_environment* body_environment(as_environment* caller) const;
	//! The call's `this` (or the object it redirects to); without one, the caller's target.
	as_object* choose_this(const fn_call& fn, as_environment* caller) const;
	void bind_function2_frame(const fn_call& fn, as_environment* env, as_object* this_object);
	void bind_function_frame(const fn_call& fn, as_environment* env, as_object* this_object);
	as_object* make_arguments_array(const fn_call& fn, as_environment* env) const;
};

//! The rows of the Function method table of script functions.
builtin_table function_methods();
//! Function.call(this, argument): runs the function with that `this` and at most one argument.
void as_s_function_call(const fn_call& fn);
} // namespace swf

#endif
