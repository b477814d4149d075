// Disk read and write files: opening, sizes, reads and seeks, truncating and appending, and names that
// cannot be opened (missing, empty, a folder, a folder that does not exist), and files replaced whole.
#include "CFileSystem.h"
#include "CReadFile.h"
#include "CWriteFile.h"
#include "FileTestSupport.h"
#include "../../src/io/replaceFileAtomically.h"

#include <gtest/gtest.h>

#include <cstring>

namespace zaz
{
namespace io
{
namespace
{
// Exercises disk files through the factory functions and checks the outcome with plain standard
// streams, so reading and writing are not verified by each other. Written files are dropped before
// their contents are compared, which closes them first. The last two tests install a path mapper
// in a static member of CFileSystem that the whole process shares. They reset it before their
// first assertion, because a fatal one would leave the test with the mapper still in place.
TEST(DiskFiles, ReadFileReadsAndSeeksTheWholeFile)
{
	test::ScratchFolder folder;
	test::writeWholeFile(folder / "a.bin", "hello, disk");
	IReadFile* file = createReadFile((folder / "a.bin").c_str());
	ASSERT_NE(nullptr, file);
	EXPECT_EQ(11, file->getSize());
	EXPECT_EQ(folder / "a.bin", file->getFileName());
	// A disk file offers no memory block, so callers have to go through read.
	EXPECT_EQ(nullptr, file->getBuffer(nullptr));
	EXPECT_FALSE(file->isAllInMemory());
	ASSERT_TRUE(file->seek(7));
	EXPECT_EQ("disk", test::readRest(*file));
	// Reading left the position at the end, 11, so moving back by 4 gives 7.
	ASSERT_TRUE(file->seek(-4, true));
	EXPECT_EQ(7, file->getPos());
	file->drop();
}

TEST(DiskFiles, NamesThatCannotBeOpenedGiveNoFile)
{
	test::ScratchFolder folder;
	EXPECT_EQ(nullptr, createReadFile((folder / "missing").c_str()));
	// Opening a folder for reading can succeed on Linux, so a successful open alone does not prove
	// that the name is a file.
	EXPECT_EQ(nullptr, createReadFile(folder.Path.c_str())) << "a folder is no file";
	EXPECT_EQ(nullptr, createWriteFile((folder / "no/such/folder.txt").c_str(), false));

	// Built directly, the object exists even when nothing was opened. It then reads 0 bytes and
	// refuses to seek, where the factory returns null.
	CReadFile closed("");
	char buffer[4];
	EXPECT_FALSE(closed.isOpen());
	EXPECT_EQ(0, closed.read(buffer, 4));
	EXPECT_FALSE(closed.seek(0));
}

TEST(DiskFiles, WriteFileTruncatesOrAppends)
{
	test::ScratchFolder folder;
	const std::string path = folder / "out.txt";
	test::writeWholeFile(path, "old content");

	IWriteFile* file = createWriteFile(path.c_str(), false);
	ASSERT_NE(nullptr, file);
	EXPECT_EQ(3, file->write("new", 3));
	EXPECT_EQ(3, file->getPos());
	file->drop();
	EXPECT_EQ("new", test::readWholeFile(path));

	IWriteFile* appending = createWriteFile(path.c_str(), true);
	ASSERT_NE(nullptr, appending);
	// Seeking to the start does not redirect an appending file: the text still lands after "new".
	appending->seek(0);
	EXPECT_EQ(5, appending->write(" tail", 5));
	appending->drop();
	EXPECT_EQ("new tail", test::readWholeFile(path));
}

//! The application folder of the mapper below.
std::string s_applicationFolder;

// The result is allocated with new[] and handed to the caller; nothing here frees it. The mapper
// receives only a name, so the folder reaches it through the variable above.
c8* mapIntoApplicationFolder(const c8* name)
{
	const std::string mapped = s_applicationFolder + "/" + name;
	c8* result = new c8[mapped.size() + 1];
	std::memcpy(result, mapped.c_str(), mapped.size() + 1);
	return result;
}

TEST(DiskFiles, EveryDiskOpenGoesThroughTheApplicationPathMapper)
{
	test::ScratchFolder folder;
	test::writeWholeFile(folder / "data.txt", "mapped");
	s_applicationFolder = folder.Path;
	CFileSystem::ApplicationPathMapper = mapIntoApplicationFolder;

	IReadFile* read = createReadFile("data.txt");
	IWriteFile* written = createWriteFile("written.txt", false);
	CFileSystem::ApplicationPathMapper = nullptr;

	ASSERT_NE(nullptr, read);
	EXPECT_EQ("mapped", test::readRest(*read));
	// The file reports the name that was asked for, not the mapped path.
	EXPECT_STREQ("data.txt", read->getFileName());
	read->drop();
	ASSERT_NE(nullptr, written);
	written->drop();
	EXPECT_TRUE(std::filesystem::exists(folder / "written.txt"));
}

TEST(DiskFiles, AReplacedFileIsRenamedInTheApplicationFolderOrLeftAsItWas)
{
	test::ScratchFolder folder;
	test::writeWholeFile(folder / "save.txt", "earlier");
	s_applicationFolder = folder.Path;
	CFileSystem::ApplicationPathMapper = mapIntoApplicationFolder;
	IFileSystem* fileSystem = createFileSystem();
	// Builds a callback that succeeds only when every byte was written.
	const auto writeText = [](const char* text) {
		return [text](IWriteFile* file) { return file->write(text, std::strlen(text)) == s32(std::strlen(text)); };
	};

	const bool failed = replaceFileAtomically(fileSystem, "save.txt", [](IWriteFile*) { return false; });
	// Read at once, because the next replacement overwrites this content.
	const std::string afterFailure = test::readWholeFile(folder / "save.txt");
	const bool replaced = replaceFileAtomically(fileSystem, "save.txt", writeText("newer"));
	fileSystem->drop();
	CFileSystem::ApplicationPathMapper = nullptr;

	EXPECT_FALSE(failed);
	EXPECT_EQ("earlier", afterFailure);
	EXPECT_TRUE(replaced) << "the partial file and the target are both named through the mapping";
	EXPECT_EQ("newer", test::readWholeFile(folder / "save.txt"));
	EXPECT_FALSE(std::filesystem::exists(folder / "save.txt.part"));
}
} // namespace
} // namespace io
} // namespace zaz
