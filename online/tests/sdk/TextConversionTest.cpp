// UCS-2 and UTF-8 conversions: encoding checked against python3, decoding against the lead-byte rules.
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
// Encoding, as python3 writes each unit on its own (surrogatepass keeps a surrogate's three bytes).
const char* const kOracle = R"(
import sys
for arg in sys.argv[1:]:
    units = [int(u, 16) for u in arg.split(",") if u]
    print(b"".join(chr(u).encode("utf-8", "surrogatepass") for u in units).hex())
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

TEST(TextConversion, EncodingWritesEachUnitOnItsOwn)
{
	const std::vector<std::string> cases = {
		"41,7a",          // one byte each
		"e9,7ff",         // two bytes
		"800,4e2d,ffff",  // three bytes
		"d83d,de00,41",   // a surrogate pair stays two units of three bytes each
		"dc00,d800",
		"",
	};
	std::vector<std::string> arguments;
	for (const std::string& c : cases)
		arguments.push_back("," + c);
	std::vector<std::string> expected = runOracle(arguments);
	ASSERT_EQ(expected.size(), cases.size());
	EXPECT_EQ(expected[3], "eda0bdedb88041");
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

// Expected units worked out by hand from the lead-byte rules: three-byte leads (top three bits set) keep 16
// bits of their value, two-byte leads (top two bits) 11, any other byte is a signed byte.
TEST(TextConversion, DecodingFollowsTheLeadByteRules)
{
	const struct
	{
		const char* hex;
		const char* units;
	} cases[] = {
		{"41c3a9e4b8ad", "41,e9,4e2d"},
		{"f09f9880", "7d8,ff80"},   // a four-byte lead reads as three bytes, the last byte on its own
		{"80417f", "ff80,41,7f"},  // a stray continuation byte is a signed byte
		{"c0af", "2f"},            // overlong forms are not checked
		{"eda080", "d800"},
		{"41e4b8", "41"},          // a sequence cut short by the end is dropped
		{"c3", ""},
	};
	for (const auto& c : cases)
	{
		std::string bytes = bytesOf(c.hex);
		// The input is copied to a buffer of its exact size, so that a read past its end shows under ASan.
		std::unique_ptr<char[]> exact(new char[bytes.size()]);
		std::memcpy(exact.get(), bytes.data(), bytes.size());
		std::vector<uint16_t> out(bytes.size() + 1, 0x7777);
		int units = ConvertUTF8ToUnicode(out.data(), exact.get(), int(bytes.size()));
		EXPECT_EQ(listOf(out.data(), units), c.units) << c.hex;
		EXPECT_EQ(out[size_t(units)], 0) << c.hex;

		uint16_t* allocated = nullptr;
		EXPECT_EQ(TranslateUtf82Unicode(allocated, exact.get(), int(bytes.size()), 1), units);
		std::unique_ptr<uint16_t[]> owned(allocated);
		EXPECT_EQ(listOf(allocated, units), c.units) << c.hex;
	}
}

TEST(TextConversion, OldDecoderTakesSequencesOfUpToSixBytes)
{
	const struct
	{
		const char* hex;
		const char* units;
	} cases[] = {
		{"41c3a9e4b8ad", "41,e9,4e2d"},
		{"f09f9880", "f600"},        // U+1F600 cut to 16 bits
		{"fd8080808081", "1"},       // six bytes: 1 << 30 | 1, cut to 16 bits
		{"fe41ff", "fe,41,ff"},      // leads of more than five continuation bytes stand for themselves
		{"41e4b8", "41"},            // cut short by the terminator: dropped
	};
	for (const auto& c : cases)
	{
		std::string bytes = bytesOf(c.hex);
		std::vector<uint16_t> old(bytes.size() + 1, 0x7777);
		int doubled = UTF8ToUnicode_Old(old.data(), bytes.c_str());
		EXPECT_EQ(listOf(old.data(), doubled / 2), c.units) << c.hex;
		EXPECT_EQ(doubled % 2, 0);
		EXPECT_EQ(old[size_t(doubled / 2)], 0x7777) << "writes no terminator";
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
