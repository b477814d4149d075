// The SDK's C-library layer: field parsing, number and address texts, file slots, the clock's wrap.
#include "KestraOvrinApi.h"
#include "OvrinApi.h"
#include "OvrinHost.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <ctime>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

TEST(OvrinApi, FieldParsingFollowsItsTable)
{
	struct Case
	{
		const char* text;
		int n;
		char separator;
		const char* field;
		// Where the field starts in text, or -1 when there is none; an empty field, as in "a||b",
		// counts as none.
		int offset;
	};
	// Fields count from 0, the one before the first separator. Splitting the URL at '/' gives
	// "http:", an empty field, then "host:8" as field 2, which starts at offset 7.
	const Case cases[] = {
		{"f|15|r", 1, '|', "15", 2},
		{"a||b", 1, '|', "", -1},
		{"f|15|r", 3, '|', "", -1},
		{"f|15|r", 0, '|', "f", 0},
		{"f|15|r", 2, '|', "r", 5},
		{"http://host:8/p/q.php", 2, '/', "host:8", 7},
		{"", 0, '|', "", -1},
		{"x", -1, '|', "", -1},
	};
	for (const Case& c : cases)
	{
		// Filled beforehand, so that rows without a field show the buffer is emptied and not left
		// as it was.
		char out[8] = "junk";
		EXPECT_EQ(OV_API_PARSE_DATA(c.text, out, sizeof out, c.n, c.separator), c.offset) << c.text << " " << c.n;
		EXPECT_STREQ(out, c.field) << c.text << " " << c.n;
		char* copy = nullptr;
		OV_API_PARSE_DATA_NEW(c.text, &copy, c.n, c.separator);
		// The caller owns the copy, an array, even when the field is empty: a null copy would fail
		// against "".
		std::unique_ptr<char[]> owned(copy);
		EXPECT_STREQ(copy, c.field) << c.text << " " << c.n;
	}
}

TEST(OvrinApi, FieldTooLongForItsBufferIsNotCopied)
{
	char out[4] = "";
	// Four bytes hold three characters and the terminator, so "1234" is refused whole, not cut,
	// while "123" just fits.
	EXPECT_EQ(OV_API_PARSE_DATA("a|1234|b", out, sizeof out, 1, '|'), -1);
	EXPECT_STREQ(out, "");
	EXPECT_EQ(OV_API_PARSE_DATA("a|123|b", out, sizeof out, 1, '|'), 2);
	EXPECT_STREQ(out, "123");
	// getValue reports the same failure as 0, not -1, and clears the "123" left from the call
	// before.
	EXPECT_EQ(getValue("a|1234|b", out, sizeof out, 1, '|'), 0);
	EXPECT_STREQ(out, "");
}

TEST(OvrinApi, TextHelpers)
{
	char text[] = "  a b ";
	EXPECT_STREQ(OV_API_STRTRIM(text), "a b ");
	const char* list = "a,b,,c";
	EXPECT_EQ(OV_API_STRCHRFIND(list, ',', 0), list);
	// The result points just past the nth separator, and 0 gives the start of the text. The second
	// comma is at offset 3, hence list + 4; a fourth does not exist, hence null.
	EXPECT_EQ(OV_API_STRCHRFIND(list, ',', 2), list + 4);
	EXPECT_EQ(OV_API_STRCHRFIND(list, ',', 4), nullptr);
	EXPECT_EQ(OV_API_STRCHRFIND(list, ',', -1), nullptr);
	EXPECT_EQ(OV_API_STRCHRFIND("a,", ',', 1), "a," + 2);
	char lower[8];
	OV_API_TOLOWER("AbZ\xC9", lower);
	EXPECT_STREQ(lower, "abz\xC9");
	EXPECT_EQ(OV_API_STRCASECMP("Ovrin", "oVRIN"), 0);
	EXPECT_EQ(kestra::OV_API_STRICMP(nullptr, "a", -1), -1);
	// A length of 3 compares only "abc" with "ABC"; -1 compares the whole texts, where X and y
	// differ.
	EXPECT_EQ(kestra::OV_API_STRICMP("abcX", "ABCy", 3), 0);
	EXPECT_NE(kestra::OV_API_STRICMP("abcX", "ABCy", -1), 0);
	char secret[] = "pw";
	EXPECT_STREQ(kestra::OV_API_STRSET(secret, '*'), "**");
	EXPECT_EQ(OV_API_ATOI(nullptr), 0);
	EXPECT_EQ(OV_API_ATOI("  -42x"), -42);
	EXPECT_EQ(OV_API_ATOI("99999999999999"), INT_MAX);
}

TEST(OvrinApi, NumbersInAnyBase)
{
	struct Case
	{
		int value;
		int base;
		const char* text;
	};
	// INT_MIN has no positive counterpart in an int, so a plain negation before taking the digits
	// would overflow.
	const Case cases[] = {{0, 10, "0"}, {-255, 16, "-FF"}, {35, 36, "Z"}, {5, 2, "101"}, {INT_MIN, 10, "-2147483648"}};
	for (const Case& c : cases)
	{
		// The longest text is in base 2: 32 digits, a sign and the terminator, 34 bytes.
		char out[40];
		EXPECT_STREQ(OV_API_ITOA(c.value, out, c.base), c.text);
	}
}

