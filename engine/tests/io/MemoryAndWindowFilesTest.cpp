// Memory files and windows onto other files: reads and seeks at and beyond both ends, windows cut at
// the end of their file, and windows that share one underlying file.
#include "CLimitReadFile.h"
#include "CMemoryReadFile.h"
#include "FileTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace zaz
{
namespace io
{
namespace
{
// Pins down how read files over memory, and limited windows onto another read file, behave at
// their edges. The memory tests mostly use ten digits, so that position and content can be read
// off each other. The window tests share a fixture with a 200-byte underlying file: it is moved to
// the wanted start, and then a window is created there. Files are reference counted, and those
// made by the create functions are released with drop().
const std::string Digits = "0123456789";

// The last argument leaves the block with the caller, so text must outlive the returned file.
IReadFile* memoryFileOver(const std::string& text)
{
	return createMemoryReadFile(const_cast<char*>(text.data()), static_cast<long>(text.size()), "mem", false);
}

TEST(MemoryReadFile, ReadStopsAtTheEnd)
{
	IReadFile* file = memoryFileOver(Digits);
	char buffer[8] = {};
	ASSERT_TRUE(file->seek(8));
	EXPECT_EQ(2, file->read(buffer, 5));
	EXPECT_EQ("89", std::string(buffer, 2));
	EXPECT_EQ(0, file->read(buffer, 5));
	EXPECT_EQ(10, file->getPos());
	file->drop();
}

TEST(MemoryReadFile, SeeksReachBothEndsAndNoFurther)
{
	struct Case
	{
		long start;
		long position;
		bool relative;
		bool accepted;
		// A refused seek must leave the position at start: from 3, a relative -4 would land on -1
		// and is refused.
		long positionAfter;
	} const cases[] = {
	    {3, 10, false, true, 10}, // the end itself
	    {3, 11, false, false, 3}, // past the end
	    {3, 0, false, true, 0},   // the start
	    {3, -1, false, false, 3}, // before the start
	    {3, -3, true, true, 0},   // back to the start
	    {3, -4, true, false, 3},  // back past the start
	    {3, 7, true, true, 10},
	    {3, 8, true, false, 3},
	};
	for (const Case& c : cases)
	{
		IReadFile* file = memoryFileOver(Digits);
		ASSERT_TRUE(file->seek(c.start));
		EXPECT_EQ(c.accepted, file->seek(c.position, c.relative)) << c.position << " relative " << c.relative;
		EXPECT_EQ(c.positionAfter, file->getPos()) << c.position << " relative " << c.relative;
		file->drop();
	}
}

TEST(MemoryReadFile, OwnsTheBlockOnlyWhenAsked)
{
	// With the flag the file frees the block (the sanitizer build reports a leak otherwise).
	char* block = new char[4]{'a', 'b', 'c', 'd'};
	IReadFile* owning = createMemoryReadFile(block, 4, "owned", true);
	// Starts at -1 so that the 0 below proves getBuffer() wrote it.
	long position = -1;
	EXPECT_EQ(block, owning->getBuffer(&position));
	EXPECT_EQ(0, position);
	EXPECT_TRUE(owning->isAllInMemory());
	owning->drop();
}

TEST(MemoryReadFile, SetServesANewBlockFromTheStart)
{
	std::string first = "first";
	std::string second = "second block";
	CMemoryReadFile file(first.data(), static_cast<long>(first.size()), nullptr, false);
	EXPECT_STREQ("", file.getFileName());
	EXPECT_TRUE(file.isValid());
	ASSERT_TRUE(file.seek(3));
	file.set(second.data(), static_cast<long>(second.size()), "renamed");
	EXPECT_EQ(0, file.getPos());
	EXPECT_EQ(12, file.getSize());
	EXPECT_STREQ("renamed", file.getFileName());
	// Hands the file its own name, which may lie in the storage that set() overwrites; the name
	// has to survive that.
	file.set(nullptr, 0, file.getFileName());
	EXPECT_STREQ("renamed", file.getFileName());
	EXPECT_FALSE(file.isValid());
}

class WindowTest : public testing::Test
{
protected:
	WindowTest()
	{
		// Byte i holds the value i, so a window's content shows its offset.
		for (int i = 0; i < 200; ++i)
			Content.push_back(static_cast<char>(i));
		// Content must be complete by now: a later push_back could move the characters the file
		// points to.
		Underlying = memoryFileOver(Content);
	}
	~WindowTest() override { Underlying->drop(); }

	IReadFile* windowAt(long start, long size)
	{
		// The window starts where the underlying file stands, so this seek picks its first byte.
		Underlying->seek(start);
		return createLimitReadFile("window", Underlying, size);
	}

	std::string Content;
	IReadFile* Underlying;
};

TEST_F(WindowTest, SeeksStayInsideTheWindow)
{
	IReadFile* window = windowAt(50, 100);
	EXPECT_TRUE(window->seek(0));
	EXPECT_EQ(0, window->getPos());
	EXPECT_TRUE(window->seek(100));
	EXPECT_FALSE(window->seek(101));
	EXPECT_FALSE(window->seek(-1));
	ASSERT_TRUE(window->seek(10));
	EXPECT_FALSE(window->seek(-11, true));
	EXPECT_EQ(10, window->getPos());
	// A relative seek past the end stops at the end.
	EXPECT_TRUE(window->seek(500, true));
	EXPECT_EQ(100, window->getPos());
	window->drop();
}

TEST_F(WindowTest, ReadsReturnOnlyTheWindowsBytes)
{
	IReadFile* window = windowAt(50, 100);
	EXPECT_EQ(Content.substr(50, 100), test::readRest(*window));
	ASSERT_TRUE(window->seek(90));
	char buffer[20];
	// Position 90 is byte 140 of the file: 60 bytes follow there, but the window ends after 10.
	EXPECT_EQ(10, window->read(buffer, 20));
	EXPECT_EQ(Content.substr(140, 10), std::string(buffer, 10));
	EXPECT_EQ(0, window->read(buffer, 20));
	window->drop();
}

TEST_F(WindowTest, AWindowPastTheEndOfItsFileIsCutThere)
{
	IReadFile* window = windowAt(150, 100);
	EXPECT_EQ(50, window->getSize());
	EXPECT_FALSE(window->seek(51));
	EXPECT_EQ(Content.substr(150), test::readRest(*window));
	window->drop();

	// Position 200 is the end of the file, a valid seek target with nothing after it.
	IReadFile* beyond = windowAt(200, 10);
	EXPECT_EQ(0, beyond->getSize());
	beyond->drop();
}

TEST_F(WindowTest, WindowsOntoOneFileDoNotDisturbEachOther)
{
	IReadFile* a = windowAt(0, 100);
	IReadFile* b = windowAt(100, 100);
	char first[10], second[10], third[10];
	ASSERT_EQ(10, a->read(first, 10));
	ASSERT_EQ(10, b->read(second, 10));
	Underlying->seek(3); // somebody else moves the file too
	// Has to continue at byte 10 although b and the seek moved the shared file, so a window must
	// set the file to its own position before it reads.
	ASSERT_EQ(10, a->read(third, 10));
	EXPECT_EQ(Content.substr(0, 10), std::string(first, 10));
	EXPECT_EQ(Content.substr(100, 10), std::string(second, 10));
	EXPECT_EQ(Content.substr(10, 10), std::string(third, 10));
	a->drop();
	b->drop();
}

TEST_F(WindowTest, KeepsItsFileAliveAndReportsNoBuffer)
{
	IReadFile* window = windowAt(20, 5);
	// One reference is the fixture's, the other the window's.
	EXPECT_EQ(2, Underlying->getReferenceCount());
	EXPECT_EQ(nullptr, window->getBuffer(nullptr));
	EXPECT_STREQ("window", window->getFileName());
	window->drop();
	EXPECT_EQ(1, Underlying->getReferenceCount());
}
} // namespace
} // namespace io
} // namespace zaz
