// zaz::core::string texts: width conversion, numbers, comparison, searching, cutting and case.
#include "zazString.h"

#include <gtest/gtest.h>

using zaz::c8;
using zaz::s32;
using zaz::core::stringc;
using zaz::core::stringw;

TEST(StringText, WidthConversionSignExtendsAndCutsToTheLowByte)
{
	// As a signed c8, 0xE9 is -23, and widening keeps the sign, so the wide character becomes
	// 0xFFFFFFE9 and not 0xE9.
	const c8 eAcute[] = {static_cast<c8>(0xE9), 0};
	const stringw wide(eAcute);
	EXPECT_EQ(static_cast<zaz::u32>(wide[0]), 0xFFFFFFE9u);
	// Narrowing keeps only the low byte: 0x263A becomes 0x3A.
	const wchar_t smiley[] = {0x263A, 0};
	const stringc narrow(smiley);
	EXPECT_EQ(static_cast<zaz::u8>(narrow[0]), 0x3A);
	EXPECT_TRUE(stringw("abc") == L"abc");
	EXPECT_STREQ(stringc("abcdef", 3).c_str(), "abc");
	EXPECT_EQ(stringc(static_cast<const c8*>(nullptr)).size(), 0u);
}

TEST(StringText, NumbersGiveTheirDecimalText)
{
	struct
	{
		stringc text;
		const c8* expected;
	} cases[] = {
		{stringc(0), "0"},
		{stringc(-17), "-17"},
		{stringc(-2147483647 - 1), "-2147483648"},
		{stringc(4294967295u), "4294967295"},
		{stringc(-9223372036854775807l - 1), "-9223372036854775808"},
		{stringc(1.5), "1.500000"},
	};
	for (const auto& c : cases)
		EXPECT_STREQ(c.text.c_str(), c.expected);

	stringc s("n=");
	// A literal 0 could also be taken as a null pointer; the "0" after "n=" shows that the number
	// overload is chosen.
	s += 0;
	s += -17;
	s += -2147483647 - 1;
	s += 1.5f;
	EXPECT_STREQ(s.c_str(), "n=0-17-21474836481.500000");
}

TEST(StringText, NumbersPastTheFormattingBufferAreCutSafely)
{
	// volatile makes the value a run-time read, so the compiler cannot format or check it in
	// advance.
	volatile double value = 1e308; // over 300 digits before the point
	const stringc huge(value);
	// The full text would take 309 digits, a point and six decimals, 316 characters; the result is
	// cut to 254.
	EXPECT_EQ(huge.size(), 254u);
}

TEST(StringText, ComparisonWalksCharactersThenLengths)
{
	// All characters of the shorter text match, so the length decides and the prefix sorts first.
	EXPECT_TRUE(stringc("ab") < stringc("abc"));
	EXPECT_TRUE(stringc("abc") < stringc("abd"));
	EXPECT_FALSE(stringc("abd") < stringc("abc"));
	const c8 high[] = {static_cast<c8>(0x80), 0};
	// 0x80 is -128 as a signed c8 and sorts before 'A' (65); an unsigned comparison would reverse
	// this.
	EXPECT_TRUE(stringc(high) < stringc("A"));
	EXPECT_TRUE(stringc("abc") == "abc");
	EXPECT_FALSE(stringc("abc") == "abcd");
	EXPECT_FALSE(stringc("abc") == static_cast<const c8*>(nullptr));
	EXPECT_TRUE(stringc("abc") != stringc("ab"));
	EXPECT_TRUE(stringc("ABC").equals_ignore_case(stringc("abc")));
	EXPECT_FALSE(stringc("abc").equals_ignore_case(stringc("abcd")));
	EXPECT_TRUE(stringc("ABC").lower_ignore_case(stringc("abd")));
	EXPECT_TRUE(stringc("abcdef").equalsn("abcxyz", 3));
	EXPECT_FALSE(stringc("abcdef").equalsn("abxxyz", 3));
	// A count past both ends is allowed: the texts end together after two characters, so they are
	// equal.
	EXPECT_TRUE(stringc("ab").equalsn(stringc("ab"), 5));
}

