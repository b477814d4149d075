// The frame of one call into a script or native function: result slot, this, environment and arguments.
#ifndef SWF_AVM_FN_CALL_H
#define SWF_AVM_FN_CALL_H

namespace swf
{
class as_environment;
class as_object;
class as_value;
class player;
class root;

//! Argument n is the element of env's stack at first_arg_bottom_index - n: callers push the arguments last
//! first. The callee neither pops them nor pushes its result; it writes the result through `result`.
struct fn_call
{
	fn_call(as_value* result, as_object* this_ptr, const as_value& this_value, as_environment* env, int nargs,
	        int first_arg_bottom_index)
		: result(result)
		, this_ptr(this_ptr)
		, this_value(this_value)
		, env(env)
		, nargs(nargs)
		, first_arg_bottom_index(first_arg_bottom_index)
	{
	}

	//! Argument n; an index that does not reach a pushed value reads as undefined.
	const as_value& arg(int n) const;
	//! Writes the result; nothing when the caller gave no result slot (a property setter's call).
	void set_result(const as_value& value) const;
	player* get_player() const;
	root* get_root() const;

	as_value* result;
	as_object* this_ptr;
	const as_value& this_value;
	as_environment* env;
	int nargs;
	int first_arg_bottom_index;
};
} // namespace swf

#endif
