// Player strings: storage modes, case-free hash, the UTF-8 codec against a table and against python3's codec.
#include "base/rt_string.h"
#include "base/rt_stringi.h"
#include "base/utf8.h"
#include "python_oracle.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

using swf::rt_string;

namespace
{
struct decode_case
{
	const char* bytes;
	uint32_t code_point;
	int consumed;
};

const decode_case k_decode_cases[] = {
	{"\x41", 0x41, 1},
	{"\xC3\xA9", 0xE9, 2},
	{"\xC0\x80", 0xFFFD, 2},           // overlong
	{"\xC1\xBF", 0xFFFD, 2},           // overlong U+007F
	{"\xE0\x9F\xBF", 0xFFFD, 3},       // overlong U+07FF
	{"\xED\xA0\x80", 0xFFFD, 3},       // surrogate
	{"\xEF\xBF\xBE", 0xFFFD, 3},       // U+FFFE
	{"\xEF\xBF\xBF", 0xFFFD, 3},       // U+FFFF
	{"\xE2\x82\xAC", 0x20AC, 3},
	{"\xF0\x8F\xBF\xBF", 0xFFFD, 4},   // overlong below U+10000
	{"\xF0\x9F\x98\x80", 0x1F600, 4},
	{"\xF7\xBF\xBF\xBF", 0x1FFFFF, 4}, // beyond Unicode, still accepted
	{"\xF8\x88\x80\x80\x80", 0x200000, 5},
	{"\xF8\x87\xBF\xBF\xBF", 0xFFFD, 5},
	{"\xFC\x84\x80\x80\x80\x80", 0x4000000, 6},
	{"\xFC\x83\xBF\xBF\xBF\xBF", 0xFFFD, 6},
	{"\x80", 0xFFFD, 1},               // lone continuation byte
	{"\xFE", 0xFFFD, 1},
	{"\xFF", 0xFFFD, 1},
	{"\xE2\x82", 0, 2},                // cut short by the terminator: the text ends there
	{"\xE2\x41", 0xFFFD, 1},           // the 0x41 starts the next character
	{"", 0, 0},
};

std::vector<uint32_t> decode_all(const std::string& text)
{
	std::vector<uint32_t> code_points;
	const char* cursor = text.c_str();
	for (uint32_t c = swf::decode_next_unicode_character(&cursor); c != 0; c = swf::decode_next_unicode_character(&cursor))
		code_points.push_back(c);
	return code_points;
}

std::string encode(uint32_t code_point)
{
	char buffer[8];
	int index = 0;
	swf::encode_unicode_character(buffer, &index, code_point);
	return std::string(buffer, index);
}

const char k_hello[] = "h\xC3\xA9llo";
} // namespace

TEST(Utf8, DecodesTheTableOfEdgeCases)
{
	for (const decode_case& c : k_decode_cases)
	{
		const char* cursor = c.bytes;
		EXPECT_EQ(swf::decode_next_unicode_character(&cursor), c.code_point) << c.bytes;
		EXPECT_EQ(cursor - c.bytes, c.consumed) << c.bytes;
	}
}

TEST(Utf8, ABadContinuationIsDecodedAgainAsTheNextCharacter)
{
	const char text[] = "\xE2\x41";
	const char* cursor = text;
	EXPECT_EQ(swf::decode_next_unicode_character(&cursor), 0xFFFDu);
	EXPECT_EQ(swf::decode_next_unicode_character(&cursor), uint32_t('A'));
	EXPECT_EQ(swf::decode_next_unicode_character(&cursor), 0u);
	EXPECT_EQ(swf::decode_next_unicode_character(&cursor), 0u);
}

TEST(Utf8, EncodesEveryLengthAndWritesNothingFrom2Pow31)
{
	EXPECT_EQ(encode(0x41), "A");
	EXPECT_EQ(encode(0xE9), "\xC3\xA9");
	EXPECT_EQ(encode(0x20AC), "\xE2\x82\xAC");
	EXPECT_EQ(encode(0xD800), "\xED\xA0\x80"); // surrogates are not rejected
	EXPECT_EQ(encode(0x1F600), "\xF0\x9F\x98\x80");
	EXPECT_EQ(encode(0x200000), "\xF8\x88\x80\x80\x80");
	EXPECT_EQ(encode(0x7FFFFFFF), "\xFD\xBF\xBF\xBF\xBF\xBF");
	EXPECT_EQ(encode(0x80000000u), "");
}

