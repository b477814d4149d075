// Folder archives: files served by their names under the base folder, joined and reported as asked, and
// seen as soon as they appear.
#include "CUnZipReader.h"
#include "FileTestSupport.h"

#include <gtest/gtest.h>

namespace zaz
{
namespace io
{
namespace
{
// Opens and finds files through a CUnZipReader set on a real folder, which the fixture fills
// before each test. A name is joined to the base folder as it stands and looked up on the disk at
// the time of the call, so nothing depends on what existed when the reader was built. The opened
// file reports the name that was asked for.
class FolderArchiveTest : public testing::Test
{
protected:
	FolderArchiveTest()
	{
		test::writeWholeFile(Folder / "data/x.png", "picture");
		test::writeWholeFile(Folder / "data/sub/X.PNG", "upper");
		test::writeWholeFile(Folder / "secret.txt", "outside");
	}

	test::ScratchFolder Folder;
};

TEST_F(FolderArchiveTest, ServesFilesUnderTheBaseFolderByTheNameAsked)
{
	// The base folder works with or without a trailing slash.
	for (const std::string& base : {Folder / "data", Folder / "data/"})
	{
		CUnZipReader reader(base.c_str(), true, true);
		IReadFile* file = reader.openFile("x.png");
		ASSERT_NE(nullptr, file) << base;
		EXPECT_STREQ("x.png", file->getFileName());
		EXPECT_EQ("picture", test::readRest(*file));
		file->drop();
		EXPECT_EQ(1, reader.findFile("x.png"));
	}
}

TEST_F(FolderArchiveTest, AppliesNoCaseOrPathFolding)
{
	CUnZipReader reader((Folder / "data").c_str(), true, true);
	EXPECT_EQ(1, reader.findFile("sub/X.PNG"));
	// Case matters here even with both flags set to true, which relies on a disk that
	// distinguishes case.
	EXPECT_EQ(-1, reader.findFile("sub/x.png"));
	EXPECT_EQ(-1, reader.findFile("X.PNG"));
	EXPECT_EQ(-1, reader.findFile("sub")) << "a folder is no file";
	EXPECT_EQ(nullptr, reader.openFile("missing.png"));
}

TEST_F(FolderArchiveTest, SeesFilesAddedLater)
{
	CUnZipReader reader((Folder / "data").c_str(), false, false);
	EXPECT_EQ(-1, reader.findFile("new.txt"));
	test::writeWholeFile(Folder / "data/new.txt", "new");
	EXPECT_EQ(1, reader.findFile("new.txt"));
}

TEST_F(FolderArchiveTest, JoinsTheNameToTheBaseFolderWithoutNormalising)
{
	CUnZipReader reader((Folder / "data/sub").c_str(), false, false);
	const struct
	{
		const char* name;
		// "/X.PNG" is still taken relative to the base: a leading slash does not make it a path
		// from the root.
		const char* content;
	} cases[] = {{"../x.png", "picture"}, {"/X.PNG", "upper"}, {"./X.PNG", "upper"}, {"../../secret.txt", "outside"}};
	for (const auto& c : cases)
	{
		IReadFile* file = reader.openFile(c.name);
		ASSERT_NE(nullptr, file) << c.name;
		EXPECT_STREQ(c.name, file->getFileName());
		EXPECT_EQ(c.content, test::readRest(*file)) << c.name;
		file->drop();
	}
	EXPECT_EQ(nullptr, reader.openFile(nullptr));
}
} // namespace
} // namespace io
} // namespace zaz