TEST(StringText, FindingTextsAndCharacters)
{
	const stringc s("one two one");
	EXPECT_EQ(s.find("one"), 0);
	EXPECT_EQ(s.find("two"), 4);
	EXPECT_EQ(s.find(L"e t"), 2);
	// The searched text has 12 characters against 11, so it cannot fit anywhere and the search
	// must not read past the end.
	EXPECT_EQ(s.find("one two one!"), -1);
	// An empty text is never found, unlike std::string::find(), which would return 0.
	EXPECT_EQ(s.find(""), -1);
	EXPECT_EQ(s.find(static_cast<const c8*>(nullptr)), -1);
	EXPECT_EQ(s.find("ne"), 1);
	// The match sits at the last possible start, 3 - 2 = 1, which a loop bound one too small would
	// miss.
	EXPECT_EQ(stringc("abc").find("bc"), 1);

	EXPECT_EQ(s.findLast('o'), 8);
	// The search walks back from index 7, a space, to the 'o' at 6. A start past the end, as in
	// the next check, begins at the last character.
	EXPECT_EQ(s.findLast('o', 7), 6);
	EXPECT_EQ(s.findLast('o', 1000), 8);
	EXPECT_EQ(s.findLast('z'), -1);
	EXPECT_EQ(s.findFirst('t'), 4);
	EXPECT_EQ(s.findNext('o', 1), 6);
	// The number is the count of characters in the set: of 'w' and 't', the 't' at 4 comes first
	// and the 'w' at 5 last.
	EXPECT_EQ(s.findFirstChar("wt", 2), 4);
	EXPECT_EQ(s.findLastChar("wt", 2), 5);
	EXPECT_EQ(s.findFirstChar("z", 1), -1);
}

TEST(StringText, SubStringCutsToTheEnd)
{
	const stringc hello("hello");
	EXPECT_STREQ(hello.subString(2, 100).c_str(), "llo");
	// Only the three characters left and the terminator are stored; the requested 100 reserves
	// nothing.
	EXPECT_EQ(hello.subString(2, 100).allocated_size(), 4u);
	EXPECT_STREQ(hello.subString(1, 3).c_str(), "ell");
	EXPECT_STREQ(hello.subString(5, 1).c_str(), "");
	EXPECT_STREQ(hello.subString(0, 0).c_str(), "");
	EXPECT_STREQ(hello.subString(0, -3).c_str(), "");
	// In 32 bits 4294967295 + 2 wraps to 1, so a bound check on the sum alone would accept this
	// start.
	EXPECT_STREQ(hello.subString(4294967295u, 2).c_str(), "");
}

TEST(StringText, TrimRemovesOnlySpaceTabLineFeedAndCarriageReturn)
{
	// The vertical tab row separates trim() from isspace(), which counts that character as white
	// space.
	struct
	{
		const c8* text;
		const c8* trimmed;
	} cases[] = {
		{" \t a b \r\n", "a b"},
		{"\t\t", ""},
		{"", ""},
		{"\va\v", "\va\v"},
		{"x", "x"},
	};
	for (const auto& c : cases)
	{
		stringc s(c.text);
		EXPECT_STREQ(s.trim().c_str(), c.trimmed) << "text \"" << c.text << "\"";
		EXPECT_EQ(s.size(), strlen(c.trimmed));
	}
}

TEST(StringText, CaseFoldingTouchesOnlyAsciiLetters)
{
	// '@' and '[' are the direct neighbours of 'A' and 'Z', so a range off by one would change
	// them; 0xC9 is a letter in Latin-1 but not in ASCII.
	const c8 text[] = {'A', 'z', '[', '@', static_cast<c8>(0xC9), 0};
	const c8 lowered[] = {'a', 'z', '[', '@', static_cast<c8>(0xC9), 0};
	const c8 raised[] = {'A', 'Z', '[', '@', static_cast<c8>(0xC9), 0};
	stringc lower(text);
	lower.make_lower();
	EXPECT_STREQ(lower.c_str(), lowered);
	stringc upper(text);
	upper.make_upper();
	EXPECT_STREQ(upper.c_str(), raised);
}

TEST(StringText, ReplaceAndEraseCharacters)
{
	stringc path("a\\b\\c");
	path.replace('\\', '/');
	EXPECT_STREQ(path.c_str(), "a/b/c");
	// Removing index 1 takes the first slash and moves the rest down, from five characters to
	// four.
	path.erase(1);
	EXPECT_STREQ(path.c_str(), "ab/c");
	EXPECT_EQ(path.size(), 4u);
}

TEST(StringText, ConcatenationLeavesTheOperandsAlone)
{
	const stringc a("left");
	// Each + yields a new string, so the chain can start from a constant and mix strings with
	// narrow and wide literals.
	const stringc joined = a + stringc("-") + "right" + L"!";
	EXPECT_STREQ(joined.c_str(), "left-right!");
	EXPECT_STREQ(a.c_str(), "left");
}
