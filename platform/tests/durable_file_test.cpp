// Durable file replacement: the new bytes are in place whole, they reached the disk before the rename, no link
// or file of another's standing at the temporary's name is written through, and a failed step keeps the old file
// and leaves no temporary file behind.
#include "platform/durable_file.h"

#include "durable_write_log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
//! Every name a temporary of `name` may take, bare.
std::vector<std::string> temporaryNames(const std::string& name)
{
	std::vector<std::string> names;
	for (int n = 1; n <= platform::TEMPORARY_NAMES; ++n)
		names.push_back(platform::temporaryName(name, ".tmp", n));
	return names;
}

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
		std::vector<std::string> blockers; // folders made first, each with a file in it
	} const cases[] = {
		{"the folder is missing", "missing/game.sav", {}},
		{"every temporary name is a folder", "game.sav", temporaryNames("game.sav")},
		{"the save's own name is a folder", "folder.sav", {"folder.sav"}},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		write(path("game.sav"), "old content");
		for (const std::string& blocker : c.blockers)
		{
			fs::create_directory(path(blocker));
			write(path(blocker) + "/inside", "x");
		}
		EXPECT_FALSE(platform::replaceFileDurably(path(c.target), "new", 3));
		EXPECT_EQ(read(path("game.sav")), "old content");
		for (const std::string& temporary : temporaryNames(c.target))
			EXPECT_FALSE(fs::is_regular_file(path(temporary))) << temporary;
		for (const std::string& blocker : c.blockers)
			fs::remove_all(path(blocker));
	}
}

// Whatever stands at the temporary's name, the user's files are never written and the save is: a link (to a file
// of the user's, or leading nowhere) or a folder stays as it was, and the save goes through the next name; a
// plain file there is what a killed save left, and goes. What takes the save's place is a plain file.
TEST_F(DurableFile, ANameTakenAtTheTemporaryIsNeverWrittenThrough)
{
	struct
	{
		const char* what;
		void (*place)(const std::string& temporary, const std::string& users);
		bool staysAtTheName; // what stood there is still there, unchanged
	} const cases[] = {
		{"a link to a file of the user's", [](const std::string& t, const std::string& u) { fs::create_symlink(u, t); }, true},
		{"a link leading nowhere", [](const std::string& t, const std::string& u) { fs::create_symlink(u + ".none", t); }, true},
		{"a folder", [](const std::string& t, const std::string&) { fs::create_directory(t); }, true},
		{"a plain file a killed save left", [](const std::string& t, const std::string&) { write(t, "half a sa"); }, false},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		const std::string users = path("users-file.txt");
		write(users, "the user's own words");
		write(path("game.sav"), "old content");
		const std::string temporary = path("game.sav.tmp");
		c.place(temporary, users);
		const fs::file_type standing = fs::symlink_status(temporary).type();

		ASSERT_TRUE(platform::replaceFileDurably(path("game.sav"), "new\0save", 9));
		EXPECT_EQ(read(users), "the user's own words");
		EXPECT_FALSE(fs::exists(users + ".none")) << "a link leading nowhere is not followed to make its file";
		EXPECT_EQ(fs::symlink_status(path("game.sav")).type(), fs::file_type::regular);
		EXPECT_EQ(read(path("game.sav")), std::string("new\0save", 9));
		const fs::file_type left = fs::symlink_status(temporary).type();
		EXPECT_EQ(left, c.staysAtTheName ? standing : fs::file_type::not_found);
		for (const std::string& name : temporaryNames("game.sav"))
		{
			if (name == "game.sav.tmp")
				continue;
			EXPECT_FALSE(fs::exists(fs::symlink_status(path(name)))) << name << ": no temporary is left";
		}
		fs::remove_all(temporary);
	}
}
} // namespace
