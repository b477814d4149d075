// Typed reads and writes in both byte orders, over records written by python3's struct module.
#include "io/DataStream.h"

#include "io/BufferStream.h"
#include "support/Python.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
// Checks that DataStream decodes and encodes numbers, strings and single bytes in either byte
// order on top of a BufferStream. The reading tests build a Reader over literal bytes or a record
// packed by Python, then read the values in the order they lie there, since reads move one shared
// position on. Reading past the end yields zeros and sets a failure flag, which is queried apart
// from the values.
struct Reader
{
	explicit Reader(const std::string& bytes, DataStream::endian order)
		: data(bytes)
		, buffer(Stream::MODE_READ, static_cast<int>(data.size()), data.empty() ? nullptr : &data[0])
		, stream(buffer, order)
	{
	}
	// Must stay declared before buffer and stream: members are built in declaration order, buffer
	// takes the address of these bytes and stream works on buffer.
	std::string data;
	BufferStream buffer;
	DataStream stream;
};

// One record: short, unsigned short, int, float, a 32-bit-length string, a 16-bit-length string, byte.
const char* const kRecord =
	"import struct,sys;o=\"%s\";"
	"sys.stdout.buffer.write(struct.pack(o+\"hHif\",-2,65000,-123456789,2.5)"
	"+struct.pack(o+\"I\",5)+b\"abcde\"+struct.pack(o+\"H\",3)+b\"xyz\"+struct.pack(\"b\",-7))";

// With < or > struct packs standard sizes without padding, so the record is 12 bytes of numbers,
// 4+5 and 2+3 bytes of strings and one last byte, 27 in all.
std::string record(char order)
{
	std::string program = kRecord;
	program.replace(program.find("%s"), 2, std::string(1, order));
	return pythonOutput(program);
}

void expectRecord(Reader& r)
{
	DataStream& s = r.stream;
	EXPECT_EQ(s.ReadShort(), -2);
	EXPECT_EQ(s.ReadUnsignedShort(), 65000);
	EXPECT_EQ(s.ReadInt(), -123456789);
	EXPECT_FLOAT_EQ(s.ReadFloat(), 2.5f);
	std::unique_ptr<char[]> text(s.ReadAndAllocateString());
	EXPECT_STREQ(text.get(), "abcde");
	char utf[8];
	EXPECT_STREQ(s.ReadUTF(utf, sizeof(utf)), "xyz");
	EXPECT_EQ(s.ReadByte(), -7);
	EXPECT_FALSE(s.Failed());
	// Ending exactly at the size shows that the reads together took the whole record, with no byte
	// left over.
	EXPECT_EQ(s.Tell(), static_cast<int>(r.data.size()));
}
} // namespace

TEST(DataStream, ReadsBigEndianRecordsFromPython)
{
	Reader r(record('>'), DataStream::BIG_END);
	ASSERT_EQ(r.data.size(), 27u);
	expectRecord(r);
}

TEST(DataStream, ReadsLittleEndianRecordsFromPython)
{
	Reader r(record('<'), DataStream::LITTLE_END);
	ASSERT_EQ(r.data.size(), 27u);
	expectRecord(r);
}

TEST(DataStream, ShortReadsGiveZeroAndReportTheFailure)
{
	Reader r(std::string("\x01\x02\x03", 3), DataStream::LITTLE_END);
	EXPECT_EQ(r.stream.ReadInt(), 0x030201); // missing bytes count as zero bytes
	EXPECT_TRUE(r.stream.Failed());
	r.stream.ClearFailure();
	EXPECT_EQ(r.stream.ReadInt(), 0);
	EXPECT_EQ(r.stream.ReadFloat(), 0.0f);
	EXPECT_EQ(r.stream.ReadByte(), 0);
	EXPECT_EQ(r.stream.Peek4(), 0);
	EXPECT_EQ(r.stream.Peek1(), 0);
	// No bytes are left, so the length reads as 0; the result is still an allocated empty string,
	// not null.
	std::unique_ptr<char[]> text(r.stream.ReadAndAllocateString());
	EXPECT_STREQ(text.get(), "");
	EXPECT_TRUE(r.stream.Failed());
}

