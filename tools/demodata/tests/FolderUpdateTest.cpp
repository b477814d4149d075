// The data folder on disk: made when missing, remade when other content stamped it, and never written
// when it is current or holds the user's own files; the game's saves survive every remake.
#include "DemoFolder.h"
#include "FolderUpdate.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace
{
std::vector<uint8_t> bytesOf(const std::string& text)
{
	return std::vector<uint8_t>(text.begin(), text.end());
}

// Each test gets its own temporary root and two contents that exist only in memory. They overlap
// on purpose: logo.tga differs between them, maps/park.gmap is the same in both, dropped.bin is
// only in the older one and added.bin only in the current one, so one remake covers a replaced, a
// kept, a removed and a new file.
class FolderUpdateTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// Only the path is set here; the folder itself stays missing until a test calls write() or
		// apply(), and some tests depend on that.
		folder = (root / "data").string();
		older.add("logo.tga", bytesOf("old logo"));
		older.add("dropped.bin", bytesOf("made by the older content only"));
		older.add("maps/park.gmap", bytesOf("park"));
		current.add("logo.tga", bytesOf("new logo"));
		current.add("maps/park.gmap", bytesOf("park"));
		current.add("added.bin", bytesOf("new in this content"));
	}

	void write(const std::string& name, const std::string& text) const
	{
		// Also makes the data folder itself when nothing has yet, which is how a test gets a
		// folder without a stamp.
		fs::create_directories((fs::path(folder) / name).parent_path());
		// The temporary stream closes at the end of this statement, so the bytes are on disk
		// before the next apply() or read().
		std::ofstream(fs::path(folder) / name, std::ios::binary) << text;
	}

	std::string read(const std::string& name) const
	{
		// A file that cannot be opened reads as "", so comparing with a non-empty text fails for a
		// missing file too.
		std::ifstream in(fs::path(folder) / name, std::ios::binary);
		return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
	}

	bool exists(const std::string& name) const { return fs::exists(fs::path(folder) / name); }

	//! Every entry under the test's root, as paths relative to it.
	std::vector<std::string> everything() const
	{
		std::vector<std::string> found;
		for (const auto& item : fs::recursive_directory_iterator(root))
			found.push_back(fs::relative(item.path(), root).generic_string());
		// Directory iteration has no fixed order; sorting lets the tests compare with a literal
		// list, which must itself be sorted.
		std::sort(found.begin(), found.end());
		return found;
	}

	// Must stay declared before root, whose initialiser calls scratch.path(): members are
	// initialised in declaration order.
	TestTempFolder scratch;
	const fs::path root = scratch.path();
	std::string folder;
	DemoFolder older, current;
};

TEST_F(FolderUpdateTest, MissingFolderIsMadeWholeWithNoPartialFilesLeft)
{
	folder = (root / "new" / "data/").string(); // a parent that does not exist, a trailing '/'
	FolderUpdate update(current);
	ASSERT_EQ(FolderUpdate::MADE, update.apply(folder)) << update.message();
	EXPECT_EQ("new logo", read("logo.tga"));
	EXPECT_EQ("park", read("maps/park.gmap"));
	EXPECT_EQ(update.stampText(), read(FolderUpdate::STAMP_FILE));
	// The list is exact and takes in folders, so a temporary file left anywhere under the root
	// would fail it.
	EXPECT_EQ((std::vector<std::string>{"new", "new/data", "new/data/added.bin", "new/data/demodata.stamp",
	                                    "new/data/logo.tga", "new/data/maps", "new/data/maps/park.gmap"}),
	          everything());
}

TEST_F(FolderUpdateTest, StampNamesTheDigestAndEveryFile)
{
	const std::string text = FolderUpdate(current).stampText();
	EXPECT_NE(std::string::npos, text.find("\ncontent " + current.digest() + "\n"));
	// One search string for three lines pins their order as well: added.bin was added last in
	// SetUp() but comes first in the stamp.
	EXPECT_NE(std::string::npos, text.find("\nfile added.bin\nfile logo.tga\nfile maps/park.gmap\n"));
	EXPECT_NE(current.digest(), older.digest());
}

TEST_F(FolderUpdateTest, CurrentFolderIsNotWrittenAgain)
{
	ASSERT_EQ(FolderUpdate::MADE, FolderUpdate(current).apply(folder));
	// The edit leaves the stamp alone and serves as a marker: had apply() written the files again,
	// "new logo" would be back.
	write("logo.tga", "changed by hand");
	FolderUpdate again(current);
	EXPECT_EQ(FolderUpdate::UP_TO_DATE, again.apply(folder)) << again.message();
	EXPECT_EQ("changed by hand", read("logo.tga"));
}

