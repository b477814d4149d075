// toUTF8 and getUTF8charValue against python3's UTF-8 codec over every code point, and the forms a text's length selects.
#include "zazUTF8.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using zaz::c8;
using zaz::u32;
using zaz::core::getUTF8charValue;
using zaz::core::stringc;
using zaz::core::toUTF8;

namespace
{
const u32 LastCodePoint = 0x10FFFF;

// python3 encodes every code point from 1 on (a lone surrogate half through 'surrogatepass', the three-byte
// form of its value) and ends each with a zero byte, which no UTF-8 form of a non-zero code point contains.
std::vector<std::string> pythonEncodings()
{
	const char* script =
		"import sys\n"
		"out = bytearray()\n"
		"for c in range(1, 0x110000):\n"
		"    out += chr(c).encode('utf-8', 'surrogatepass') + b'\\0'\n"
		"sys.stdout.buffer.write(out)\n";
	const std::string command = "python3 -c \"" + std::string(script) + "\"";
	std::vector<std::string> encodings;
	FILE* pipe = popen(command.c_str(), "r");
	if (!pipe)
		return encodings;
	std::string current;
	int byte;
	while ((byte = fgetc(pipe)) != EOF)
	{
		if (byte == 0)
		{
			encodings.push_back(current);
			current.clear();
		}
		else
			current.push_back(static_cast<char>(byte));
	}
	pclose(pipe);
	return encodings;
}

std::string bytesOf(const stringc& s)
{
	return std::string(s.c_str(), s.size());
}
} // namespace

TEST(UTF8, EveryCodePointAgreesWithPython)
{
	const std::vector<std::string> expected = pythonEncodings();
	ASSERT_EQ(expected.size(), LastCodePoint) << "python3 gave no table";
	for (u32 code = 1; code <= LastCodePoint; ++code)
	{
		const std::string& bytes = expected[code - 1];
		ASSERT_EQ(bytesOf(toUTF8(code)), bytes) << "encoding of " << code;
		ASSERT_EQ(getUTF8charValue(bytes.c_str()), code) << "decoding of " << code;
	}
}

TEST(UTF8, KnownFormsAndEdges)
{
	EXPECT_EQ(bytesOf(toUTF8(0xE9)), "\xC3\xA9");
	EXPECT_EQ(bytesOf(toUTF8(0x20AC)), "\xE2\x82\xAC");
	EXPECT_EQ(bytesOf(toUTF8(0x10000)), "\xF0\x90\x80\x80");
	EXPECT_EQ(bytesOf(toUTF8(0x1F600)), "\xF0\x9F\x98\x80");
	EXPECT_EQ(toUTF8(0).size(), 0u);
	EXPECT_EQ(bytesOf(toUTF8(0xD800)), "\xED\xA0\x80");
	EXPECT_EQ(bytesOf(toUTF8(0xDFFF)), "\xED\xBF\xBF");
	EXPECT_EQ(toUTF8(0x110000).size(), 0u);
	EXPECT_EQ(toUTF8(0xFFFFFFFF).size(), 0u);
}

TEST(UTF8, TheTextsLengthSelectsTheForm)
{
	struct Case
	{
		const c8* text;
		u32 code;
	} const cases[] = {
		{"A", 0x41u},
		{"\xC3\xA9", 0xE9u},
		{"\xE2\x82\xAC", 0x20ACu},
		{"\xF0\x9F\x98\x80", 0x1F600u},
		{"AB", 0x42u},                 // (0x41 & 0x1F) << 6 | (0x42 & 0x3F): the lead byte is not examined
		{"\xC3", 0x43u},               // one byte keeps its low 7 bits
		{"\xC3\xA9xyz", 0u},           // five bytes are no character
		{"", 0u},
		{nullptr, 0u},
	};
	for (const Case& c : cases)
		EXPECT_EQ(getUTF8charValue(c.text), c.code) << (c.text ? c.text : "(null)");
}
