// Base64 both ways, with the decoder refusing anything that is not well-formed Base64.
#include "KestraBase64.h"

#include <cstddef>

namespace
{
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

//! The 6-bit value of an alphabet character, -1 for anything else.
int sextet(unsigned char c)
{
	if (c >= 'A' && c <= 'Z')
		return c - 'A';
	if (c >= 'a' && c <= 'z')
		return c - 'a' + 26;
	if (c >= '0' && c <= '9')
		return c - '0' + 52;
	if (c == '+')
		return 62;
	if (c == '/')
		return 63;
	return -1;
}

void fail(char*& out, int& outLength)
{
	out = nullptr;
	outLength = -1;
}
} // namespace

void base64_encode(const char* text, int length, char*& out, int& outLength)
{
	if (!text || length < 0)
		return fail(out, outLength);
	const long groups = (long(length) + 2) / 3;
	out = new char[size_t(groups) * 4 + 1];
	const unsigned char* in = reinterpret_cast<const unsigned char*>(text);
	int o = 0;
	for (int i = 0; i < length; i += 3)
	{
		const int left = length - i;
		const unsigned bits = unsigned(in[i]) << 16 | (left > 1 ? unsigned(in[i + 1]) << 8 : 0u) |
		                      (left > 2 ? unsigned(in[i + 2]) : 0u);
		out[o++] = kAlphabet[bits >> 18 & 63];
		out[o++] = kAlphabet[bits >> 12 & 63];
		out[o++] = left > 1 ? kAlphabet[bits >> 6 & 63] : '=';
		out[o++] = left > 2 ? kAlphabet[bits & 63] : '=';
	}
	out[o] = '\0';
	outLength = o;
}

bool base64_decode(const char* text, int length, char*& out, int& outLength)
{
	delete[] out;
	// Intended: unsafe input: text from the service or another player that is not Base64 (a length not a multiple of 4, a character outside the alphabet) was decoded into bytes it does not hold; it is refused.
	if (!text || length < 0 || length % 4 != 0)
	{
		fail(out, outLength);
		return false;
	}
	int padding = 0;
	while (padding < 2 && padding < length && text[length - 1 - padding] == '=')
		++padding;
	const int bytes = length / 4 * 3 - padding;
	char* decoded = new char[size_t(bytes) + 1];
	int o = 0;
	for (int i = 0; i < length; i += 4)
	{
		unsigned bits = 0;
		for (int k = 0; k < 4; ++k)
		{
			const bool padPlace = i + k >= length - padding;
			const int value = padPlace ? 0 : sextet(static_cast<unsigned char>(text[i + k]));
			if (value < 0)
			{
				delete[] decoded;
				fail(out, outLength);
				return false;
			}
			bits = bits << 6 | unsigned(value);
		}
		for (int k = 0; k < 3 && o < bytes; ++k)
			decoded[o++] = char(bits >> (16 - 8 * k) & 0xFF);
	}
	decoded[bytes] = '\0';
	out = decoded;
	outLength = bytes;
	return true;
}
