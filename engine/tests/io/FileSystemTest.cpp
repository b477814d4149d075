// The file system: search order over ZIP, PAK and folder archives and the disk, existence, archive
// registration, archives inside archives, path texts, working-folder changes and the file list.
#include "CFileList.h"
#include "CFileSystem.h"
#include "FileTestSupport.h"
#include "fixtures/PakWriter.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace zaz
{
namespace io
{
namespace
{
//! Each archive and the disk hold "name.txt" saying where it comes from, plus names of their own.
class FileSystemSearchTest : public testing::Test
{
protected:
	FileSystemSearchTest()
	{
		// Python's zipfile module builds the archives, so the reader is tested against an
		// independent writer. Both compressed and stored entries occur. A constructor cannot use
		// the fatal ASSERT macros, hence EXPECT.
		EXPECT_TRUE(test::runPython(Folder, R"(
import io, zipfile
for name in ('first', 'second'):
    with zipfile.ZipFile(name + '.zip', 'w') as z:
        z.writestr('name.txt', 'zip ' + name, zipfile.ZIP_DEFLATED)
        z.writestr(name + '.txt', name, zipfile.ZIP_STORED)
inner = io.BytesIO()
with zipfile.ZipFile(inner, 'w') as z:
    z.writestr('inner.txt', 'from the inner archive', zipfile.ZIP_DEFLATED)
with zipfile.ZipFile('outer.zip', 'w') as z:
    z.writestr('inner.zip', inner.getvalue(), zipfile.ZIP_STORED)
)"));
		fixtures::PakWriter pak;
		pak.add("name.txt", "pak").add("pak.txt", "pak only");
		EXPECT_TRUE(pak.build().saveTo(Folder / "archive.pak"));
		test::writeWholeFile(Folder / "folder/name.txt", "folder");
		test::writeWholeFile(Folder / "folder/folder.txt", "folder only");
		test::writeWholeFile(Folder / "name.txt", "disk");
	}

	std::string contentOf(const std::string& name)
	{
		IReadFile* file = FileSystem.createAndOpenFile(name.c_str());
		// The marker keeps a file that cannot be opened apart from one that is empty.
		if (!file)
			return "<no file>";
		const std::string content = test::readRest(*file);
		file->drop();
		return content;
	}

	bool addFolder() { return FileSystem.addFolderFileArchive((Folder / "folder").c_str(), true, true); }
	bool addPak() { return FileSystem.addPakFileArchive((Folder / "archive.pak").c_str(), true, true); }
	bool addZip(const char* name) { return FileSystem.addZipFileArchive((Folder / name).c_str(), true, true); }

	test::ScratchFolder Folder;
	CFileSystem FileSystem;
};

// Archives are added in the reverse of the search order, so each new kind hides the result of the
// one before.
TEST_F(FileSystemSearchTest, ZipThenPakThenFolderThenDisk)
{
	// No archive is registered yet, and a bare name would be sought in the process's working
	// folder, so the disk copy needs its full path.
	EXPECT_EQ("disk", contentOf(Folder / "name.txt"));
	ASSERT_TRUE(addFolder());
	EXPECT_EQ("folder", contentOf("name.txt"));
	ASSERT_TRUE(addPak());
	EXPECT_EQ("pak", contentOf("name.txt"));
	ASSERT_TRUE(addZip("second.zip"));
	ASSERT_TRUE(addZip("first.zip"));
	// Every kind keeps its place whatever the order of addition; within a kind the first added wins.
	EXPECT_EQ("zip second", contentOf("name.txt"));
	// This entry is only in the zip that is searched second, so a miss in one archive leads on to
	// the next.
	EXPECT_EQ("first", contentOf("first.txt"));
	EXPECT_EQ("pak only", contentOf("pak.txt"));
	EXPECT_EQ("folder only", contentOf("folder.txt"));
	EXPECT_EQ("<no file>", contentOf("nowhere.txt"));
}

TEST_F(FileSystemSearchTest, ExistFileAsksEveryArchiveAndTheDisk)
{
	ASSERT_TRUE(addZip("first.zip") && addPak() && addFolder());
	// The upper-case name is found through the archives, although each of them stores it in lower
	// case.
	for (const char* name : {"first.txt", "pak.txt", "folder.txt", "NAME.TXT"})
	{
		EXPECT_TRUE(FileSystem.existFile(name)) << name;
		EXPECT_TRUE(FileSystem.existFile(core::stringc(name))) << name;
	}
	EXPECT_TRUE(FileSystem.existFile((Folder / "name.txt").c_str()));
	EXPECT_FALSE(FileSystem.existFile("nowhere.txt"));
	EXPECT_FALSE(FileSystem.existFile(core::stringc("nowhere.txt")));
	EXPECT_FALSE(FileSystem.existFile(Folder.Path.c_str())) << "a folder is no file";
}

TEST_F(FileSystemSearchTest, ArchivesMayBeEntriesOfEarlierArchives)
{
	EXPECT_FALSE(addZip("missing.zip"));
	EXPECT_FALSE(FileSystem.addPakFileArchive((Folder / "missing.pak").c_str(), true, true));
	ASSERT_TRUE(addZip("outer.zip"));
	// The bare name is found as an entry of outer.zip, so the outer archive has to be registered
	// first.
	ASSERT_TRUE(FileSystem.addZipFileArchive("inner.zip", true, true));
	EXPECT_EQ("from the inner archive", contentOf("inner.txt"));
	// A file that is no archive still counts as an archive, with no entries.
	ASSERT_TRUE(FileSystem.addZipFileArchive((Folder / "folder/name.txt").c_str(), true, true));
	ASSERT_TRUE(FileSystem.addPakFileArchive((Folder / "folder/name.txt").c_str(), true, true));
	// Neither zip has an entry of this name, and the two text files registered as archives add
	// none.
	EXPECT_EQ("<no file>", contentOf("name.txt"));
}

TEST_F(FileSystemSearchTest, WorkingFolderChangesReachTheDiskAndAreRestored)
{
	// The working folder belongs to the whole process. Results are collected first and asserted
	// only after it is restored, so a failed expectation cannot leave other tests in a folder that
	// is about to be removed.
	char previous[4096];
	ASSERT_NE(nullptr, getcwd(previous, sizeof(previous)));
	EXPECT_FALSE(FileSystem.changeWorkingDirectoryTo((Folder / "no-such-folder").c_str()));
	ASSERT_TRUE(FileSystem.changeWorkingDirectoryTo(Folder.Path.c_str()));
	const std::string seen = contentOf("name.txt");
	const bool exists = FileSystem.existFile("folder/folder.txt");
	const std::string workingDirectory = FileSystem.getWorkingDirectory();
	ASSERT_TRUE(FileSystem.changeWorkingDirectoryTo(previous));
	EXPECT_EQ("disk", seen);
	EXPECT_TRUE(exists);
	// The reported working folder is empty text even after a successful change, so it cannot be
	// used to restore the earlier one; the test uses getcwd for that.
	EXPECT_EQ("", workingDirectory);
}

TEST(FileSystemPaths, FolderAndBaseNamesFollowTheTable)
{
	CFileSystem fileSystem;
	// Both slashes separate, and the last one of either kind counts. A name without a separator
	// has the folder ".", while "/c.txt" has an empty one. In "a.d/c" the last dot is at index 1,
	// before the base name starts at index 4, so nothing is left of the base name without its
	// extension.
	struct Case
	{
		const char* name;
		const char* dir;
		const char* basename;
		const char* basenameWithoutExtension;
	} const cases[] = {
	    {"a/b/c.txt", "a/b", "c.txt", "c"},
	    {"a/b\\c", "a/b", "c", "c"},
	    {"c.txt", ".", "c.txt", "c"},
	    {"", ".", "", ""},
	    {"/c.txt", "", "c.txt", "c"},
	    {"a/", "a", "", ""},
	    {"a/b.tar.gz", "a", "b.tar.gz", "b.tar"},
	    {"c", ".", "c", "c"},
	    {".txt", ".", ".txt", ""},
	    {"a.d/c", "a.d", "c", ""}, // the dot is sought in the whole name
	};
	for (const Case& c : cases)
	{
		EXPECT_STREQ(c.dir, fileSystem.getFileDir(c.name).c_str()) << c.name;
		EXPECT_STREQ(c.basename, fileSystem.getFileBasename(c.name, true).c_str()) << c.name;
		EXPECT_STREQ(c.basenameWithoutExtension, fileSystem.getFileBasename(c.name, false).c_str()) << c.name;
	}
	// The path comes back as given: the ".." is not resolved.
	EXPECT_STREQ("a/../b", fileSystem.getAbsolutePath("a/../b").c_str());
}

TEST(FileSystemFiles, MemoryFilesNeedABlock)
{
	CFileSystem fileSystem;
	EXPECT_EQ(nullptr, fileSystem.createMemoryReadFile(nullptr, 10, "none", true));
	// The block is a local array, so the file must not delete it.
	char block[] = "abc";
	IReadFile* file = fileSystem.createMemoryReadFile(block, 3, "block", false);
	ASSERT_NE(nullptr, file);
	EXPECT_EQ("abc", test::readRest(*file));
	file->drop();
}

TEST(FileSystemFiles, WriteFilesAreCreatedOnlyInExistingFolders)
{
	test::ScratchFolder folder;
	CFileSystem fileSystem;
	// The missing parent folder is not created; the call returns null.
	EXPECT_EQ(nullptr, fileSystem.createAndWriteFile((folder / "missing/out.txt").c_str(), false));
	IWriteFile* file = fileSystem.createAndWriteFile((folder / "out.txt").c_str(), false);
	ASSERT_NE(nullptr, file);
	file->write("x", 1);
	file->drop();
	EXPECT_EQ("x", test::readWholeFile(folder / "out.txt"));
}

TEST(FileList, HoldsOnlyTheParentFolder)
{
	CFileSystem fileSystem;
	IFileList* list = fileSystem.createFileList();
	ASSERT_EQ(1u, list->getFileCount());
	EXPECT_STREQ("..", list->getFileName(0));
	EXPECT_TRUE(list->isDirectory(0));
	const c8* full = list->getFullFileName(0);
	EXPECT_STREQ("..", full);
	// This compares pointers, not text: the second call returns the same buffer.
	EXPECT_EQ(full, list->getFullFileName(0)) << "built once";
	// Index 1 is one past the only entry and gives null or false instead of reading beyond the
	// list.
	EXPECT_EQ(nullptr, list->getFileName(1));
	EXPECT_EQ(nullptr, list->getFullFileName(1));
	EXPECT_FALSE(list->isDirectory(1));
	list->drop();
}

TEST(FileList, FoldersSortFirstThenNamesWithoutCase)
{
	CFileList::FileEntry folder, lower, upper, longer;
	folder.Name = "zzz";
	folder.isDirectory = true;
	lower.Name = "abc";
	upper.Name = "ABD";
	longer.Name = "abcd";
	// The folder comes first although "zzz" sorts after "abc" by name.
	EXPECT_TRUE(folder < lower);
	// Byte order would put "ABD" first, since capitals have lower codes; without case, c comes
	// before d.
	EXPECT_TRUE(lower < upper);
	// When one name begins with the other, the shorter comes first, and the reverse comparison is
	// false, as sorting requires.
	EXPECT_TRUE(lower < longer);
	EXPECT_FALSE(longer < lower);
}
} // namespace
} // namespace io
} // namespace zaz
