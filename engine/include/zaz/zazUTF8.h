// Conversion of single code points between their numbers and UTF-8 bytes.
#ifndef ZAZ_UTF8_H
#define ZAZ_UTF8_H

#include "zazString.h"
#include "zazTypes.h"

namespace zaz
{
namespace core
{
//! The UTF-8 bytes of code point code, for every character up to 0x10FFFF. The code point 0, the
//! UTF-16 surrogate halves and numbers above 0x10FFFF give the empty string.
stringc toUTF8(u32 code);

//! The code point of the UTF-8 character that text starts with, chosen by its lead byte; the bytes
//! after that character are not read. 0 for a null or empty text, a byte that cannot start a
//! character, a missing or wrong continuation byte, an over-long form, a surrogate half or a number above 0x10FFFF.
u32 getUTF8charValue(const c8* text);
} // namespace core
} // namespace zaz

#endif
