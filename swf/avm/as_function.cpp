// The text form shared by all functions.
#include "avm/as_function.h"

#include <cstdio>

namespace swf
{
const char* as_function::to_string()
{
	static char s_text[50];
	std::snprintf(s_text, sizeof s_text, "<function 0x%p>", static_cast<void*>(this));
	return s_text;
}
} // namespace swf