TEST(Utf8, RandomTextsAgreeWithPythonsCodec)
{
	// Each line: the UTF-8 bytes in hex, then the code points.
	const std::string output = swf_test::run_python(
	    "import random\n"
	    "r = random.Random(1234)\n"
	    "ranges = [(1, 0x7F), (0x80, 0x7FF), (0x800, 0xD7FF), (0xE000, 0xFFFD), (0x10000, 0x10FFFF)]\n"
	    "for _ in range(300):\n"
	    "    cps = []\n"
	    "    for _ in range(r.randint(0, 40)):\n"
	    "        lo, hi = r.choice(ranges)\n"
	    "        cps.append(r.randint(lo, hi))\n"
	    "    text = \"\".join(map(chr, cps))\n"
	    "    print(text.encode(\"utf-8\").hex(), \" \".join(map(str, cps)))\n");
	ASSERT_FALSE(output.empty()) << "python3 did not run";

	std::istringstream lines(output);
	std::string line;
	int checked = 0;
	while (std::getline(lines, line))
	{
		std::istringstream fields(line);
		std::string hex;
		fields >> hex;
		std::vector<uint32_t> expected;
		for (uint32_t c; fields >> c;)
			expected.push_back(c);
		const std::string bytes = swf_test::from_hex(hex);

		EXPECT_EQ(decode_all(bytes), expected) << hex;
		std::string encoded;
		for (uint32_t c : expected)
			encoded += encode(c);
		EXPECT_EQ(encoded, bytes);
		EXPECT_EQ(rt_string::utf8_char_count(bytes.c_str(), int(bytes.size())), int(expected.size()));
		++checked;
	}
	EXPECT_EQ(checked, 300);
}

TEST(RtString, SwitchesBetweenInlineAndHeapStorageAtFifteenBytes)
{
	rt_string s("abcdefghijklmn"); // 14 bytes
	EXPECT_EQ(s.size(), 14);
	s += "o"; // 15
	EXPECT_STREQ(s.c_str(), "abcdefghijklmno");
	s += "p"; // 16
	EXPECT_STREQ(s.c_str(), "abcdefghijklmnop");
	s.resize(14);
	EXPECT_EQ(s.size(), 14);
	EXPECT_STREQ(s.c_str(), "abcdefghijklmn");

	rt_string long_text(std::string(100, 'x').c_str());
	long_text.resize(3);
	EXPECT_STREQ(long_text.c_str(), "xxx");
}

TEST(RtString, HeapRoomIsTheSmallestMultipleOfSixteenAboveTheLength)
{
	// The heap bytes a string holds, seen through the count of all heap text, as it grows a byte at a time
	// and then shrinks: never more room than the next step of 16 bytes.
	struct room_case
	{
		int length;
		long long room;
	};
	const room_case growing[] = {{14, 0}, {15, 16}, {16, 32}, {31, 32}, {32, 48}, {47, 48}, {48, 64}, {200, 208}};
	const room_case shrinking[] = {{199, 208}, {40, 48}, {16, 32}, {15, 16}, {14, 0}};
	const long long before = rt_string::text_memory_in_use();
	rt_string text;
	for (const room_case& c : growing)
	{
		while (text.size() < c.length)
			text += 'x';
		EXPECT_EQ(rt_string::text_memory_in_use() - before, c.room) << c.length;
	}
	for (const room_case& c : shrinking)
	{
		text.resize(c.length);
		EXPECT_EQ(rt_string::text_memory_in_use() - before, c.room) << c.length;
		EXPECT_EQ(std::string(text.c_str()), std::string(size_t(c.length), 'x'));
	}
}

TEST(RtString, CountedTextIsCopiedAndEndedOnEitherSideOfTheInlineLimit)
{
	// The bytes come from a larger buffer, as names read in place do: nothing past the count is taken.
	const std::string source = "Clip_Name_Of_Forty_Bytes_Or_So_Abcdefgh" "#tail";
	for (const int length : {0, 1, 14, 15, 40})
	{
		const rt_string text(source.data(), length);
		EXPECT_EQ(text.size(), length);
		EXPECT_EQ(std::string(text.c_str()), source.substr(0, size_t(length))) << length;
		EXPECT_EQ(text.owns_heap_text(), length > 14) << length;
		EXPECT_TRUE(text == rt_string(source.substr(0, size_t(length)).c_str())) << length;
	}
}

