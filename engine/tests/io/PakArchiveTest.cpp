// PAK archives built by the fixture writer: entries and their names, the signature test, and directories
// or entries that claim more than the file holds.
#include "CPakReader.h"
#include "FileTestSupport.h"
#include "fixtures/PakWriter.h"

#include <gtest/gtest.h>

namespace zaz
{
namespace io
{
namespace
{
// Writes PAK archives into a scratch folder, opens them through CPakReader and checks which
// entries it lists and what they contain. Bytes come from the fixture writer, and readerOver()
// turns them into a reader, while contentOf() reads one entry to its end. The tests on false
// claims patch the finished bytes: the directory position is at offset 4 of the header, its length
// at offset 8, and a directory entry takes 64 bytes. Readers and opened entries are separately
// counted and must both be dropped.
class PakArchiveTest : public testing::Test
{
protected:
	// The caller owns the returned reader. Calls write to the same archive.pak, so a test drops
	// one reader before it asks for the next.
	CPakReader* readerOver(const fixtures::ByteWriter& archive, bool ignoreCase = true, bool ignorePaths = true)
	{
		const std::string path = Folder / "archive.pak";
		EXPECT_TRUE(archive.saveTo(path));
		IReadFile* file = createReadFile(path.c_str());
		EXPECT_NE(nullptr, file);
		CPakReader* reader = new CPakReader(file, ignoreCase, ignorePaths);
		// The reader holds its own reference to the file, so the one from createReadFile() is
		// given back here.
		if (file)
			file->drop();
		return reader;
	}

	static std::string contentOf(CPakReader& reader, const char* name)
	{
		IReadFile* file = reader.openFile(name);
		// A visible text in place of null lets a missing entry fail the comparison instead of
		// crashing the test.
		if (!file)
			return "<no file>";
		const std::string content = test::readRest(*file);
		file->drop();
		return content;
	}

