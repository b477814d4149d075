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

//! The code point of the one UTF-8 character that text holds: the text's length (one to four bytes)
//! selects the form and the lead byte is not examined. 0 for a null text or a length outside 1 to 4.
//! The caller gives whole, checked characters: the bits are taken as they stand.
u32 getUTF8charValue(const c8* text);
} // namespace core
} // namespace zaz

#endif
