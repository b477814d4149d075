// Calling a function value.
#include "avm/call_method.h"

#include "avm/as_function.h"
#include "avm/fn_call.h"

namespace swf
{
as_value call_method(const as_value& method, as_environment* env, const as_value& this_value, int nargs,
                     int first_arg_bottom_index)
{
	as_value result;
	const smart_ptr<as_function> func = method.to_function();
	if (func != nullptr)
		(*func)(fn_call(&result, this_value.to_object(), this_value, env, nargs, first_arg_bottom_index));
	return result;
}
} // namespace swf
