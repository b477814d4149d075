// 6-bit request encoding and decoding.
#include "SSEncDec.h"

#include <cstring>

// Turns bytes into text and back by passing them through a small bit buffer, six bits per
// character, lowest bits first. This table drives both directions: Encode indexes it and
// ValueFromChar searches its inverse, so changing the order of its characters changes both
// together. The C functions at the end wrap the class and return new[] copies.
const char SSEncDec::kAlphabet[65] = "S64xUalb20WpEmLd13YjfPvh_tJizVDC9oeukwRB8IyX5H7NcTKFOGrZnM-QAgqs";

std::string SSEncDec::Encode(const void* bytes, size_t n, bool padWholeGroups)
{
	const uint8_t* in = static_cast<const uint8_t*>(bytes);
	std::string out;
	out.reserve((8 * n + 5) / 6 + 1);
	uint32_t bits = 0;
	int held = 0;
	for (size_t i = 0; i < n; ++i)
	{
		// The single byte 65 gives 65 & 63 = 1, then the remaining 1, so it encodes as "66".
		bits |= uint32_t(in[i]) << held;
		held += 8;
		while (held >= 6)
		{
			out += kAlphabet[bits & 63];
			bits >>= 6;
			held -= 6;
		}
	}
	if (held > 0)
		out += kAlphabet[bits & 63];
	// Three bytes fill exactly four characters, so the pad makes a fifth. Decode computes 30 / 8 =
	// 3 bytes from five characters, and the pad's six bits never complete another byte.
	if (padWholeGroups && n > 0 && n % 3 == 0)
		out += kAlphabet[0];
	return out;
}

bool SSEncDec::Decode(const char* text, size_t m, std::vector<uint8_t>& out)
{
	const size_t length = 6 * m / 8;
	out.assign(length, 0);
	uint32_t bits = 0;
	int held = 0;
	size_t j = 0;
	for (size_t i = 0; i < m; ++i)
	{
		int value = ValueFromChar(text[i]);
		// On failure out keeps its full size, with the bytes decoded so far followed by zeros.
		if (value < 0)
			return false;
		bits |= uint32_t(value) << held;
		held += 6;
		if (held >= 8)
		{
			if (j < length)
				out[j++] = uint8_t(bits & 0xFF);
			bits >>= 8;
			held -= 8;
		}
	}
	return true;
}

char SSEncDec::CharFromValue(int value)
{
	// The mask keeps the index in range: 64 wraps to 0 and -1 to 63.
	return kAlphabet[value & 63];
}

int SSEncDec::ValueFromChar(char c)
{
	static const struct Reverse
	{
		int8_t value[256];
		Reverse()
		{
			std::memset(value, -1, sizeof value);
			for (int i = 0; i < 64; ++i)
				value[uint8_t(kAlphabet[i])] = int8_t(i);
		}
	} reverse;
	// The cast keeps the index within 0 to 255 where char is signed.
	return reverse.value[uint8_t(c)];
}

char* OvrinNewText(const std::string& text)
{
	char* copy = new char[text.size() + 1];
	std::memcpy(copy, text.data(), text.size());
	copy[text.size()] = 0;
	return copy;
}

char SSEncDec_GetCharFromKeyByIndex(int index)
{
	return SSEncDec::CharFromValue(index);
}

int SSEncDec_GetKeyFromChar(char c)
{
	return SSEncDec::ValueFromChar(c);
}

char* SSEncDec_String2Blob(const char* text)
{
	return OvrinNewText(SSEncDec::Encode(text, text ? std::strlen(text) : 0, true));
}

char* SSEncDec_ByteArray2Blob(const unsigned char* bytes, int n)
{
	return OvrinNewText(SSEncDec::Encode(bytes, bytes && n > 0 ? size_t(n) : 0, true));
}

char* SSEncDec_Blob2String(const char* text)
{
	std::vector<uint8_t> bytes;
	if (!text || !SSEncDec::Decode(text, std::strlen(text), bytes))
		return nullptr;
	// Decoded zero bytes are copied too, but a caller reading this as a C string stops at the
	// first; SSEncDec_Blob2ByteArray also returns the length.
	return OvrinNewText(std::string(bytes.begin(), bytes.end()));
}

int SSEncDec_Blob2ByteArray(unsigned char** out, const char* text)
{
	std::vector<uint8_t> bytes;
	if (!out || !text || !SSEncDec::Decode(text, std::strlen(text), bytes))
		return -1;
	*out = new unsigned char[bytes.size() + 1];
	std::memcpy(*out, bytes.data(), bytes.size());
	(*out)[bytes.size()] = 0;
	// The count leaves out the added zero byte. Empty text returns 0 and still allocates a buffer
	// the caller must free.
	return int(bytes.size());
}
