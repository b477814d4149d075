// Conversions between UCS-2 unit strings (UTF-16 surrogate pairs included) and UTF-8 byte strings.
#ifndef OVRIN_TEXT_CONVERSION_H
#define OVRIN_TEXT_CONVERSION_H

#include <cstdint>

// Encoding. A unit below 0x80 takes one byte, below 0x800 two, other units three; a high surrogate followed by
// a low one is one character of four bytes. A lone surrogate is kept as its own three bytes, so that no unit is
// lost. out holds at least 3 bytes per unit plus the terminator.

//! Encodes count units and NUL-terminates; the bytes written without the terminator.
int ConvertUnicodeToUTF8(char* out, const uint16_t* units, int count);
//! The same for a zero-terminated unit string.
int ConvertUnicodeToUTF8_(char* out, const uint16_t* units);
//! The same for a zero-terminated unit string that may start at an odd address (units are read byte-wise);
//! with a null out it only counts and returns the bytes needed, terminator included.
int ConvertUnicodeToUTF8_Old(char* out, const void* units);

// Decoding. Sequences of one to three bytes give one unit, four-byte sequences a surrogate pair. A byte that
// cannot start a sequence, a sequence cut short or overlong, and a value past U+10FFFF give one U+FFFD each; a
// cut-short sequence never reads past the given length. out holds at least one unit per byte plus the
// terminator.

//! Decodes length bytes and NUL-terminates; the units written without the terminator.
int ConvertUTF8ToUnicode(uint16_t* out, const char* bytes, int length);
//! Decodes a zero-terminated byte string without writing a terminator; twice the units written.
int UTF8ToUnicode_Old(uint16_t* out, const char* bytes);
//! With allocate non-zero, out becomes a zero-filled new[] buffer of length + 1 units; then as ConvertUTF8ToUnicode.
int TranslateUtf82Unicode(uint16_t*& out, const char* bytes, int length, int allocate);
//! With allocate non-zero, out becomes a zero-filled new[] buffer of 3 x count + 1 bytes; then as
//! ConvertUnicodeToUTF8.
int TranslateUnicode2Utf8(char*& out, const uint16_t* units, int count, int allocate);

namespace kestra
{
//! The online UI's form: a zero-terminated unit string at any address; with a null out only the count,
//! terminator included.
int ConvertUnicodeToUTF8(char* out, const void* units);
} // namespace kestra

#endif