TEST(RtString, CaseFreeHashIsSharedByCopies)
{
	EXPECT_EQ(rt_string("").get_hashi(), 5381);
	EXPECT_EQ(rt_string("abc").get_hashi(), rt_string("ABC").get_hashi());
	EXPECT_EQ(rt_string("aBc").get_hashi(), rt_string("abc").get_hashi());
	EXPECT_NE(rt_string("abd").get_hashi(), rt_string("abc").get_hashi());
	// h = 5381; then from the last byte: (h * 33) ^ byte.
	uint32_t h = 5381;
	h = (h * 33) ^ 'b';
	h = (h * 33) ^ 'a';
	EXPECT_EQ(rt_string("AB").get_hashi(), int32_t(h));

	rt_string source("Hello");
	rt_string copy(source);
	EXPECT_EQ(copy.get_hashi(), source.get_hashi());
	rt_string assigned;
	assigned = source;
	EXPECT_STREQ(assigned.c_str(), "Hello");
	assigned = assigned;
	EXPECT_STREQ(assigned.c_str(), "Hello");
}

TEST(RtString, MovesTakeTheTextAndHashAndLeaveTheSourceEmpty)
{
	for (const char* text : {"short", "a text well past the fifteen inline bytes"})
	{
		SCOPED_TRACE(text);
		rt_string source(text);
		const int32_t hash = source.get_hashi();
		rt_string moved(static_cast<rt_string&&>(source));
		EXPECT_STREQ(moved.c_str(), text);
		EXPECT_EQ(moved.get_hashi(), hash);
		EXPECT_EQ(source.size(), 0);
		EXPECT_STREQ(source.c_str(), "");

		// Into a string that holds heap text of its own, and back into the emptied source.
		rt_string target(std::string(40, 'y').c_str());
		target = static_cast<rt_string&&>(moved);
		EXPECT_STREQ(target.c_str(), text);
		source = static_cast<rt_string&&>(target);
		EXPECT_STREQ(source.c_str(), text);
		EXPECT_EQ(source.get_hashi(), rt_string(text).get_hashi());
		source += "!";
		EXPECT_EQ(std::string(source.c_str()), std::string(text) + "!");
	}
}

TEST(RtString, CaseFreeEqualityFoldsAsciiLettersOnly)
{
	struct equality_case
	{
		const char* a;
		const char* b;
		bool equal;
	};
	const equality_case cases[] = {
		{"onEnterFrame", "ONENTERFRAME", true},
		{"_X", "_x", true},
		{"", "", true},
		{"abc", "abd", false},
		{"abc", "abcd", false},
		{"a[", "A{", false},         // '[' and '{' differ by the case bit but are not letters
		{"\xC3\xA9", "\xC3\x89", false}, // e-acute and E-acute: bytes above ASCII keep their case
	};
	for (const equality_case& c : cases)
	{
		SCOPED_TRACE(std::string(c.a) + " / " + c.b);
		EXPECT_EQ(rt_string(c.a).equals_ignoring_case(rt_string(c.b)), c.equal);
		// Again with both hashes computed, as the keys of a table hold them.
		rt_string a(c.a), b(c.b);
		a.get_hashi();
		b.get_hashi();
		EXPECT_EQ(a.equals_ignoring_case(b), c.equal);
		EXPECT_EQ(swf::rt_stringi(a) == swf::rt_stringi(b), c.equal);
	}
}

TEST(RtString, ResizingForgetsTheHashOfTheOldText)
{
	rt_string name("ABCx");
	const int32_t old_hash = name.get_hashi();
	name.resize(3);
	EXPECT_NE(name.get_hashi(), old_hash);
	EXPECT_EQ(name.get_hashi(), rt_string("abc").get_hashi());
	EXPECT_TRUE(name.equals_ignoring_case(rt_string("abc")));
}

TEST(RtString, AppendingItsOwnTextAcrossTheHeapBoundary)
{
	rt_string s("0123456789");
	s += s;
	EXPECT_STREQ(s.c_str(), "01234567890123456789");
	s += s.c_str() + 10;
	EXPECT_STREQ(s.c_str(), "012345678901234567890123456789");
	s = s.c_str() + 20;
	EXPECT_STREQ(s.c_str(), "0123456789");
}

TEST(RtString, CharacterCountAcrossAsciiRunsOfEveryLength)
{
	// ASCII runs end at each place of an eight-byte word: on a multi-byte character, on a zero byte
	// (where the count stops) or at the end.
	struct count_case
	{
		std::string bytes;
		int expected;
	};
	const count_case cases[] = {
		{"abcdefg", 7},
		{"abcdefgh", 8},
		{"abcdefghijklmnopq", 17},
		{"abcdefg\xC3\xA9", 8},
		{"abcdefgh\xC3\xA9xyz", 12},
		{"\xC3\xA9" "abcdefghij", 11},
		{"abcdefghijklmno\xE2\x82\xAC", 16},
		{std::string("abc\0defghij", 11), 3},
		{std::string("abcdefghijk\0mn", 14), 11},
		{"\x7F\x01" "abcdefgh", 10},
	};
	for (const count_case& c : cases)
		EXPECT_EQ(rt_string::utf8_char_count(c.bytes.c_str(), int(c.bytes.size())), c.expected) << c.bytes;
}

