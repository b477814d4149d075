// Memory streams: growth, seeking, caller-owned blocks and the one-byte-length string reader.
#include "io/BufferStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

TEST(BufferStream, StaysInlineUpTo1024BytesThenGrowsToTwiceTheNeed)
{
	BufferStream s(Stream::MODE_READ | Stream::MODE_WRITE, 0, nullptr);
	EXPECT_EQ(s.Capacity(), 1024);
	std::vector<char> bytes(1024, 'x');
	EXPECT_EQ(s.Write(bytes.data(), 1024), 1024);
	EXPECT_EQ(s.Capacity(), 1024);
	s.Write('y');
	// The need is 1024 + 1 = 1025 bytes, and twice that is 2050.
	EXPECT_EQ(s.Capacity(), 2050);
	EXPECT_EQ(s.Size(), 1025);

	s.Seek(0, Stream::ORIGIN_START);
	std::vector<char> back(1025);
	EXPECT_EQ(s.Read(back.data(), 1025), 1025);
	// The last inline byte and the first one after it show that growth carried the old contents
	// over.
	EXPECT_EQ(back[1023], 'x');
	EXPECT_EQ(back[1024], 'y');
}

TEST(BufferStream, OpenWithASizeReservesAndSetsTheSize)
{
	BufferStream s;
	s.Open(Stream::MODE_READ | Stream::MODE_WRITE, 600, nullptr);
	EXPECT_EQ(s.Capacity(), 1024);
	// The size counts as data at once, although nothing has been written.
	EXPECT_EQ(s.Size(), 600);
	s.Open(Stream::MODE_READ, 3000, nullptr);
	// 3000 bytes do not fit inline, so twice that is reserved. The stream is opened again without
	// a Close in between.
	EXPECT_EQ(s.Capacity(), 6000);
	EXPECT_EQ(s.Size(), 3000);
}

TEST(BufferStream, SeekRules)
{
	char data[10] = {};
	// A target before the start is clamped to 0, while one past the end leaves the position alone.
	// ORIGIN_END adds the offset to the size: 10 - 2 = 8. The last row would overflow an int if 4
	// and the offset were simply added.
	const struct
	{
		int start, offset, origin, expected;
	} cases[] = {
		{4, -5, Stream::ORIGIN_START, 0},
		{4, 3, Stream::ORIGIN_CURRENT, 7},
		{4, -2, Stream::ORIGIN_END, 8},
		{4, 9, 3, 4},                        // unknown origin: no move
		{4, 11, Stream::ORIGIN_START, 4},     // past the data of a caller's block: refused
		{4, 0x7FFFFFFF, Stream::ORIGIN_CURRENT, 4},
	};
	for (const auto& c : cases)
	{
		BufferStream s(Stream::MODE_READ | Stream::MODE_WRITE, 10, data);
		s.Seek(c.start, Stream::ORIGIN_START);
		s.Seek(c.offset, c.origin);
		EXPECT_EQ(s.Tell(), c.expected) << c.offset << " from " << c.origin;
	}
}

TEST(BufferStream, SeekPastTheEndOfAWritableOwnedStreamPreparesRoomOnly)
{
	BufferStream writable(Stream::MODE_READ | Stream::MODE_WRITE, 10, nullptr);
	writable.Seek(5000, Stream::ORIGIN_START);
	EXPECT_EQ(writable.Capacity(), 10000);
	// The position stops at the old end, 10, and the size does not change; just the capacity
	// grows, to 2 * 5000.
	EXPECT_EQ(writable.Tell(), 10);
	EXPECT_EQ(writable.Size(), 10);

	BufferStream readOnly(Stream::MODE_READ, 10, nullptr);
	readOnly.Seek(4, Stream::ORIGIN_START);
	readOnly.Seek(5000, Stream::ORIGIN_START);
	// A read-only stream neither grows nor moves to its end; the seek is dropped and the position
	// stays at 4.
	EXPECT_EQ(readOnly.Tell(), 4);
	EXPECT_EQ(readOnly.Capacity(), 1024);
}

TEST(BufferStream, CloseOfAnOwnerReturnsToTheInlineBufferAndKeepsThePosition)
{
	BufferStream s(Stream::MODE_WRITE, 0, nullptr);
	std::vector<char> bytes(3000, 'a');
	s.Write(bytes.data(), 3000);
	s.Close();
	EXPECT_EQ(s.Size(), 0);
	EXPECT_EQ(s.Capacity(), 1024);
	// The position now lies beyond the empty data, so code that goes on using the stream must not
	// assume it is back at 0.
	EXPECT_EQ(s.Tell(), 3000);
}

