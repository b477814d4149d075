// UTF-8 decoding and encoding of single characters, and the display pre-formatting of localized texts.
#ifndef SWF_BASE_UTF8_H
#define SWF_BASE_UTF8_H

#include <cstdint>

namespace swf
{
//! The code point that replaces every malformed sequence.
const uint32_t k_replacement_character = 0xFFFD;

//! Decodes the character at *cursor and moves the cursor past it. Returns 0 at the terminator (or when a
//! sequence is cut short by it) and leaves the cursor on that NUL; malformed input gives U+FFFD.
uint32_t decode_next_unicode_character(const char** cursor);

//! Writes the UTF-8 bytes of code_point at buffer[*index] and advances *index past them; no terminator.
//! Values of 2^31 and above write nothing.
void encode_unicode_character(char* buffer, int* index, uint32_t code_point);

//! Number of bytes encode_unicode_character writes for code_point (0 to 6).
int encoded_unicode_length(uint32_t code_point);

//! Copies a text for display: a space before '!', ':', ';' or '?' becomes a no-break space (C2 A0) and
//! a byte equal to key becomes 0x11. The destination holds the source plus one byte per such space.
void format_utf_text(const char* source, char* destination, int key);
} // namespace swf

#endif
