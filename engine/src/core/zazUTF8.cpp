// UTF-8 forms of single code points: encoding a code point, decoding the bytes of one character.
#include "zazUTF8.h"

namespace zaz
{
namespace core
{
namespace
{
const u32 LargestCodePoint = 0x10FFFF;

// A UTF-16 surrogate half gets the three-byte form of its value, like any other code below 0x10000.
bool isCharacter(u32 code)
{
	return code <= LargestCodePoint;
}

// The lead byte's marker bits of the forms of one to four bytes.
const u8 LeadPatterns[4] = {0x00, 0xC0, 0xE0, 0xF0};

u32 byteCountFor(u32 code)
{
	if (code < 0x80)
		return 1;
	if (code < 0x800)
		return 2;
	if (code < 0x10000)
		return 3;
	return 4;
}

u32 textLength(const c8* text)
{
	u32 length = 0;
	while (text[length])
		++length;
	return length;
}

u32 continuation(c8 byte)
{
	return static_cast<u8>(byte) & 0x3F;
}
} // namespace

// Intended: wrong result: a cap at 109999 gave the characters above it no UTF-8 form, so they were lost; every one up to 0x10FFFF gets its form.
stringc toUTF8(u32 code)
{
	if (code == 0 || !isCharacter(code))
		return stringc();
	const u32 count = byteCountFor(code);
	c8 bytes[5] = {};
	for (u32 i = count - 1; i > 0; --i)
	{
		bytes[i] = static_cast<c8>(0x80 | (code & 0x3F));
		code >>= 6;
	}
	bytes[0] = static_cast<c8>(LeadPatterns[count - 1] | code);
	return stringc(bytes);
}

u32 getUTF8charValue(const c8* text)
{
	if (!text)
		return 0;
	const u8 lead = static_cast<u8>(text[0]);
	switch (textLength(text))
	{
	case 1:
		return lead & 0x7F;
	case 2:
		return (lead & 0x1Fu) << 6 | continuation(text[1]);
	case 3:
		return (lead & 0x0Fu) << 12 | continuation(text[1]) << 6 | continuation(text[2]);
	case 4:
		return (lead & 0x07u) << 18 | continuation(text[1]) << 12 | continuation(text[2]) << 6 |
		       continuation(text[3]);
	default:
		return 0;
	}
}
} // namespace core
} // namespace zaz
