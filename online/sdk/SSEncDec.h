// The request encoding: bytes as 6-bit groups written in the service's 64-character alphabet.
#ifndef OVRIN_SSENCDEC_H
#define OVRIN_SSENCDEC_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

//! The encoder and decoder shared by both SDK copies; the edition only decides the trailing pad character.
class SSEncDec
{
public:
	//! The alphabet, indexed by a 6-bit value; URL- and form-safe, so the text needs no further escaping.
	static const char kAlphabet[65];

	//! Bits are read least significant first; ceil(8n/6) characters, plus one value-0 character when
	//! padWholeGroups is set and n is a non-zero multiple of 3.
	static std::string Encode(const void* bytes, size_t n, bool padWholeGroups);
	//! floor(6m/8) bytes; false when a character is not in the alphabet.
	static bool Decode(const char* text, size_t m, std::vector<uint8_t>& out);

	static char CharFromValue(int value);
	//! The value of a character, -1 when it is not in the alphabet.
	static int ValueFromChar(char c);
};

// The game copy's C interface. The returned texts and buffers are new[] and belong to the caller.
char SSEncDec_GetCharFromKeyByIndex(int index);
int SSEncDec_GetKeyFromChar(char c);
char* SSEncDec_String2Blob(const char* text);
char* SSEncDec_ByteArray2Blob(const unsigned char* bytes, int n);
//! Decoded bytes, NUL-terminated; null when the text holds a character outside the alphabet.
char* SSEncDec_Blob2String(const char* text);
//! The decoded byte count (out receives the new[] buffer), -1 when the text cannot be decoded.
int SSEncDec_Blob2ByteArray(unsigned char** out, const char* text);

//! A new[] NUL-terminated copy of the bytes.
char* OvrinNewText(const std::string& text);

#endif
