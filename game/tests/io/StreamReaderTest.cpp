// Length-prefixed strings over game file-system streams: exact fits, cut strings and bad data.
#include "io/StreamReader.h"

#include "MemoryStreamBase.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Checks StreamReader's strings against MemoryStreamBase, which shows both the bytes written and
// how far a read got. This helper produces the stored form, which the reading tests then feed back
// with various buffer sizes.
std::string stored(const std::string& text)
{
	MemoryStreamBase out;
	StreamReader::writeString(&out, text.c_str(), text.size());
	return out.data;
}
} // namespace

TEST(StreamReader, WritesALittleEndianLengthAndTheBytes)
{
	EXPECT_EQ(stored("abc"), std::string("\x03\x00\x00\x00" "abc", 7));
}

TEST(StreamReader, ReadsWhatFitsAndReportsTheRest)
{
	const std::string text = "0123456789";
	const struct
	{
		// Counts the terminator: 11 holds all ten digits, while 10 keeps nine and leaves one
		// unread in the stream.
		unsigned long long size;
		bool whole;
		std::string read;
		size_t left;
	} cases[] = {
		{11, true, "0123456789", 0},
		{64, true, "0123456789", 0},
		{10, false, "012345678", 1},
		{8, false, "0123456", 3},
		{1, false, "", 10},
	};
	for (const auto& c : cases)
	{
		MemoryStreamBase in(stored(text));
		char buffer[64];
		EXPECT_EQ(StreamReader::readString(&in, buffer, c.size), c.whole) << c.size;
		EXPECT_EQ(std::string(buffer), c.read) << c.size;
		EXPECT_EQ(in.data.size() - in.position, c.left) << c.size;
	}
}

TEST(StreamReader, SizeZeroStoresNothing)
{
	MemoryStreamBase in(stored("abc"));
	char buffer[1] = {'x'};
	EXPECT_FALSE(StreamReader::readString(&in, buffer, 0));
	// With no room even for a terminator, the buffer must stay untouched.
	EXPECT_EQ(buffer[0], 'x');
}

TEST(StreamReader, TruncatedDataIsNotAWholeString)
{
	// A length of 5 with two bytes after it, half a length, and nothing at all.
	const std::string cases[] = {std::string("\x05\x00\x00\x00" "ab", 6), std::string("\x05\x00", 2), std::string()};
	for (const std::string& bytes : cases)
	{
		MemoryStreamBase in(bytes);
		char buffer[16];
		EXPECT_FALSE(StreamReader::readString(&in, buffer, sizeof(buffer)));
		EXPECT_LE(std::string(buffer).size(), 2u);
	}
}
