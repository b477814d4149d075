// The file stream and raw file: mode bits, path mapping, lengths and seeks.
#include "CKestraFileStream.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <cstring>

using kestra::CKestraFileStream;
using kestra::CKestraRawFile;

// Exercises the raw file and the stream with small files in a test folder: how mode bits pick a
// stdio mode, how reads and seeks move the position, and what is left after writing, appending or
// a failed open. In the mode table bit 1 wins over 8 (9 gives "rb"), bit 2 also wins over 8 (10
// gives "wb"), and no bit at all means reading.
TEST(FileStream, ModeBitsChooseTheStdioMode)
{
	struct Case
	{
		int mode;
		const char* stdio;
	};
	const Case cases[] = {{1, "rb"}, {9, "rb"}, {8, "ab"}, {2, "wb"}, {4, "wb"}, {10, "wb"}, {0, "rb"}};
	for (const Case& c : cases)
		EXPECT_STREQ(CKestraRawFile::StdioMode(c.mode), c.stdio) << c.mode;
}

TEST(FileStream, OpensNamesInTheApplicationFolderAndReportsReadOnly)
{
	kestra_tests::TestFolder folder;
	folder.write("data.bin", std::vector<uint8_t>{0x10, 0x20, 0x30, 0x40, 0x50});

	CKestraFileStream stream;
	ASSERT_EQ(stream.Open("data.bin", 1), 1);
	EXPECT_TRUE(stream.IsReadOnly());
	EXPECT_EQ(stream.GetLength(), 5);
	EXPECT_EQ(stream.Skip(1), 1);
	EXPECT_EQ(stream.ReadShortBE(), 0x2030);
	EXPECT_EQ(stream.GetPosition(), 3) << "GetLength keeps the position";
	EXPECT_EQ(stream.SetPosition(4), 1);
	// Position 4 holds the last byte, 0x50, which a little-endian read takes as the lowest; the
	// other three count as zero.
	EXPECT_EQ(stream.ReadIntLE(), 0x50) << "bytes past the end read as zero";
	stream.Close();
	EXPECT_EQ(stream.GetLength(), 0);

	ASSERT_EQ(stream.Open("data.bin", 9), 1);
	// Mode 9 reads as mode 1 does, but its extra bit 8 stops it counting as read-only.
	EXPECT_FALSE(stream.IsReadOnly());
	EXPECT_EQ(stream.GetLength(), 5) << "mode 9 opens for reading";
}

TEST(FileStream, AppendsAndWrites)
{
	kestra_tests::TestFolder folder;
	{
		// The block destroys this stream before the file is opened again.
		CKestraFileStream stream;
		ASSERT_EQ(stream.Open("out.bin", 2), 1);
		stream.WriteIntBE(0x01020304);
	}
	{
		CKestraFileStream stream;
		ASSERT_EQ(stream.Open("out.bin", 8), 1);
		stream.WriteByte(5);
	}
	CKestraRawFile file;
	ASSERT_EQ(file.Open("out.bin", 1), 1);
	EXPECT_EQ(file.GetLength(), 5);
	// Whence 2 counts from the end: 5 - 1 puts the position on the appended byte.
	EXPECT_EQ(file.Seek(-1, 2), 1);
	uint8_t last = 0;
	EXPECT_EQ(file.Read(&last, 1), 1u);
	EXPECT_EQ(last, 5);
	EXPECT_EQ(file.Seek(0, 3), 0) << "an unknown whence does not seek";
	EXPECT_EQ(file.GetPosition(), 5);
}

TEST(FileStream, MissingFileFailsToOpenWithLengthZero)
{
	kestra_tests::TestFolder folder;
	CKestraFileStream stream;
	EXPECT_EQ(stream.Open("absent.pak", 1), 0);
	EXPECT_EQ(stream.GetLength(), 0);
	EXPECT_TRUE(stream.IsReadOnly()) << "the mode stays recorded";
	uint8_t out[4];
	EXPECT_EQ(stream.Read(out, 4), 0);
}