TEST(OvrinApi, AddressTexts)
{
	// The first part of the address is the lowest byte. Missing parts read as 0, and a fifth is
	// ignored.
	const uint32_t loopback = 127u | (1u << 24);
	char out[16];
	EXPECT_STREQ(OV_API_IP_INT2STR(loopback, out), "127.0.0.1");
	EXPECT_EQ(OV_API_IP_STR2INT("127.0.0.1"), loopback);
	EXPECT_EQ(OV_API_IP_STR2INT("10.2"), 10u | (2u << 8));
	EXPECT_EQ(OV_API_IP_STR2INT("1.2.3.4.5"), 0x04030201u);
	// A part is read from its first 15 characters, however long it is.
	EXPECT_EQ(OV_API_IP_STR2INT((std::string(14, '0') + "7" + std::string(5000, '9') + ".1").c_str()), 7u | (1u << 8));
}

TEST(OvrinApi, ElapsedTimeSurvivesTheClockWrap)
{
	// The clock starts 0x100 before its wrap and ends at 0x100; unsigned subtraction still gives
	// 0x200.
	uint32_t now = 0xFFFFFF00u;
	OvrinHost::SetClock([&now] { return now; });
	uint32_t start = OV_API_GET_TIME();
	now += 0x200;
	EXPECT_EQ(uint32_t(OV_API_GET_TIME() - start), 0x200u);
	// The clock refers to the local variable now, so it must be replaced before the test returns.
	OvrinHost::Reset();
}

// Durations come from the monotonic clock, which a change of the system's date does not move.
TEST(OvrinApi, DefaultClockIsTheMonotonicOne)
{
	OvrinHost::Reset();
	using namespace std::chrono;
	// Read before the SDK's clock: in the other order a small negative difference would wrap to a
	// huge one.
	const uint32_t steady = uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
	const uint32_t sdk = OV_API_GET_TIME();
	EXPECT_LT(uint32_t(sdk - steady), 60000u);
}

// The generator is seeded with the time in seconds at every call: two calls within one second give the same
// number, the sum of the text's bytes (signed) added.
TEST(OvrinApi, RandomNumbersAreSeededByTheSecondAtEachCall)
{
	for (int attempt = 0; attempt < 3; ++attempt)
	{
		const std::time_t before = std::time(nullptr);
		const int first = OV_API_GET_RANDOM("AB");
		const int second = OV_API_GET_RANDOM("\xff");
		const int empty = OV_API_GET_RANDOM(nullptr);
		// If the second changed during the calls, their seeds may differ, so the attempt is
		// discarded.
		if (std::time(nullptr) != before)
			continue;
		std::srand(unsigned(before));
		const int expected = std::rand();
		EXPECT_EQ(first, expected + 'A' + 'B');
		EXPECT_EQ(second, expected - 1);
		EXPECT_EQ(empty, expected);
		return;
	}
	FAIL() << "the second never held still";
}

TEST(OvrinApi, EightFileSlotsPerCopy)
{
	char folder[] = "/tmp/ovrin_slots_XXXXXX";
	ASSERT_NE(mkdtemp(folder), nullptr);
	std::string dir = folder;
	OvrinHost::SetCurrentPath([dir](const char* name) { return dir + "/" + name; });
	int handles[8];
	for (int i = 0; i < 8; ++i)
	{
		handles[i] = OV_API_FILE_OPEN(("f" + std::to_string(i)).c_str(), "w");
		// A handle is its slot's index plus 1, which leaves 0 to mean failure.
		EXPECT_EQ(handles[i], i + 1);
	}
	EXPECT_EQ(OV_API_FILE_OPEN("extra", "w"), 0);
	EXPECT_FALSE(std::filesystem::exists(dir + "/extra"));
	// The online UI's copy has slots of its own.
	int other = kestra::OV_API_FILE_OPEN("other", "w");
	EXPECT_EQ(other, 1);
	kestra::OV_API_FILE_CLOSE(other);

	OV_API_FILE_WRITE("hello", 1, 5, handles[2]);
	OV_API_FILE_CLOSE(handles[2]);
	// Only the third slot is free, so the reopened file gets handle 3 again.
	EXPECT_EQ(OV_API_FILE_OPEN("f2", "r"), 3);
	EXPECT_EQ(OV_API_FILE_GET_LENGTH(3), 5);
	char read[6] = "";
	EXPECT_EQ(OV_API_FILE_READ(read, 1, 5, 3), 5u);
	EXPECT_STREQ(read, "hello");
	for (int handle = 1; handle <= 8; ++handle)
		OV_API_FILE_CLOSE(handle);
	// Handles outside 1 to 8 must be ignored.
	OV_API_FILE_CLOSE(0);
	OV_API_FILE_CLOSE(99);
	// All slots are free by now, so the 0 comes from the file that cannot be opened.
	EXPECT_EQ(OV_API_FILE_OPEN("missing/nowhere", "r"), 0);
	OvrinHost::Reset();
	std::filesystem::remove_all(dir);
}
