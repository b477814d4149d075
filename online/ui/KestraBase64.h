// Base64 (RFC 4648 alphabet, '=' padding) of the online screens: message titles and bodies, avatars and the
// advertising picture travel in it.
#ifndef KESTRA_BASE64_H
#define KESTRA_BASE64_H

//! Encodes length bytes into a new[] text, NUL-terminated; outLength is its length. A null text gives a
//! null out and -1; an empty one a one-byte buffer and 0.
void base64_encode(const char* text, int length, char*& out, int& outLength);
//! Decodes length characters into new[] bytes followed by a NUL (a buffer already in out is released
//! first); outLength is the number of bytes. Characters outside the alphabet, a length that is not a
//! multiple of four, or '=' anywhere but the last two places make it fail: out null, outLength -1, false.
//! A null text fails the same way; an empty one gives a one-byte buffer and 0.
bool base64_decode(const char* text, int length, char*& out, int& outLength);

#endif
