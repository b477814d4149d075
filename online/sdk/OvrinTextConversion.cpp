// UCS-2 and UTF-8 conversions of the SDK.
#include "OvrinTextConversion.h"

#include <cstring>

namespace
{
const uint16_t kReplacement = 0xFFFD;

bool isHighSurrogate(uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

//! Reads unit i of a string that may lie at an odd address.
uint16_t unitAt(const void* units, int i)
{
	uint16_t unit;
	std::memcpy(&unit, static_cast<const char*>(units) + 2 * i, sizeof unit);
	return unit;
}

int unitCount(const void* units)
{
	int count = 0;
	while (unitAt(units, count) != 0)
		++count;
	return count;
}

//! Writes one character's bytes at out (when out is not null); the number of bytes.
int putCharacter(char* out, uint32_t c)
{
	unsigned char bytes[4];
	int n;
	if (c < 0x80)
	{
		bytes[0] = uint8_t(c);
		n = 1;
	}
	else if (c < 0x800)
	{
		bytes[0] = uint8_t(0xC0 | (c >> 6));
		bytes[1] = uint8_t(0x80 | (c & 0x3F));
		n = 2;
	}
	else if (c < 0x10000)
	{
		bytes[0] = uint8_t(0xE0 | (c >> 12));
		bytes[1] = uint8_t(0x80 | ((c >> 6) & 0x3F));
		bytes[2] = uint8_t(0x80 | (c & 0x3F));
		n = 3;
	}
	else
	{
		bytes[0] = uint8_t(0xF0 | (c >> 18));
		bytes[1] = uint8_t(0x80 | ((c >> 12) & 0x3F));
		bytes[2] = uint8_t(0x80 | ((c >> 6) & 0x3F));
		bytes[3] = uint8_t(0x80 | (c & 0x3F));
		n = 4;
	}
	if (out)
		std::memcpy(out, bytes, size_t(n));
	return n;
}

//! Encodes count units read from any address; out may be null to count. The bytes without the terminator.
int encode(char* out, const void* units, int count)
{
	int written = 0;
	for (int i = 0; i < count; ++i)
	{
		uint32_t c = unitAt(units, i);
		if (isHighSurrogate(c) && i + 1 < count && isLowSurrogate(unitAt(units, i + 1)))
		{
			c = 0x10000 + ((c - 0xD800) << 10) + (unitAt(units, i + 1) - 0xDC00);
			++i;
		}
		written += putCharacter(out ? out + written : nullptr, c);
	}
	if (out)
		out[written] = '\0';
	return written;
}

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

//! Decodes the character starting at bytes[i] (i < length) into c; the bytes it took (at least one).
int decodeCharacter(const unsigned char* bytes, int i, int length, uint32_t& c)
{
	unsigned char lead = bytes[i];
	int extra;
	uint32_t minimum;
	if (lead < 0x80)
	{
		c = lead;
		return 1;
	}
	if (lead >= 0xC2 && lead <= 0xDF)
	{
		extra = 1;
		minimum = 0x80;
		c = lead & 0x1F;
	}
	else if (lead >= 0xE0 && lead <= 0xEF)
	{
		extra = 2;
		minimum = 0x800;
		c = lead & 0x0F;
	}
	else if (lead >= 0xF0 && lead <= 0xF4)
	{
		extra = 3;
		minimum = 0x10000;
		c = lead & 0x07;
	}
	else
	{
		c = kReplacement;
		return 1;
	}
	int taken = 1;
	for (; taken <= extra; ++taken)
	{
		if (i + taken >= length || !isContinuation(bytes[i + taken]))
			break;
		uint32_t next = (c << 6) | (bytes[i + taken] & 0x3F);
		// The second byte already shows an overlong form or a value past U+10FFFF: stop before it.
		if (taken == 1 && extra >= 2 && (next << (6 * (extra - 1))) < minimum)
			break;
		if (taken == 1 && extra == 3 && (next << 12) > 0x10FFFF)
			break;
		c = next;
	}
	if (taken <= extra)
	{
		c = kReplacement;
		return taken;
	}
	return taken;
}

//! Decodes length bytes into units (no terminator); the units written.
int decode(uint16_t* out, const char* text, int length)
{
	const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
	int units = 0;
	for (int i = 0; i < length;)
	{
		uint32_t c;
		i += decodeCharacter(bytes, i, length, c);
		if (c >= 0x10000)
		{
			c -= 0x10000;
			out[units++] = uint16_t(0xD800 + (c >> 10));
			out[units++] = uint16_t(0xDC00 + (c & 0x3FF));
		}
		else
			out[units++] = uint16_t(c);
	}
	return units;
}
} // namespace

int ConvertUnicodeToUTF8(char* out, const uint16_t* units, int count)
{
	return encode(out, units, count > 0 ? count : 0);
}

int ConvertUnicodeToUTF8_(char* out, const uint16_t* units)
{
	return encode(out, units, unitCount(units));
}

int ConvertUnicodeToUTF8_Old(char* out, const void* units)
{
	int written = encode(out, units, unitCount(units));
	return out ? written : written + 1;
}

int ConvertUTF8ToUnicode(uint16_t* out, const char* bytes, int length)
{
	int units = decode(out, bytes, length > 0 ? length : 0);
	out[units] = 0;
	return units;
}

int UTF8ToUnicode_Old(uint16_t* out, const char* bytes)
{
	return 2 * decode(out, bytes, int(std::strlen(bytes)));
}

int TranslateUtf82Unicode(uint16_t*& out, const char* bytes, int length, int allocate)
{
	if (length < 0)
		length = 0;
	if (allocate)
		out = new uint16_t[size_t(length) + 1]();
	return ConvertUTF8ToUnicode(out, bytes, length);
}

int TranslateUnicode2Utf8(char*& out, const uint16_t* units, int count, int allocate)
{
	if (count < 0)
		count = 0;
	if (allocate)
		out = new char[3 * size_t(count) + 1]();
	return ConvertUnicodeToUTF8(out, units, count);
}

int kestra::ConvertUnicodeToUTF8(char* out, const void* units)
{
	return ConvertUnicodeToUTF8_Old(out, units);
}
