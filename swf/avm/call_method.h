// The one way native code calls a script or native function value.
#ifndef SWF_AVM_CALL_METHOD_H
#define SWF_AVM_CALL_METHOD_H

#include "avm/as_value.h"

namespace swf
{
class as_environment;

//! Calls method when it is a function, with the arguments already on env's stack (argument n at
//! first_arg_bottom_index - n); a value that is not a function gives undefined. The arguments stay.
as_value call_method(const as_value& method, as_environment* env, const as_value& this_value, int nargs,
                     int first_arg_bottom_index);
} // namespace swf

#endif
