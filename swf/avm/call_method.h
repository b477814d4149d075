// The one way native code calls a script or native function value.
#ifndef SWF_AVM_CALL_METHOD_H
#define SWF_AVM_CALL_METHOD_H

#include "avm/as_value.h"
#include "base/rt_string.h"

#include <cstdarg>

namespace swf
{
class as_environment;
class as_object;

//! Calls method when it is a function, with the arguments already on env's stack (argument n at
//! first_arg_bottom_index - n); a value that is not a function gives undefined. The arguments stay.
as_value call_method(const as_value& method, as_environment* env, const as_value& this_value, int nargs,
                     int first_arg_bottom_index);

//! Calls the function named name (a plain name or a path, looked up from env's target) with this_object
//! and the arguments (argument 0 first); the result as text, "undefined" when nothing was found or returned.
rt_string call_method(as_environment* env, as_object* this_object, const char* name, const as_value* args, int nargs);

//! As above with the arguments described by format: "%d" int, "%f" double, "%s" C string, "%ls" wide
//! string; blanks, tabs and commas separate. The text stays valid until the next call.
const char* call_method_parsed(as_environment* env, as_object* this_object, const char* name, const char* format,
                               va_list args);
} // namespace swf

#endif
