// Calling a function value, and the host's calls of script functions by name.
#include "avm/call_method.h"

#include "avm/as_environment.h"
#include "avm/as_function.h"
#include "avm/fn_call.h"
#include "base/log.h"

namespace swf
{
// Calls function values, and lets the host call a script function by name with its arguments given
// as an array or as a format string. Both host routes save the stack size, push the arguments so
// that argument 0 ends on top, look the name up, pass through this function and then restore the
// saved size. A value that yields no function leaves result as it was constructed.
as_value call_method(const as_value& method, as_environment* env, const as_value& this_value, int nargs,
                     int first_arg_bottom_index)
{
	as_value result;
	const smart_ptr<as_function> func = method.to_function();
	if (func != nullptr)
		(*func)(fn_call(&result, this_value.to_object(), this_value, env, nargs, first_arg_bottom_index));
	return result;
}

namespace
{
//! Looks the name up from env's target and calls it with the arguments now on the top of the stack.
as_value call_by_name(as_environment* env, as_object* this_object, const char* name, int nargs)
{
	const as_value func = env->get_variable(name, with_stack());
	return call_method(func, env, as_value(this_object), nargs, env->get_top_index());
}
} // namespace

rt_string call_method(as_environment* env, as_object* this_object, const char* name, const as_value* args, int nargs)
{
	const int stack_size = env->stack_size();
	// Pushed last to first: three arguments go on as 2, 1, 0, which leaves argument 0 at the top
	// index that call_by_name passes on.
	for (int i = nargs - 1; i >= 0; --i)
		env->push(args[i]);
	const as_value result = call_by_name(env, this_object, name, nargs < 0 ? 0 : nargs);
	env->set_stack_size(stack_size);
	return result.to_tu_string();
}

const char* call_method_parsed(as_environment* env, as_object* this_object, const char* name, const char* format,
                               va_list args)
{
	// Static because the returned pointer refers to its text, which a local would take with it.
	static rt_string s_result;
	const int stack_size = env->stack_size();
	for (const char* p = format; *p != 0; ++p)
	{
		if (*p == ' ' || *p == '\t' || *p == ',')
			continue;
		if (*p != '%')
		{
			log_error("call_method_parsed('%s','%s') -- invalid char '%c'\n", name, format, *p);
			continue;
		}
		++p;
		if (*p == 'd')
			env->push(as_value(va_arg(args, int)));
		else if (*p == 'f')
			env->push(as_value(va_arg(args, double)));
		else if (*p == 's')
			env->push(as_value(va_arg(args, const char*)));
		else if (*p == 'l' && p[1] == 's')
		{
			env->push(as_value(va_arg(args, const wchar_t*)));
			++p;
		}
		else if (*p == 'l')
		{
			log_error("call_method_parsed('%s','%s') -- invalid fmt '%%l%c'\n", name, format, p[1]);
			if (p[1] != 0)
				++p;
		}
		else
		{
			log_error("call_method_parsed('%s','%s') -- invalid fmt '%%%c'\n", name, format, *p);
			// A lone % at the end has already moved p onto the terminator; leaving here keeps the
			// loop's ++p from stepping past it.
			if (*p == 0)
				break;
		}
	}
	// Measured on the stack because bad specifiers push nothing: "%d,%x,%s" gives 2.
	const int nargs = env->stack_size() - stack_size;
	// The values were pushed first to last: reverse them so that argument 0 is on top.
	for (int low = stack_size, high = env->stack_size() - 1; low < high; ++low, --high)
	{
		const as_value swap = env->m_stack[low];
		env->m_stack[low] = env->m_stack[high];
		env->m_stack[high] = swap;
	}
	const as_value result = call_by_name(env, this_object, name, nargs);
	env->set_stack_size(stack_size);
	s_result = result.to_tu_string();
	return s_result.c_str();
}
} // namespace swf
