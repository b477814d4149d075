// The text form shared by all functions.
#include "avm/as_function.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>

namespace swf
{
const char* as_function::to_string()
{
	static char s_text[50];
	// %p already writes "0x" here; the address is printed as a plain hexadecimal number after the prefix.
	std::snprintf(s_text, sizeof s_text, "<function 0x%" PRIxPTR ">", reinterpret_cast<uintptr_t>(this));
	return s_text;
}
} // namespace swf
