// Whole-text number parsing.
#include "builtins/string_to_number.h"

#include <cstdint>
#include <cstdlib>

namespace swf
{
// Lets the C library parse, then accepts the text only if the end pointer moved and reached the
// terminator: "12px" fails, " 12" passes.
bool string_to_number(double* out, const char* text)
{
	if (text == nullptr || *text == 0)
		return false;
	char* end = nullptr;
	const double value = std::strtod(text, &end);
	if (end == text || *end != 0)
		return false;
	*out = value;
	return true;
}

bool string_to_integer(int* out, const char* text)
{
	if (text == nullptr || *text == 0)
		return false;
	char* end = nullptr;
	// Text beyond 64 bits already saturates here, so the clamp below still picks the right limit.
	const long long value = std::strtoll(text, &end, 10);
	if (end == text || *end != 0)
		return false;
	*out = value > INT32_MAX ? INT32_MAX : (value < INT32_MIN ? INT32_MIN : int(value));
	return true;
}
} // namespace swf