	test::ScratchFolder Folder;
};

// 7 + 45 + 4 characters fill the name field to its last byte, so no terminating zero is stored and
// a reader must stop at 56 by itself.
const std::string LongName = "folder/" + std::string(45, 'x') + ".bsp"; // exactly 56 bytes

fixtures::PakWriter sampleArchive()
{
	fixtures::PakWriter pak;
	pak.add("maps/e1m1.bsp", "first map").add("MAPS/E1M2.BSP", "second map").add("readme.txt", "read me");
	pak.add(LongName, "long");
	return pak;
}

TEST_F(PakArchiveTest, EntriesOpenAsWindowsWithTheirBytes)
{
	ASSERT_EQ(56u, LongName.size());
	CPakReader* reader = readerOver(sampleArchive().build());
	ASSERT_EQ(4u, reader->getFileCount());
	EXPECT_EQ("first map", contentOf(*reader, "e1m1.bsp"));
	// With both flags on, the requested name is folded and stripped of its folder just like the
	// stored ones.
	EXPECT_EQ("second map", contentOf(*reader, "Maps/E1m2.bsp"));
	EXPECT_EQ("read me", contentOf(*reader, "readme.txt"));
	EXPECT_EQ("long", contentOf(*reader, (std::string(45, 'x') + ".bsp").c_str()));

	IReadFile* file = reader->openFile("maps/e1m1.bsp");
	ASSERT_NE(nullptr, file);
	EXPECT_STREQ("e1m1.bsp", file->getFileName());
	EXPECT_EQ(9, file->getSize());
	reader->drop();
	EXPECT_EQ("first map", test::readRest(*file)) << "a window keeps the archive file alive";
	file->drop();
}

TEST_F(PakArchiveTest, NamesFollowTheCaseAndPathFlags)
{
	CPakReader* folded = readerOver(sampleArchive().build(), true, false);
	// With paths kept, the simple name still includes the folder, which is why the bare "e1m2.bsp"
	// is not found below.
	const SPakFileEntry* entry = folded->getFileInfo(folded->findFile("MAPS/E1M2.BSP"));
	EXPECT_STREQ("maps/e1m2.bsp", entry->fullName.c_str());
	EXPECT_STREQ("maps/e1m2.bsp", entry->simpleFileName.c_str());
	EXPECT_STREQ("maps/", entry->path.c_str());
	EXPECT_EQ(-1, folded->findFile("e1m2.bsp"));
	EXPECT_NE(-1, folded->findFile(LongName.c_str()));
	folded->drop();

	CPakReader* exact = readerOver(sampleArchive().build(), false, true);
	EXPECT_STREQ("e1m1.bsp", exact->getFileInfo(exact->findFile("e1m1.bsp"))->simpleFileName.c_str());
	EXPECT_EQ(-1, exact->findFile("e1m2.bsp"));
	EXPECT_NE(-1, exact->findFile("E1M2.BSP"));
	exact->drop();
}

TEST_F(PakArchiveTest, OnlyPAInTheFirstTwoBytesIsAccepted)
{
	struct Case
	{
		const char* signature;
		bool accepted;
	} const cases[] = {{"PACK", true}, {"PAxx", true}, {"PBCK", false}, {"XACK", false}, {"pack", false}};
	for (const Case& c : cases)
	{
		CPakReader* reader = readerOver(sampleArchive().build(c.signature));
		// A refused signature still gives a reader, one without entries.
		EXPECT_EQ(c.accepted ? 4u : 0u, reader->getFileCount()) << c.signature;
		reader->drop();
	}
}

TEST_F(PakArchiveTest, DirectoryLengthCountsWholeEntriesInsideTheFile)
{
	fixtures::PakWriter pak;
	pak.add("one", "1").add("two", "2");
	struct Case
	{
		uint32_t directoryLength;
		u32 entries;
	} const cases[] = {{100, 1}, {63, 0}, {128, 2}, {0xFFFFFFC0u, 2}};
	// Two entries take 128 bytes. A length of 100 covers one whole entry, 63 none, and 0xFFFFFFC0
	// claims over 67 million, of which the file holds two.
	for (const Case& c : cases)
	{
		fixtures::ByteWriter archive = pak.build();
		archive.patchU32le(8, c.directoryLength);
		CPakReader* reader = readerOver(archive);
		EXPECT_EQ(c.entries, reader->getFileCount()) << c.directoryLength;
		reader->drop();
	}

	fixtures::ByteWriter farAway = pak.build();
	// The directory now starts far beyond the end of the file, so nothing can be listed.
	farAway.patchU32le(4, 0x7FFFFFFF);
	CPakReader* reader = readerOver(farAway);
	EXPECT_EQ(0u, reader->getFileCount());
	reader->drop();
}

TEST_F(PakArchiveTest, EntriesReachingPastTheFileAreNotListed)
{
	fixtures::PakWriter pak;
	pak.add("good", "good").add("long", "data").add("far", "away");
	fixtures::ByteWriter archive = pak.build();
	// Within an entry the name starts at 0, the position at 56 and the length at 60. Entry n
	// begins n * 64 bytes into the directory.
	const size_t directory = pak.directoryOffset();
	archive.patchU32le(directory + 64 + 60, 1000);       // length of "long"
	// Read as a signed number this is -16, so neither a signed nor an unsigned view may let it
	// pass.
	archive.patchU32le(directory + 128 + 56, 0xFFFFFFF0); // position of "far"
	CPakReader* reader = readerOver(archive);
	EXPECT_EQ(1u, reader->getFileCount());
	EXPECT_EQ("good", contentOf(*reader, "good"));
	EXPECT_EQ(nullptr, reader->openFile("long"));
	EXPECT_EQ(nullptr, reader->openFile("far"));
	reader->drop();
}

TEST_F(PakArchiveTest, ShortAndEmptyFilesHaveNoEntries)
{
	// Nothing at all, a cut signature, and a header that ends before the directory length. The
	// explicit 8 keeps the zero bytes, at which the literal would otherwise end.
	for (const std::string& content : {std::string(), std::string("PA"), std::string("PACK\x0c\0\0\0", 8)})
	{
		fixtures::ByteWriter archive;
		archive.text(content);
		CPakReader* reader = readerOver(archive);
		EXPECT_EQ(0u, reader->getFileCount());
		EXPECT_EQ(-1, reader->findFile("x"));
		reader->drop();
	}
}
} // namespace
} // namespace io
} // namespace zaz
