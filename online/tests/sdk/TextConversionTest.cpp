// UCS-2 and UTF-8 conversions checked against python3's codecs.
#include "OvrinTextConversion.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Encoding: units as UTF-16 with surrogatepass (pairs combine, lone surrogates stay), then UTF-8 with
// surrogatepass. Decoding: the bytes as UTF-8 with the case's error handler, then UTF-16 units.
const char* const kOracle = R"(
import struct, sys
for arg in sys.argv[1:]:
    kind, handler, data = arg.split(":")
    if kind == "e":
        units = [int(u, 16) for u in data.split(",") if u]
        text = struct.pack("<%dH" % len(units), *units).decode("utf-16-le", "surrogatepass")
        print(text.encode("utf-8", "surrogatepass").hex())
    else:
        text = bytes.fromhex(data).decode("utf-8", handler)
        raw = text.encode("utf-16-le", "surrogatepass")
        print(",".join("%x" % u for u in struct.unpack("<%dH" % (len(raw) // 2), raw)))
)";

std::vector<std::string> runOracle(const std::vector<std::string>& arguments)
{
	std::string command = "python3 -c '" + std::string(kOracle) + "'";
	for (const std::string& a : arguments)
		command += " " + a;
	std::vector<std::string> lines;
	FILE* pipe = popen(command.c_str(), "r");
	if (!pipe)
		return lines;
	char line[4096];
	while (std::fgets(line, sizeof line, pipe))
	{
		std::string text(line);
		while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
			text.pop_back();
		lines.push_back(text);
	}
	pclose(pipe);
	return lines;
}

std::vector<uint16_t> unitsOf(const std::string& list)
{
	std::vector<uint16_t> units;
	std::stringstream in(list);
	std::string item;
	while (std::getline(in, item, ','))
		if (!item.empty())
			units.push_back(uint16_t(std::stoul(item, nullptr, 16)));
	return units;
}

std::string hexOf(const std::string& bytes)
{
	std::string out;
	char two[3];
	for (unsigned char b : bytes)
	{
		std::snprintf(two, sizeof two, "%02x", b);
		out += two;
	}
	return out;
}

std::string bytesOf(const std::string& hex)
{
	std::string out;
	for (size_t i = 0; i + 1 < hex.size(); i += 2)
		out += char(std::stoul(hex.substr(i, 2), nullptr, 16));
	return out;
}

std::string listOf(const uint16_t* units, int count)
{
	std::string out;
	char text[8];
	for (int i = 0; i < count; ++i)
	{
		std::snprintf(text, sizeof text, "%s%x", i ? "," : "", units[i]);
		out += text;
	}
	return out;
}
} // namespace

TEST(TextConversion, EncodingMatchesPythonIncludingSurrogates)
{
	const std::vector<std::string> cases = {
		"41,7a",          // one byte each
		"e9,7ff",         // two bytes
		"800,4e2d,ffff",  // three bytes
		"d83d,de00,41",   // a pair is one four-byte character
		"d800,41",        // a lone high surrogate keeps its three bytes
		"dc00,d800",      // a low before a high is two lone surrogates
		"41,dbff",        // a high surrogate at the end
		"",
	};
	std::vector<std::string> arguments;
	for (const std::string& c : cases)
		arguments.push_back("e:-:" + c);
	std::vector<std::string> expected = runOracle(arguments);
	ASSERT_EQ(expected.size(), cases.size());
	for (size_t i = 0; i < cases.size(); ++i)
	{
		std::vector<uint16_t> units = unitsOf(cases[i]);
		std::vector<char> out(3 * units.size() + 1, 'x');
		int written = ConvertUnicodeToUTF8(out.data(), units.data(), int(units.size()));
		EXPECT_EQ(hexOf(std::string(out.data(), size_t(written))), expected[i]) << cases[i];
		EXPECT_EQ(out[size_t(written)], '\0') << cases[i];

		// The zero-terminated forms, the online UI's one read from an odd address.
		std::vector<uint16_t> terminated = units;
		terminated.push_back(0);
		std::vector<char> second(out.size(), 'x');
		EXPECT_EQ(ConvertUnicodeToUTF8_(second.data(), terminated.data()), written);
		std::vector<char> odd(2 * terminated.size() + 1);
		std::memcpy(odd.data() + 1, terminated.data(), 2 * terminated.size());
		EXPECT_EQ(kestra::ConvertUnicodeToUTF8(nullptr, odd.data() + 1), written + 1) << cases[i];
		EXPECT_EQ(ConvertUnicodeToUTF8_Old(second.data(), odd.data() + 1), written);
		EXPECT_EQ(hexOf(std::string(second.data(), size_t(written))), expected[i]) << cases[i];
	}
}

TEST(TextConversion, DecodingMatchesPythonOnGoodAndBadInput)
{
	struct Case
	{
		const char* handler;
		const char* hex;
	};
	const Case cases[] = {
		{"strict", "41c3a9e4b8ad"},     // one, two and three bytes
		{"strict", "f09f988041"},       // four bytes become a surrogate pair
		{"surrogatepass", "eda080"},    // an encoded lone surrogate comes back as itself
		{"replace", "80"},              // a stray continuation byte
		{"replace", "ff41"},            // a byte that starts nothing
		{"replace", "c0af"},            // an overlong two-byte form
		{"replace", "e08080"},          // an overlong three-byte form
		{"replace", "f4908080"},        // past U+10FFFF
		{"replace", "e4b841"},          // cut short before another character
		{"replace", "41e4b8"},          // cut short by the end of the input
		{"replace", "f09f98"},          // a four-byte sequence cut short by the end
	};
	std::vector<std::string> arguments;
	for (const Case& c : cases)
		arguments.push_back(std::string("d:") + c.handler + ":" + c.hex);
	std::vector<std::string> expected = runOracle(arguments);
	ASSERT_EQ(expected.size(), std::size(cases));
	for (size_t i = 0; i < std::size(cases); ++i)
	{
		std::string bytes = bytesOf(cases[i].hex);
		// The input is copied to a buffer of its exact size, so that a read past its end shows under ASan.
		std::unique_ptr<char[]> exact(new char[bytes.size()]);
		std::memcpy(exact.get(), bytes.data(), bytes.size());
		std::vector<uint16_t> out(bytes.size() + 1, 0x7777);
		int units = ConvertUTF8ToUnicode(out.data(), exact.get(), int(bytes.size()));
		EXPECT_EQ(listOf(out.data(), units), expected[i]) << cases[i].hex;
		EXPECT_EQ(out[size_t(units)], 0) << cases[i].hex;

		uint16_t* allocated = nullptr;
		EXPECT_EQ(TranslateUtf82Unicode(allocated, exact.get(), int(bytes.size()), 1), units);
		std::unique_ptr<uint16_t[]> owned(allocated);
		EXPECT_EQ(listOf(allocated, units), expected[i]) << cases[i].hex;

		std::vector<uint16_t> old(bytes.size() + 1, 0x7777);
		EXPECT_EQ(UTF8ToUnicode_Old(old.data(), (bytes + '\0').c_str()), 2 * units) << cases[i].hex;
		EXPECT_EQ(old[size_t(units)], 0x7777) << "writes no terminator";
	}
}

TEST(TextConversion, AllocatingEncoderSizesForThreeBytesAUnit)
{
	const uint16_t units[] = {0x4e2d, 0x6587, 0x41};
	char* out = nullptr;
	int written = TranslateUnicode2Utf8(out, units, 3, 1);
	std::unique_ptr<char[]> owned(out);
	EXPECT_EQ(std::string(out, size_t(written)), "\xe4\xb8\xad\xe6\x96\x87" "A");
	EXPECT_EQ(out[written], '\0');
}
