// The String methods of string values (the standard method table of strings) and the global "String".
#ifndef SWF_BUILTINS_STRING_METHODS_H
#define SWF_BUILTINS_STRING_METHODS_H

#include "builtins/builtin_table.h"

namespace swf
{
struct fn_call;

//! The rows of the String method table: "length" (bytes) and the methods.
builtin_table string_methods();

//! "String": exactly one argument gives its text, any other count the empty string.
void as_global_string_ctor(const fn_call& fn);

void string_length(const fn_call& fn);
void string_to_string(const fn_call& fn);
void string_from_char_code(const fn_call& fn);
void string_char_code_at(const fn_call& fn);
void string_concat(const fn_call& fn);
void string_index_of(const fn_call& fn);
void string_last_index_of(const fn_call& fn);
void string_slice(const fn_call& fn);
void string_split(const fn_call& fn);
void string_substring(const fn_call& fn);
void string_substr(const fn_call& fn);
void string_to_lowercase(const fn_call& fn);
void string_to_uppercase(const fn_call& fn);
void string_char_at(const fn_call& fn);
} // namespace swf

#endif
