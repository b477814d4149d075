// UTF-8 forms of single code points: encoding for every code point, decoding by the lead byte.
#include "zazUTF8.h"

namespace zaz
{
namespace core
{
namespace
{
const u32 LargestCodePoint = 0x10FFFF;

// UTF-16 surrogate halves are no characters of their own and have no UTF-8 form.
bool isCharacter(u32 code)
{
	return code <= LargestCodePoint && (code < 0xD800 || code > 0xDFFF);
}

// One row per form of a UTF-8 character, by the number of bytes.
struct SUTF8Form
{
	u8 leadMask;    // bits of the lead byte that select the form
	u8 leadPattern; // their value for this form
	u32 smallest;   // smallest code point this form may carry; below it the form is over-long
};

const SUTF8Form Forms[4] = {
	{0x80, 0x00, 0x0},
	{0xE0, 0xC0, 0x80},
	{0xF0, 0xE0, 0x800},
	{0xF8, 0xF0, 0x10000},
};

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

bool isContinuation(u8 byte)
{
	return (byte & 0xC0) == 0x80;
}
} // namespace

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
	bytes[0] = static_cast<c8>(Forms[count - 1].leadPattern | code);
	return stringc(bytes);
}

u32 getUTF8charValue(const c8* text)
{
	if (!text)
		return 0;
	const u8 lead = static_cast<u8>(text[0]);
	for (u32 count = 1; count <= 4; ++count)
	{
		const SUTF8Form& form = Forms[count - 1];
		if ((lead & form.leadMask) != form.leadPattern)
			continue;
		u32 code = lead & static_cast<u8>(~form.leadMask);
		// A missing byte is the terminator, which is no continuation byte: nothing past it is read.
		for (u32 i = 1; i < count; ++i)
		{
			const u8 byte = static_cast<u8>(text[i]);
			if (!isContinuation(byte))
				return 0;
			code = (code << 6) | (byte & 0x3F);
		}
		if (code < form.smallest || !isCharacter(code))
			return 0;
		return code;
	}
	return 0;
}
} // namespace core
} // namespace zaz
