// Whole-text number parsing.
#include "builtins/string_to_number.h"

#include <cstdlib>

namespace swf
{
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
} // namespace swf
