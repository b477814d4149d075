// Conversions between UCS-2 unit strings and UTF-8 byte strings.
#ifndef OVRIN_TEXT_CONVERSION_H
#define OVRIN_TEXT_CONVERSION_H

#include <cstdint>

// Encoding, unit by unit: below 0x80 one byte, below 0x800 two, every other unit three (a surrogate too, on
// its own). out holds at least 3 bytes per unit plus the terminator.

//! Encodes count units and NUL-terminates; the bytes written without the terminator.
int ConvertUnicodeToUTF8(char* out, const uint16_t* units, int count);
//! The same for a zero-terminated unit string.
int ConvertUnicodeToUTF8_(char* out, const uint16_t* units);
//! The same for a zero-terminated unit string that may start at an odd address (units are read byte-wise);
//! with a null out it only counts and returns the bytes needed, terminator included.
int ConvertUnicodeToUTF8_Old(char* out, const void* units);

// Decoding, one unit per sequence: a lead byte with its top three bits set takes two continuation bytes, one
// with its top two bits set one, and any other byte is a unit of its own, taken as a signed byte. Values are
// cut to 16 bits. A sequence cut short by the end of the input is dropped and decoding ends there. out holds at
// least one unit per byte plus the terminator.

//! Decodes length bytes and NUL-terminates; the units written without the terminator.
int ConvertUTF8ToUnicode(uint16_t* out, const char* bytes, int length);
//! Decodes a zero-terminated byte string with sequences of up to six bytes (a lead announcing more than five
//! continuation bytes is a unit of its own), writing no terminator; twice the units written.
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
