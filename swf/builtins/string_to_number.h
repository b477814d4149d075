// Parsing of script text as a number, shared by the value model and the Number builtins.
#ifndef SWF_BUILTINS_STRING_TO_NUMBER_H
#define SWF_BUILTINS_STRING_TO_NUMBER_H

namespace swf
{
//! The C library's strtod over the whole text: true only when at least one character was parsed and
//! nothing is left over; an empty text gives false and leaves out alone.
bool string_to_number(double* out, const char* text);
//! The same rule with strtol in base 10; the value saturates at the limits of a signed 32-bit integer.
bool string_to_integer(int* out, const char* text);
} // namespace swf

#endif