TEST_F(FolderUpdateTest, OlderContentIsRemadeAndTheSavesKept)
{
	ASSERT_EQ(FolderUpdate::MADE, FolderUpdate(older).apply(folder));
	write("gameprofile.sav", "the player's progress");
	// Named by neither content, so neither stamp lists it and the remake has to leave it.
	write("notes.txt", "a file the user put in");

	FolderUpdate update(current);
	ASSERT_EQ(FolderUpdate::REMADE, update.apply(folder)) << update.message();
	EXPECT_EQ("new logo", read("logo.tga"));
	EXPECT_EQ("new in this content", read("added.bin"));
	EXPECT_FALSE(exists("dropped.bin")) << "a file only the older content made goes";
	EXPECT_EQ("the player's progress", read("gameprofile.sav"));
	EXPECT_EQ("a file the user put in", read("notes.txt"));
	EXPECT_EQ(update.stampText(), read(FolderUpdate::STAMP_FILE));
}

TEST_F(FolderUpdateTest, FolderWithoutStampIsTheUsersAndStaysUntouched)
{
	write("logoZel.tga", "the user's own logo");
	FolderUpdate update(current);
	EXPECT_EQ(FolderUpdate::NOT_OURS, update.apply(folder));
	EXPECT_NE(std::string::npos, update.message().find("demodata.stamp")) << update.message();
	EXPECT_EQ((std::vector<std::string>{"data", "data/logoZel.tga"}), everything());
}

TEST_F(FolderUpdateTest, FolderHoldingOnlyTheGamesSavesIsFilled)
{
	// Unlike logoZel.tga in the test before, a save alone does not make the folder the user's.
	write("gameprofile.sav", "language 1");
	ASSERT_EQ(FolderUpdate::MADE, FolderUpdate(current).apply(folder));
	EXPECT_EQ("language 1", read("gameprofile.sav"));
	EXPECT_EQ("new logo", read("logo.tga"));
	EXPECT_TRUE(exists(FolderUpdate::STAMP_FILE));
}

TEST_F(FolderUpdateTest, FillThatStoppedHalfWayIsWrittenAgainNextTime)
{
	write("gameprofile.sav", "language 1");
	DemoFolder unwritable = current;
	// 300 characters exceed the 255 that common file systems allow in one name, and 'z' sorts
	// behind the other paths.
	unwritable.add(std::string(300, 'z'), bytesOf("a name no file system takes, written after the others"));
	FolderUpdate failed(unwritable);
	ASSERT_EQ(FolderUpdate::FAILED, failed.apply(folder));
	EXPECT_NE(std::string::npos, failed.message().find("cannot write")) << failed.message();
	ASSERT_TRUE(exists("logo.tga")) << "the files before the failure were written";

	FolderUpdate again(current);
	// REMADE, not NOT_OURS: the failed run must leave the folder recognisable, or its own logo.tga
	// would pass for a user's file and block every later fill.
	EXPECT_EQ(FolderUpdate::REMADE, again.apply(folder)) << "the folder is still ours: " << again.message();
	EXPECT_EQ(again.stampText(), read(FolderUpdate::STAMP_FILE));
	EXPECT_EQ("language 1", read("gameprofile.sav"));
}

TEST_F(FolderUpdateTest, StampEditedToNameOutsideFilesRemovesNothingOutside)
{
	ASSERT_EQ(FolderUpdate::MADE, FolderUpdate(older).apply(folder));
	std::ofstream(root / "outside.txt") << "keep";
	// Both lines lead to the same file beside the data folder, one by climbing out with "..", one
	// by an absolute path, which std::filesystem's "/" operator would put in place of the folder.
	write(FolderUpdate::STAMP_FILE, "content 0\nfile ../outside.txt\nfile " + (root / "outside.txt").string() + "\n");
	ASSERT_EQ(FolderUpdate::REMADE, FolderUpdate(current).apply(folder));
	EXPECT_TRUE(fs::exists(root / "outside.txt"));
}

TEST_F(FolderUpdateTest, AFileInTheFoldersPlaceFails)
{
	// SetUp() made no folder at this path, so a regular file can take its name.
	std::ofstream(folder) << "not a folder";
	FolderUpdate update(current);
	EXPECT_EQ(FolderUpdate::FAILED, update.apply(folder));
	EXPECT_NE(std::string::npos, update.message().find("is not a folder")) << update.message();
}

TEST(DemoFolder, TakesOnlyPlainPathsInsideTheFolderOnce)
{
	struct Case
	{
		const char* path;
		bool taken;
	};
	// The order matters, since all cases go into one folder: the second logo.tga is refused only
	// because the first was taken. Of the 11 paths 2 are taken and 9 refused, the counts checked
	// at the end.
	const Case cases[] = {
		{"logo.tga", true}, {"levels/park/area1.bdae", true}, {"", false},         {"/etc/passwd", false},
		{"../x", false},    {"a/../../x", false},             {"./logo", false},   {"a//b", false},
		{"a/", false},      {"a\\b", false},                  {"logo.tga", false}, // a second time
	};
	DemoFolder folder;
	for (const Case& c : cases)
		EXPECT_EQ(c.taken, folder.add(c.path, {1})) << '"' << c.path << '"';
	EXPECT_EQ(2u, folder.files().size());
	EXPECT_EQ(9u, folder.refused().size());
}
} // namespace
