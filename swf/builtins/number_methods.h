// The Number and Boolean methods of number and boolean values, the global conversions "Number" and
// "Boolean", and the global number functions "parseInt", "parseFloat" and "isNaN".
#ifndef SWF_BUILTINS_NUMBER_METHODS_H
#define SWF_BUILTINS_NUMBER_METHODS_H

#include "base/rt_string.h"
#include "builtins/builtin_table.h"

namespace swf
{
struct fn_call;

builtin_table number_methods();
builtin_table boolean_methods();

//! The integer part of the number in the radix (2 to 36), digits 0-9 then A-Z; a negative number is its
//! magnitude's digits after a minus sign. The empty text for a radix outside 2..36.
rt_string number_to_radix_text(double number, int radix);

void as_global_number_ctor(const fn_call& fn);
void as_global_boolean_ctor(const fn_call& fn);
void as_global_parse_int(const fn_call& fn);
void as_global_parse_float(const fn_call& fn);
void as_global_isnan(const fn_call& fn);

void as_number_to_string(const fn_call& fn);
void as_number_valueof(const fn_call& fn);
void as_boolean_to_string(const fn_call& fn);
void as_boolean_valueof(const fn_call& fn);
} // namespace swf

#endif
