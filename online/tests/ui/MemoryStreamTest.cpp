// Typed reads and writes, positions and bounds of the memory stream.
#include "CKestraMemoryStream.h"

#include <gtest/gtest.h>

#include <cstdint>

using kestra::CKestraMemoryStream;

TEST(MemoryStream, ReadsIntegersInBothByteOrders)
{
	uint8_t bytes[] = {0x01, 0x02, 0x03, 0x04};
	CKestraMemoryStream stream(bytes, 4);
	EXPECT_EQ(stream.ReadIntLE(), 0x04030201);
	ASSERT_EQ(stream.SetPosition(0), 1);
	EXPECT_EQ(stream.ReadIntBE(), 0x01020304);
	EXPECT_EQ(stream.GetPosition(), 4);
	// Skip moves relative to the current position, 4 - 2 = 2, and returns 1 for success rather
	// than the new position.
	EXPECT_EQ(stream.Skip(-2), 1);
	EXPECT_EQ(stream.GetPosition(), 2);
}

TEST(MemoryStream, SignAndZeroExtension)
{
	uint8_t bytes[] = {0xFF, 0x80};
	CKestraMemoryStream stream(bytes, 2);
	struct Case
	{
		int (CKestraMemoryStream::*read)();
		int expected;
	};
	// Little-endian FF 80 is 0x80FF, 33023 unsigned and 33023 - 65536 = -32513 signed; big-endian
	// it is 0xFF80, 65408 or -128.
	const Case cases[] = {
		{&CKestraMemoryStream::ReadShortLE, -32513}, {&CKestraMemoryStream::ReadUShortLE, 33023},
		{&CKestraMemoryStream::ReadShortBE, -128},   {&CKestraMemoryStream::ReadUShortBE, 65408},
		{&CKestraMemoryStream::ReadByte, -1},        {&CKestraMemoryStream::ReadUByte, 255},
	};
	for (const Case& c : cases)
	{
		// Each read advances the position, so every case has to start again from the first byte.
		stream.SetPosition(0);
		EXPECT_EQ((stream.*c.read)(), c.expected);
	}
}

TEST(MemoryStream, WritesTheLowBitsInBothByteOrders)
{
	// The writes below need 1 + 2 + 2 + 4 + 4 = 13 bytes, so the last integer is cut after two and
	// the position stops at 11.
	CKestraMemoryStream stream(11);
	stream.WriteByte(0x1FF);
	stream.WriteShortLE(0x12345);
	stream.WriteShortBE(0x1234);
	stream.WriteIntLE(0x0A0B0C0D);
	stream.WriteIntBE(-2);
	const uint8_t expected[] = {0xFF, 0x45, 0x23, 0x12, 0x34, 0x0D, 0x0C, 0x0B, 0x0A, 0xFF, 0xFF};
	ASSERT_EQ(stream.GetPosition(), 11);
	for (int i = 0; i < 10; ++i)
		EXPECT_EQ(stream.GetData()[i], expected[i]) << i;
}

TEST(MemoryStream, StaysInsideItsBuffer)
{
	uint8_t bytes[] = {1, 2, 3, 4, 5, 6};
	CKestraMemoryStream stream(bytes, 4); // the last two bytes are not the stream's
	uint8_t out[8] = {};
	EXPECT_EQ(stream.Read(out, 8), 4);
	EXPECT_EQ(stream.Read(out, 1), 0);
	EXPECT_EQ(stream.ReadIntLE(), 0) << "a read past the end sees zero bytes";
	EXPECT_EQ(stream.Write(out, 1), 0);
	EXPECT_EQ(bytes[4], 5);

	EXPECT_EQ(stream.SetPosition(2), 1);
	EXPECT_EQ(stream.ReadIntLE(), 0x0403) << "the missing high bytes read as zero";
	EXPECT_EQ(stream.SetPosition(5), 0);
	EXPECT_EQ(stream.SetPosition(-1), 0);
	// The short read ended at 4, so these skips would land on 5 and -1, both outside 0 to 4.
	EXPECT_EQ(stream.Skip(1), 0);
	EXPECT_EQ(stream.Skip(-5), 0);
	EXPECT_EQ(stream.GetPosition(), 4) << "refused moves leave the position";
	EXPECT_EQ(stream.Read(out, -3), 0);
}

TEST(MemoryStream, CloseForgetsTheBufferAndLeavesACallersBytes)
{
	uint8_t bytes[] = {9, 8, 7};
	{
		CKestraMemoryStream stream(bytes, 3);
		stream.ReadByte();
		stream.Close();
		EXPECT_EQ(stream.GetData(), nullptr);
		EXPECT_EQ(stream.GetPosition(), 1);
		EXPECT_EQ(stream.GetLength(), 3);
		uint8_t out = 0;
		// Position 1 and length 3 would still allow this read; it returns 0 because the buffer is
		// gone.
		EXPECT_EQ(stream.Read(&out, 1), 0);
	}
	// Checked after the scope ends, so the caller's array has outlived both Close and the
	// destructor.
	EXPECT_EQ(bytes[0], 9);
	EXPECT_EQ(bytes[2], 7);

	CKestraMemoryStream owned(16);
	EXPECT_EQ(owned.GetLength(), 16);
	owned.Close(); // frees the block; ASan reports a leak or a double free otherwise
	EXPECT_EQ(CKestraMemoryStream(-5).GetLength(), 0);
}
