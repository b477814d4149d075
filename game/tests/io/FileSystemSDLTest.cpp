// The game file system: opening, sizing, closing and saves that never lose the old file.
#include "io/FileSystemSDL.h"
#include "platform/durable_file.h"

#include "support/FileSizeLimit.h"
#include "support/TempAppFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

namespace
{
std::string readAll(IFileStream* file)
{
	std::string bytes(static_cast<size_t>(file->size()), '\0');
	file->read(reinterpret_cast<unsigned char*>(&bytes[0]), bytes.size());
	return bytes;
}
} // namespace

TEST(FileSystemSDL, OpensResourcesForReadingOnly)
{
	TempAppFolder app;
	app.write("system_pycst.bin", "table");
	FileSystemSDL fs;
	IFileStream* file = fs.openResource("system_pycst.bin");
	ASSERT_NE(file, nullptr);
	EXPECT_TRUE(file->canRead());
	EXPECT_FALSE(file->canWrite());
	EXPECT_EQ(file->write(reinterpret_cast<const unsigned char*>("x"), 1), 0u);
	file->seek(2);
	EXPECT_EQ(file->size(), 5u);
	EXPECT_EQ(file->tell(), 2u);
	unsigned char byte;
	EXPECT_EQ(file->read(&byte, 1), 1u);
	EXPECT_EQ(byte, 'b');
	fs.closeFile(file);
	EXPECT_EQ(file, nullptr);
	fs.closeFile(file);
}

TEST(FileSystemSDL, MissingAndOverlongNamesGiveNull)
{
	TempAppFolder app;
	FileSystemSDL fs;
	EXPECT_EQ(fs.openResource("missing.bin"), nullptr);
	EXPECT_EQ(fs.openFile("missing.bin"), nullptr);
	const std::string longName(260, 'n');
	app.write(longName.substr(0, 200), "x");
	EXPECT_EQ(fs.openFile(longName.c_str()), nullptr);
	EXPECT_NE(CheckFileExists(longName.substr(0, 200).c_str()), false);
	EXPECT_FALSE(CheckFileExists("missing.bin"));
}

TEST(FileSystemSDL, SaveReplacesTheOldFileOnlyWhenClosed)
{
	TempAppFolder app;
	app.write("gameprofile.sav", "old profile");
	FileSystemSDL fs;
	IFileStream* save = fs.openSavefile("gameprofile.sav");
	ASSERT_NE(save, nullptr);
	EXPECT_TRUE(save->canWrite());
	EXPECT_EQ(save->write(reinterpret_cast<const unsigned char*>("new"), 3), 3u);
	EXPECT_EQ(app.read("gameprofile.sav"), "old profile");
	fs.closeFile(save);
	EXPECT_EQ(app.read("gameprofile.sav"), "new");
	EXPECT_FALSE(app.exists("gameprofile.sav.tmp"));

	IFileStream* reread = fs.openFile("gameprofile.sav");
	ASSERT_NE(reread, nullptr);
	EXPECT_EQ(readAll(reread), "new");
	fs.closeFile(reread);
}

TEST(FileSystemSDL, SaveThatCannotBeWrittenKeepsTheOldFile)
{
	TempAppFolder app;
	app.write("replay.sav", "old replay");
	// Every name the save could be written under beside it is taken by a folder, which is never written through.
	for (int n = 1; n <= platform::TEMPORARY_NAMES; ++n)
		std::filesystem::create_directory(platform::temporaryName(app.path("replay.sav"), ".tmp", n));
	FileSystemSDL fs;
	EXPECT_EQ(fs.openSavefile("replay.sav"), nullptr);
	EXPECT_EQ(app.read("replay.sav"), "old replay");
}

// A disk that fills while the save is written: the write fails, closing says so with the system's reason, the old
// save is whole and nothing is left beside it.
TEST(FileSystemSDL, ASaveMeetingAFullDiskKeepsTheOldFile)
{
	TempAppFolder app;
	app.write("gameprofile.sav", "old profile");
	FileSystemSDL fs;
	const std::string bytes(500, 'p'); // a profile's size: buffered, it meets the disk when the save is closed
	bool closed = true;
	int reason = 0;
	{
		const FileSizeLimit fullDisk(100);
		IFileStream* save = fs.openSavefile("gameprofile.sav");
		ASSERT_NE(save, nullptr);
		save->write(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
		errno = 0;
		closed = fs.closeSavefile(save);
		reason = errno;
	}
	EXPECT_FALSE(closed);
	EXPECT_EQ(EFBIG, reason);
	EXPECT_EQ(app.read("gameprofile.sav"), "old profile");
	EXPECT_FALSE(app.exists("gameprofile.sav.tmp"));
}

TEST(FileSystemSDL, ClosingASaveTellsWhetherItReplacedTheOldFile)
{
	TempAppFolder app;
	FileSystemSDL fs;
	IFileStream* save = fs.openSavefile("gameprofile.sav");
	ASSERT_NE(save, nullptr);
	save->write(reinterpret_cast<const unsigned char*>("new"), 3);
	EXPECT_TRUE(fs.closeSavefile(save));
	EXPECT_EQ(save, nullptr);
	EXPECT_EQ(app.read("gameprofile.sav"), "new");

	// A folder that is not empty cannot be replaced by the finished file.
	app.write("busy.sav/inside", "x");
	IFileStream* blocked = fs.openSavefile("busy.sav");
	ASSERT_NE(blocked, nullptr);
	blocked->write(reinterpret_cast<const unsigned char*>("new"), 3);
	EXPECT_FALSE(fs.closeSavefile(blocked));
	EXPECT_FALSE(app.exists("busy.sav.tmp"));

	IFileStream* reading = fs.openFile("gameprofile.sav");
	EXPECT_FALSE(fs.closeSavefile(reading));
	EXPECT_EQ(reading, nullptr);
	EXPECT_FALSE(fs.closeSavefile(reading));
}

TEST(FileSystemSDL, NoFileIsEverNewer)
{
	TempAppFolder app;
	app.write("a", "1");
	FileSystemSDL fs;
	EXPECT_FALSE(fs.isFileNewerThan("a", "missing"));
	EXPECT_FALSE(fs.isFileNewerThan("missing", "a"));
	EXPECT_STREQ(fs.getResourcesPath(), "./");
	EXPECT_STREQ(fs.getRootPath(), "./");
}