TEST(BufferStream, WriteIntoACallersBlockTakesOnlyWhatFits)
{
	char block[8];
	std::memset(block, '.', sizeof(block));
	char guard[4] = {'g', 'g', 'g', 'g'};
	// The stream is told of 6 of the 8 bytes, so the last two dots would show a write past its
	// limit.
	BufferStream s(Stream::MODE_WRITE, 6, block);
	s.Seek(4, Stream::ORIGIN_START);
	// From position 4 of 6 there is room for two bytes; the return value tells the caller that the
	// write was cut short.
	EXPECT_EQ(s.Write("abcdef", 6), 2);
	EXPECT_EQ(s.Size(), 6);
	EXPECT_EQ(s.Tell(), 6);
	EXPECT_EQ(std::string(block, 8), "....ab..");
	EXPECT_EQ(s.Write("z", 1), 0);
	EXPECT_EQ(std::string(guard, 4), "gggg");
}

TEST(BufferStream, ReadDeliversWhatRemains)
{
	char data[] = "hello";
	BufferStream s(Stream::MODE_READ, 5, data);
	char out[8] = {};
	EXPECT_EQ(s.Read(out, 3), 3);
	EXPECT_EQ(s.Read(out, 8), 2);
	EXPECT_EQ(s.Read(out, 8), 0);
	// At the end the single-byte read returns 0, which a caller cannot tell from a zero byte in
	// the data.
	EXPECT_EQ(s.Read(), 0);

	// One byte at a time comes back sign-extended: 0xC8 reads as -56, 0x7F as 127.
	unsigned char bytes[] = {0xC8, 0x7F};
	BufferStream b(Stream::MODE_READ, 2, bytes);
	EXPECT_EQ(b.Read(), -56);
	EXPECT_EQ(b.Read(), 127);
}

TEST(BufferStream, GetBytesRefusesMoreThanRemains)
{
	char data[] = "abcdef";
	BufferStream s(Stream::MODE_READ, 6, data);
	// The result points into the stream's own data, not to a copy, and the position moves past the
	// bytes handed out.
	EXPECT_EQ(s.GetBytes(4), data);
	EXPECT_EQ(s.Tell(), 4);
	// Two bytes remain, so a request for three is refused whole rather than shortened as Read
	// would do, and the position stays.
	EXPECT_EQ(s.GetBytes(3), nullptr);
	EXPECT_EQ(s.GetBytes(-1), nullptr);
	EXPECT_EQ(s.Tell(), 4);
}

TEST(BufferStream, ReadStringTakesALengthByteAndTheBytesAfterIt)
{
	// The literals are split after the length byte because a hex escape would swallow the letters
	// a, b and c as further digits. The explicit lengths keep zero bytes in the data.
	const struct
	{
		std::string bytes;
		std::string text;
		int consumed;
	} cases[] = {
		{std::string("\x03" "abcX", 5), "abc", 4},
		{std::string("\x00" "X", 2), "", 1},
		{std::string("\x05" "ab", 3), "ab", 3},       // cut short by the end of the data
		{std::string(1, '\xC8') + std::string(200, 'q'), std::string(200, 'q'), 201}, // 200, not -56
		{std::string(), "", 0},
	};
	for (const auto& c : cases)
	{
		std::string data = c.bytes;
		BufferStream s(Stream::MODE_READ, static_cast<int>(data.size()), data.empty() ? nullptr : &data[0]);
		char* text = nullptr;
		EXPECT_EQ(s.ReadString(&text), c.consumed);
		// ReadString allocates the text with new[] and leaves it to the caller to free. An empty
		// result is also an allocated, terminated string.
		std::unique_ptr<char[]> owned(text);
		EXPECT_EQ(std::string(text), c.text);
		EXPECT_EQ(s.Tell(), c.consumed);
	}
}

TEST(BufferStream, AnUnopenedStreamDeliversNothing)
{
	BufferStream s;
	char byte = 'x';
	EXPECT_EQ(s.Read(&byte, 1), 0);
	EXPECT_EQ(s.Write(&byte, 1), 0);
	EXPECT_EQ(s.Tell(), 0);
}

TEST(BufferStream, AHandedOverBlockGrowsAndIsFreedByTheStream)
{
	// Must come from new[], since the last constructor argument passes ownership to the stream.
	// After the write below the pointer may be stale, so the contents are read through the stream.
	char* block = new char[4];
	std::memcpy(block, "abcd", 4);
	BufferStream s(Stream::MODE_READ | Stream::MODE_WRITE, 4, block, true);
	s.Seek(0, Stream::ORIGIN_END);
	EXPECT_EQ(s.Write("efgh", 4), 4);
	// Twice the need would be 16, but the capacity does not go below the 1024 of the inline
	// buffer.
	EXPECT_EQ(s.Capacity(), 1024);
	s.Seek(0, Stream::ORIGIN_START);
	EXPECT_EQ(std::string(s.GetBytes(8), 8), "abcdefgh");
}

TEST(BufferStream, AStreamToldNotToOwnItsInlineBufferDoesNotGrow)
{
	BufferStream s(Stream::MODE_READ | Stream::MODE_WRITE, 0, nullptr, false);
	const std::vector<char> bytes(1500, 'x');
	// Without ownership the stream may not replace its buffer, so the write is cut at 1024, just
	// as in a caller's block.
	EXPECT_EQ(s.Write(bytes.data(), 1500), 1024);
	EXPECT_EQ(s.Capacity(), 1024);
	EXPECT_EQ(s.Size(), 1024);
}
