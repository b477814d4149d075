// Durable file replacement: the new bytes are in place whole, they reached the disk before the rename,
// and a failed step keeps the old file and leaves no temporary file behind.
#include "platform/durable_file.h"

#include "durable_write_log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace
{
class DurableFile : public ::testing::Test
{
protected:
	void SetUp() override
	{
		char pattern[] = "/tmp/durable_file_XXXXXX";
		ASSERT_NE(mkdtemp(pattern), nullptr);
		m_dir = pattern;
	}
	void TearDown() override { fs::remove_all(m_dir); }

	std::string path(const std::string& name) const { return (m_dir / name).string(); }
	static std::string read(const std::string& file)
	{
		std::ifstream in(file, std::ios::binary);
		return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
	}
	static void write(const std::string& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

	fs::path m_dir;
};

TEST_F(DurableFile, ReplacesTheFileWithBytesSyncedBeforeTheRename)
{
	write(path("game.sav"), "old content");
	const std::string bytes("new\0content", 11);
	durable_write_log log;
	ASSERT_TRUE(platform::replaceFileDurably(path("game.sav"), bytes.data(), bytes.size()));
	EXPECT_EQ(read(path("game.sav")), bytes);
	EXPECT_FALSE(fs::exists(path("game.sav.tmp")));
	EXPECT_TRUE(durable_write_log::everyReplacementOfWasSyncedFirst("game.sav"));
	EXPECT_EQ(durable_write_log::events().front(), "fsync game.sav.tmp");

	ASSERT_TRUE(platform::replaceFileDurably(path("game.sav"), nullptr, 0, ".part"));
	EXPECT_EQ(read(path("game.sav")), "") << "nothing to write leaves an empty file";
	EXPECT_EQ(durable_write_log::events().back(), "rename game.sav.part game.sav");
}

TEST_F(DurableFile, AFailedStepKeepsTheOldFileAndLeavesNoTemporary)
{
	struct
	{
		const char* name;
		const char* target;
		const char* blocker; // a folder made first, with a file in it
	} const cases[] = {
		{"the folder is missing", "missing/game.sav", nullptr},
		{"the temporary name is a folder", "game.sav", "game.sav.tmp"},
		{"the save's own name is a folder", "folder.sav", "folder.sav"},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		write(path("game.sav"), "old content");
		if (c.blocker)
		{
			fs::create_directory(path(c.blocker));
			write(path(c.blocker) + "/inside", "x");
		}
		EXPECT_FALSE(platform::replaceFileDurably(path(c.target), "new", 3));
		EXPECT_EQ(read(path("game.sav")), "old content");
		EXPECT_FALSE(fs::is_regular_file(path(std::string(c.target) + ".tmp")));
		if (c.blocker)
			fs::remove_all(path(c.blocker));
	}
}
} // namespace
