// The send and receive debug logs: one file each in the working folder, one pair per copy.
#include "OvrinDebugLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
std::string readFile(const fs::path& path)
{
	std::ifstream in(path, std::ios::binary);
	std::stringstream text;
	// An empty file and one that can't be opened both come back as "", so a test that expects an
	// empty log has to check separately that the file exists.
	text << in.rdbuf();
	return text.str();
}
} // namespace

//! The logs go to the working folder, so each test runs in an empty one.
class DebugLog : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
		// pointer to a literal.
		char pattern[] = "/tmp/ovrin-log-XXXXXX";
		ASSERT_NE(mkdtemp(pattern), nullptr);
		m_dir = pattern;
		m_previous = fs::current_path();
		fs::current_path(m_dir);
	}
	void TearDown() override
	{
		// Results are ignored because a test may already have closed its logs, and closing a
		// closed one returns false.
		OV_DEBUG_CLOSE_RECVDATA_LOG();
		OV_DEBUG_CLOSE_SENDDATA_LOG();
		kestra::OV_DEBUG_CLOSE_RECVDATA_LOG();
		// Step out of the folder before deleting it, or the process would be left with a working
		// folder that no longer exists.
		fs::current_path(m_previous);
		fs::remove_all(m_dir);
	}
	fs::path m_dir;
	fs::path m_previous;
};

TEST_F(DebugLog, EachOpeningStartsTheFileAnew)
{
	ASSERT_TRUE(OV_DEBUG_OPEN_SENDDATA_LOG());
	EXPECT_TRUE(fs::exists(m_dir / "log_send.txt"));
	EXPECT_TRUE(OV_DEBUG_SAVE_SENDDATA_LOG("GET /a", 6));
	// The length counts the zero byte, which must reach the file like any other: 6 + 2 gives the 8
	// bytes compared below.
	EXPECT_TRUE(OV_DEBUG_SAVE_SENDDATA_LOG("\0b", 2));
	EXPECT_TRUE(OV_DEBUG_CLOSE_SENDDATA_LOG());
	EXPECT_EQ(readFile(m_dir / "log_send.txt"), std::string("GET /a\0b", 8));

	ASSERT_TRUE(OV_DEBUG_OPEN_SENDDATA_LOG());
	EXPECT_EQ(readFile(m_dir / "log_send.txt"), "") << "opened anew";
	OV_DEBUG_SAVE_SENDDATA_LOG("second", 6);
	EXPECT_TRUE(OV_DEBUG_CLOSE_SENDDATA_LOG());
	EXPECT_EQ(readFile(m_dir / "log_send.txt"), "second");
	EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 1) << "no other file";
}

TEST_F(DebugLog, ClosedOrMissingLogsReportFailure)
{
	EXPECT_FALSE(OV_DEBUG_SAVE_RECVDATA_LOG("x", 1));
	EXPECT_FALSE(OV_DEBUG_CLOSE_RECVDATA_LOG());
	// A folder already holding the log's name makes the open fail without relying on file
	// permissions, which root would bypass.
	fs::create_directory(m_dir / "log_recv.txt");
	EXPECT_FALSE(OV_DEBUG_OPEN_RECVDATA_LOG());
}

TEST_F(DebugLog, EachCopyKeepsItsOwnLog)
{
	ASSERT_TRUE(OV_DEBUG_OPEN_RECVDATA_LOG());
	// The game copy's log is open at this point, so a shared file handle would make this save
	// succeed.
	EXPECT_FALSE(kestra::OV_DEBUG_SAVE_RECVDATA_LOG("k", 1));
	OV_DEBUG_SAVE_RECVDATA_LOG("game", 4);
	EXPECT_TRUE(OV_DEBUG_CLOSE_RECVDATA_LOG());
	EXPECT_FALSE(kestra::OV_DEBUG_CLOSE_RECVDATA_LOG());
	EXPECT_EQ(readFile(m_dir / "log_recv.txt"), "game");
}
