// File streams under the application folder, whole-file loading and file-backed memory streams.
#include "io/FileStream.h"

#include "io/ResStream.h"
#include "support/TempAppFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// Checks how FileStream opens, changes and loads files in a temporary application folder, and how
// ResStream serves a whole file from memory. The tests put files there through TempAppFolder, act
// on them through a stream, and compare the bytes or sizes. Streams that wrote are closed before
// their file is read back. Missing files must give failed opens, null blocks or empty streams.
TEST(FileStream, OpenModesCreateTruncateAndUpdate)
{
	TempAppFolder app;
	app.write("data.bin", "0123456789");

	// Reading and writing without MODE_CREATE keeps the content: ab replaces 23 at offset 2 and
	// the other eight bytes stay.
	FileStream update;
	ASSERT_TRUE(update.Open("data.bin", Stream::MODE_READ | Stream::MODE_WRITE));
	EXPECT_EQ(update.Size(), 10);
	update.Seek(2, Stream::ORIGIN_START);
	update.Write("ab", 2);
	update.Close();
	EXPECT_EQ(app.read("data.bin"), "01ab456789");

	// Adding MODE_CREATE empties the existing file on opening; the leading ./ still names the same
	// file.
	FileStream truncate;
	ASSERT_TRUE(truncate.Open("./data.bin", Stream::MODE_READ | Stream::MODE_WRITE | Stream::MODE_CREATE));
	EXPECT_EQ(truncate.Size(), 0);
	truncate.Write("new", 3);
	truncate.Close();
	EXPECT_EQ(app.read("data.bin"), "new");

	FileStream append;
	ASSERT_TRUE(append.Open("data.bin", Stream::MODE_APPEND));
	append.Write("+", 1);
	append.Close();
	EXPECT_EQ(app.read("data.bin"), "new+");
}

TEST(FileStream, BrtexNamesOpenTheTgaFile)
{
	TempAppFolder app;
	app.write("logo.tga", "TGA");
	FileStream s;
	ASSERT_TRUE(s.Open("logo.brtex", Stream::MODE_READ));
	char bytes[3];
	EXPECT_EQ(s.Read(bytes, 3), 3);
	EXPECT_EQ(std::string(bytes, 3), "TGA");
	// Only logo.tga exists, so the name is mapped even where .brtex is not at its end.
	EXPECT_TRUE(s.Open("logo.brtex.extra", Stream::MODE_READ));
}

TEST(FileStream, MissingFileFailsAndTheClosedStreamIsHarmless)
{
	TempAppFolder app;
	FileStream s("missing.bin", Stream::MODE_READ);
	EXPECT_FALSE(s.IsFileOpen());
	EXPECT_FALSE(s.Open("missing.bin", Stream::MODE_READ));
	char byte;
	EXPECT_EQ(s.Read(&byte, 1), 0);
	EXPECT_EQ(s.Write(&byte, 1), 0);
	s.Seek(3, Stream::ORIGIN_START);
	EXPECT_EQ(s.Tell(), 0);
}

TEST(FileStream, LoadReadsTheWholeFile)
{
	TempAppFolder app;
	// The zero byte in the middle shows that the size comes from the file, not from a string's
	// end.
	app.write("sub/whole.bin", std::string("a\0b", 3));
	int size = -1;
	std::unique_ptr<char[]> block(FileStream::Load("sub/whole.bin", &size, false));
	ASSERT_TRUE(block);
	EXPECT_EQ(size, 3);
	EXPECT_EQ(std::string(block.get(), 3), std::string("a\0b", 3));

	size = -1;
	EXPECT_EQ(FileStream::Load("missing.bin", &size, false), nullptr);
	// A failed load leaves the caller's size as it was.
	EXPECT_EQ(size, -1);
}

TEST(ResStream, ReadsAWholeFileFromMemory)
{
	TempAppFolder app;
	app.write("table.array", "payload");
	ResStream s("table.array", Stream::MODE_READ);
	EXPECT_TRUE(s.IsLoadedFromFile());
	EXPECT_EQ(s.Size(), 7);
	char bytes[7];
	EXPECT_EQ(s.Read(bytes, 7), 7);
	EXPECT_EQ(std::string(bytes, 7), "payload");
}

TEST(ResStream, MissingFileAndResourceIdsGiveEmptyStreams)
{
	TempAppFolder app;
	ResStream missing("missing.array", Stream::MODE_READ);
	ResStream byId(7);
	for (ResStream* s : {&missing, &byId})
	{
		char byte;
		EXPECT_EQ(s->Read(&byte, 1), 0);
		EXPECT_EQ(s->Size(), 0);
		EXPECT_FALSE(s->IsLoadedFromFile());
	}
}