TEST(DataStream, SignAndWidthOfSmallValues)
{
	Reader r(std::string("\xFF\xFF\xFF", 3), DataStream::LITTLE_END);
	EXPECT_EQ(r.stream.Peek2(), 65535);
	EXPECT_EQ(r.stream.ReadShort(), -1);
	// Back to the first two bytes, so that the same 0xFFFF just read as -1 is read again as
	// unsigned.
	r.stream.Seek(0, Stream::ORIGIN_START);
	EXPECT_EQ(r.stream.ReadUnsignedShort(), 65535);
	EXPECT_EQ(r.stream.Peek1(), 255);
	EXPECT_EQ(r.stream.ReadUnsignedByte(), -1);
}

TEST(DataStream, EveryByteButZeroIsTrue)
{
	std::string bytes;
	for (int b = 0; b < 256; ++b)
		bytes.push_back(static_cast<char>(b));
	Reader r(bytes, DataStream::BIG_END);
	for (int b = 0; b < 256; ++b)
		EXPECT_EQ(r.stream.ReadBoolean(), b != 0) << "byte " << b; // 0x80 to 0xFF too, read as negative bytes
	EXPECT_FALSE(r.stream.Failed());
}

TEST(DataStream, PeekAndSkipDoNotLoseValues)
{
	Reader r(std::string("\x00\x00\x01\x02", 4), DataStream::BIG_END);
	EXPECT_EQ(r.stream.Peek4(), 258);
	EXPECT_EQ(r.stream.ReadInt(), 258);
	// Goes back over the int just read, so a negative count must move the position backwards.
	r.stream.Skip(-4);
	EXPECT_EQ(r.stream.ReadInt(), 258);
}

TEST(DataStream, HostileStringLengthCostsOnlyTheBytesThatExist)
{
	// The length reads as 0xFFFFFFF0 with only 3 bytes behind it. The literal is split because abc
	// are hex digits and would otherwise join the \xFF escape.
	Reader r(std::string("\xF0\xFF\xFF\xFF" "abc", 7), DataStream::LITTLE_END);
	std::unique_ptr<char[]> text(r.stream.ReadAndAllocateString());
	EXPECT_STREQ(text.get(), "abc");
	EXPECT_TRUE(r.stream.Failed());
}

TEST(DataStream, StringsLongerThanTheCapacityAreCutAndSkipped)
{
	Reader r(std::string("\x00\x00\x00\x06" "abcdef" "\x00\x00\x00\x07" "\x00\x04" "wxyz" "\x00\x00\x00\x09", 24),
	         DataStream::BIG_END);
	// Room for three characters and the terminator: abc is kept and def skipped, so the int that
	// follows still reads as 7.
	char buffer[4];
	EXPECT_STREQ(r.stream.ReadString(buffer, sizeof(buffer)), "abc");
	EXPECT_EQ(r.stream.ReadInt(), 7);
	EXPECT_STREQ(r.stream.ReadUTF(buffer, sizeof(buffer)), "wxy");
	EXPECT_EQ(r.stream.ReadInt(), 9);
	EXPECT_FALSE(r.stream.Failed());
}

TEST(DataStream, WritesInTheChosenByteOrder)
{
	BufferStream out(Stream::MODE_WRITE, 0, nullptr);
	DataStream be(out, DataStream::BIG_END);
	be.WriteUTF("abc");
	be.WriteInt(258);
	be.WriteShort(-2);
	// Writes to the same buffer as be, so its bytes follow the 11 already there; of 0x1FF below
	// only the low byte, 0xFF, is stored.
	DataStream le(out, DataStream::LITTLE_END);
	le.WriteInt(258);
	le.WriteBoolean(true);
	le.WriteByte(0x1FF);
	out.Seek(0, Stream::ORIGIN_START);
	EXPECT_EQ(std::string(out.GetBytes(out.Size()), out.Size()),
	          std::string("\x00\x03" "abc" "\x00\x00\x01\x02" "\xFF\xFE" "\x02\x01\x00\x00" "\x01\xFF", 17));
}

TEST(DataStream, CloseLeavesTheUnderlyingStreamOpenAndInPlace)
{
	Reader r(std::string("\x01\x02\x03\x04\x05", 5), DataStream::LITTLE_END);
	r.stream.ReadShort();
	r.stream.Close();
	// The short took two bytes, so the buffer itself goes on with the third.
	EXPECT_EQ(r.buffer.Tell(), 2);
	EXPECT_EQ(r.buffer.Read(), 3);
}
