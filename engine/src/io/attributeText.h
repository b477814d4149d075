// Text conversions shared by the attribute kinds: decimal integers and bounded copies into caller buffers.
#ifndef ZAZ_IO_ATTRIBUTE_TEXT_H
#define ZAZ_IO_ATTRIBUTE_TEXT_H

#include "zazTypes.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace zaz
{
namespace io
{
//! strtol in base 10 (leading blanks and one sign accepted, stops at the first non-digit, no digits
//! give 0), kept to the 32-bit range so that a 64-bit long gives what a 32-bit one would.
inline s32 decimalTextToInt(const c8* text)
{
	if (!text)
		return 0;
	const long value = std::strtol(text, nullptr, 10);
	if (value > INT_MAX)
		return INT_MAX;
	if (value < INT_MIN)
		return INT_MIN;
	return static_cast<s32>(value);
}

//! Copies text with its terminator into target, cut to targetSize characters terminator included;
//! a target size of 0 writes nothing.
// Intended: unsafe input: a long text (one read from a file) was copied past the caller's buffer; the copy is bounded by its size.
template <class T>
void copyBounded(const T* text, T* target, u32 targetSize)
{
	if (!target || targetSize == 0)
		return;
	u32 i = 0;
	for (; text && text[i] && i + 1 < targetSize; ++i)
		target[i] = text[i];
	target[i] = 0;
}
} // namespace io
} // namespace zaz

#endif