TEST(RtString, LengthOfShortAndLongTextsWithOtherBytesAtEveryPlace)
{
	// Each length from 0 to 20 (inline and heap texts), the text first left as pure ASCII, then with a
	// two-byte character or a zero byte at each place. The string is shrunk from a longer one whose
	// bytes past the new end are multi-byte ones: they must not count.
	for (int length = 0; length <= 20; ++length)
	{
		for (int special = -1; special < length; ++special)
		{
			for (const bool zero : {false, true})
			{
				std::string bytes(size_t(length), 'a');
				if (special >= 0 && zero)
					bytes[size_t(special)] = '\0';
				else if (special >= 0 && special + 1 < length)
					bytes.replace(size_t(special), 2, "\xC3\xA9");
				// Independently: characters are the bytes that do not continue one, up to a zero byte.
				int expected = 0;
				for (const char c : bytes)
				{
					if (c == '\0')
						break;
					expected += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
				}
				rt_string text;
				text.resize(length + 6);
				std::memset(text.get_buffer(), 0xE2, size_t(length + 6));
				text.resize(length);
				std::memcpy(text.get_buffer(), bytes.data(), size_t(length));
				EXPECT_EQ(text.utf8_length(), expected) << "length " << length << ", place " << special;
			}
		}
	}
}

TEST(RtString, CharacterOperations)
{
	const rt_string hello(k_hello);
	EXPECT_EQ(rt_string::utf8_char_count(hello.c_str(), hello.size()), 5);
	EXPECT_EQ(rt_string::utf8_char_count(hello.c_str(), 2), 2); // é starts inside the range: counted whole
	EXPECT_EQ(rt_string::utf8_char_count(hello.c_str(), 0), 0);
	EXPECT_EQ(hello.utf8_char_at(-3), uint32_t('h'));
	EXPECT_EQ(hello.utf8_char_at(1), 0xE9u);
	EXPECT_EQ(hello.utf8_char_at(4), uint32_t('o'));
	EXPECT_EQ(hello.utf8_char_at(5), 0u);
	EXPECT_STREQ(hello.utf8_substring(1, 3).c_str(), "\xC3\xA9l");
	EXPECT_STREQ(hello.utf8_substring(2, 2).c_str(), "");
	EXPECT_STREQ(hello.utf8_substring(3, 99).c_str(), "lo");
	EXPECT_STREQ(hello.utf8_to_upper().c_str(), "H\xC3\xA9LLO");
	EXPECT_STREQ(rt_string("MiXeD").utf8_to_lower().c_str(), "mixed");
}

TEST(RtString, WideTextAndAppendedCharacters)
{
	const unsigned short wide16[] = {'h', 0xE9, 0x20AC, 0xD83D, 0};
	rt_string out("previous text that is long");
	rt_string::encode_utf8_from_wchar(&out, wide16);
	EXPECT_STREQ(out.c_str(), "h\xC3\xA9\xE2\x82\xAC\xED\xA0\xBD"); // the surrogate is encoded alone

	const unsigned int wide32[] = {0x1F600, 'x', 0};
	rt_string::encode_utf8_from_wchar(&out, wide32);
	EXPECT_STREQ(out.c_str(), "\xF0\x9F\x98\x80x");

	rt_string s("a");
	s.append_wide_char(0u);
	EXPECT_STREQ(s.c_str(), "a");
	s.append_wide_char(static_cast<unsigned short>(0xE9));
	s.append_wide_char(0x20ACu);
	EXPECT_STREQ(s.c_str(), "a\xC3\xA9\xE2\x82\xAC");
}

TEST(RtString, PrintfCutsAt499Bytes)
{
	EXPECT_STREQ(swf::string_printf("%d-%s", 42, "x").c_str(), "42-x");
	EXPECT_EQ(swf::string_printf("%s", std::string(800, 'y').c_str()).size(), 499);
}

TEST(FormatUtfText, NoBreakSpacesBeforePunctuationAndTheKeyByte)
{
	struct format_case
	{
		const char* source;
		const char* expected;
	};
	const format_case cases[] = {
		{"Go !", "Go\xC2\xA0!"},
		{"a : b ; c ?", "a\xC2\xA0: b\xC2\xA0; c\xC2\xA0?"},
		{"a|b", "a\x11" "b"},
		{"a b", "a b"},
		{"  !", " \xC2\xA0!"},
		{"", ""},
	};
	for (const format_case& c : cases)
	{
		char destination[64];
		swf::format_utf_text(c.source, destination, '|');
		EXPECT_STREQ(destination, c.expected) << c.source;
	}
}
