// ScriptFormatter: parses each conversion itself and hands snprintf one checked conversion with one value of the type it reads.
#include "script/ScriptFormatter.h"

#include <cstdio>
#include <cstring>

namespace
{
constexpr int MAX_SPEC = 32; // '%', flags, width, precision and the conversion

//! The output buffer, filled up to its capacity.
class Output
{
public:
	Output(char* out, int capacity) : m_out(out), m_capacity(capacity) {}
	void Append(const char* text, int length)
	{
		const int room = m_capacity - 1 - m_length;
		const int n = length < room ? length : room;
		if (n > 0)
		{
			std::memcpy(m_out + m_length, text, static_cast<size_t>(n));
			m_length += n;
		}
	}
	int Finish()
	{
		if (m_capacity > 0)
			m_out[m_length] = '\0';
		return m_length;
	}

private:
	char* m_out;
	int m_capacity;
	int m_length = 0;
};

bool isFlag(char c)
{
	return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0';
}

bool isDigit(char c)
{
	return c >= '0' && c <= '9';
}

//! Reads up to two digits (a width or precision of at most 99 is plenty for 127 characters).
const char* skipNumber(const char* p)
{
	for (int i = 0; i < 2 && isDigit(*p); ++i)
		++p;
	return p;
}

//! Length modifiers are dropped: the value is always passed as int, double or text.
const char* skipLengthModifiers(const char* p)
{
	while (*p && std::strchr("hlLqjzt", *p))
		++p;
	return p;
}

enum Kind
{
	KIND_NONE,
	KIND_INT,
	KIND_UNSIGNED,
	KIND_DOUBLE,
	KIND_TEXT
};

Kind kindOf(char conversion)
{
	if (conversion && std::strchr("dic", conversion))
		return KIND_INT;
	if (conversion && std::strchr("ouxX", conversion))
		return KIND_UNSIGNED;
	if (conversion && std::strchr("eEfFgGaA", conversion))
		return KIND_DOUBLE;
	if (conversion == 's')
		return KIND_TEXT;
	return KIND_NONE;
}

//! Prints one value through one checked conversion into `chunk`.
int formatOne(char* chunk, int size, const char* spec, Kind kind, const ScriptFormatter::Value& value)
{
	const int number = value.text ? 0 : value.number;
	switch (kind)
	{
	case KIND_INT:
		return std::snprintf(chunk, static_cast<size_t>(size), spec, number);
	case KIND_UNSIGNED:
		return std::snprintf(chunk, static_cast<size_t>(size), spec, static_cast<unsigned>(number));
	case KIND_DOUBLE:
		return std::snprintf(chunk, static_cast<size_t>(size), spec, static_cast<double>(number));
	case KIND_TEXT:
	{
		char digits[16];
		const char* text = value.text;
		if (!text)
		{
			std::snprintf(digits, sizeof(digits), "%d", value.number);
			text = digits;
		}
		return std::snprintf(chunk, static_cast<size_t>(size), spec, text);
	}
	default:
		return 0;
	}
}
} // namespace

int ScriptFormatter::Format(char* out, int capacity, const char* format, const Value* values, int count)
{
	Output output(out, capacity);
	int next = 0;
	for (const char* p = format ? format : ""; *p;)
	{
		if (*p != '%')
		{
			output.Append(p++, 1);
			continue;
		}
		if (p[1] == '%')
		{
			output.Append("%", 1);
			p += 2;
			continue;
		}
		// Flags, width and precision are kept in the rebuilt conversion; length modifiers are dropped.
		const char* start = p++;
		while (isFlag(*p))
			++p;
		p = skipNumber(p);
		if (*p == '.')
			p = skipNumber(p + 1);
		const char* modifiers = p;
		p = skipLengthModifiers(p);
		const Kind kind = kindOf(*p);
		const int specLength = static_cast<int>(modifiers - start);
		if (kind == KIND_NONE || specLength + 2 > MAX_SPEC)
		{
			// Not a conversion this formatter knows: copied as it stands.
			const char* end = *p ? p + 1 : p;
			output.Append(start, static_cast<int>(end - start));
			p = end;
			continue;
		}
		char spec[MAX_SPEC];
		std::memcpy(spec, start, static_cast<size_t>(specLength));
		spec[specLength] = *p++;
		spec[specLength + 1] = '\0';
		if (next >= count)
			continue;
		char chunk[256];
		const int written = formatOne(chunk, sizeof(chunk), spec, kind, values[next++]);
		if (written > 0)
			output.Append(chunk, written < static_cast<int>(sizeof(chunk)) ? written : static_cast<int>(sizeof(chunk)) - 1);
	}
	return output.Finish();
}
