// UCS-2 and UTF-8 conversions of the SDK.
#include "OvrinTextConversion.h"

#include <cstring>

namespace
{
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

//! Writes one unit's one to three bytes at out (when out is not null); the number of bytes.
int putUnit(char* out, uint16_t unit)
{
	unsigned char bytes[3];
	int n;
	if (unit < 0x80)
	{
		bytes[0] = uint8_t(unit);
		n = 1;
	}
	else if (unit < 0x800)
	{
		bytes[0] = uint8_t(0xC0 | (unit >> 6));
		bytes[1] = uint8_t(0x80 | (unit & 0x3F));
		n = 2;
	}
	else
	{
		bytes[0] = uint8_t(0xE0 | (unit >> 12));
		bytes[1] = uint8_t(0x80 | ((unit >> 6) & 0x3F));
		bytes[2] = uint8_t(0x80 | (unit & 0x3F));
		n = 3;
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
		written += putUnit(out ? out + written : nullptr, unitAt(units, i));
	if (out)
		out[written] = '\0';
	return written;
}

//! Folds the continuation bytes of a sequence into value: false when the input ends inside the sequence.
bool takeContinuations(const unsigned char* bytes, int& i, int length, int count, uint32_t& value)
{
	// Intended: unsafe input: a sequence cut short by the end of the input read the bytes past it; it is dropped instead.
	if (count > length - i)
		return false;
	for (int k = 0; k < count; ++k)
		value = (value << 6) | (bytes[i++] & 0x3F);
	return true;
}

//! The number of leading one bits of a byte.
int leadingOnes(unsigned char byte)
{
	int n = 0;
	while (n < 8 && (byte & (0x80 >> n)))
		++n;
	return n;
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

int ConvertUTF8ToUnicode(uint16_t* out, const char* text, int length)
{
	const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
	int units = 0;
	for (int i = 0; i < length;)
	{
		const unsigned char lead = bytes[i++];
		uint32_t value;
		if ((lead & 0xE0) == 0xE0)
		{
			value = lead;
			if (!takeContinuations(bytes, i, length, 2, value))
				break;
		}
		else if ((lead & 0xC0) == 0xC0)
		{
			value = lead & 0x1F;
			if (!takeContinuations(bytes, i, length, 1, value))
				break;
		}
		else
			value = uint32_t(int32_t(int8_t(lead)));
		out[units++] = uint16_t(value);
	}
	out[units] = 0;
	return units;
}

int UTF8ToUnicode_Old(uint16_t* out, const char* text)
{
	const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
	const int length = int(std::strlen(text));
	const int kMaxContinuations = 5;
	int units = 0;
	for (int i = 0; i < length;)
	{
		const unsigned char lead = bytes[i++];
		const int ones = leadingOnes(lead);
		uint32_t value = lead;
		if (ones >= 2 && ones - 1 <= kMaxContinuations)
		{
			value = lead & (0x7F >> ones);
			if (!takeContinuations(bytes, i, length, ones - 1, value))
				break;
		}
		out[units++] = uint16_t(value);
	}
	return 2 * units;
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
