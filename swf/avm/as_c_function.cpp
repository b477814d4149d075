// Native function objects.
#include "avm/as_c_function.h"

namespace swf
{
as_c_function::as_c_function(player* owner, as_c_function_ptr func) : as_function(owner), m_func(func)
{
	builtin_member("prototype", as_value(new as_object(owner)));
}

void as_c_function::operator()(const fn_call& fn)
{
	// With no native function the call does nothing, and the caller's result keeps its earlier
	// value.
	if (m_func != nullptr)
		m_func(fn);
}
} // namespace swf
