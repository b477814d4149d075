// The login memory and trophy record files, read back by python3 and written by it as independent fixtures.
#include "KestraCacheFolder.h"
#include "KestraSaveFiles.h"
#include "KestraState.h"
#include "OvrinHost.h"
#include "TestFolder.h"
#include "durable_write_log.h"
#include "platform/durable_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{

std::string runPython(const std::string& script)
{
	const std::string command = "python3 -c '" + script + "'";
	std::string output;
	if (FILE* pipe = popen(command.c_str(), "r"))
	{
		char chunk[256];
		size_t n;
		while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0)
			output.append(chunk, n);
		EXPECT_EQ(pclose(pipe), 0) << script;
	}
	return output;
}

class SaveFilesTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		const std::string root = folder.path("");
		// As the game maps them, the SDK's names ("/trophy.sav") without a second separator.
		OvrinHost::SetCurrentPath([root](const char* name) { return root + (name[0] == '/' ? name + 1 : name); });
	}
	void TearDown() override { OvrinHost::Reset(); }

	std::string file(const std::string& name) const { return folder.path(name); }
	// Evaluates a python expression over the file's bytes b.
	std::string py(const std::string& name, const std::string& expression) const
	{
		return runPython("b=open(\"" + file(name) + "\",\"rb\").read(); print(" + expression + ")");
	}
	void pyWrite(const char* name, const std::string& expression) const
	{
		runPython("open(\"" + file(name) + "\",\"wb\").write(" + expression + ")");
	}

	kestra_tests::TestFolder folder;
};

const char kName[16] = "skater_one";
const char kPassword[16] = "pa55word";

TEST_F(SaveFilesTest, ProfileLayoutWithAndWithoutPasswordAndStamp)
{
	struct Case { bool remember; int stamp; const char* expected; };
	const Case cases[] = {
		{true, 1234567, "68 1 skater_one pa55word 1234567"},
		{false, 99, "68 0 skater_one  99"},
		{true, 0, "64 1 skater_one pa55word none"},
		{true, -5, "64 1 skater_one pa55word none"},
	};
	for (const Case& c : cases)
	{
		ASSERT_TRUE(KestraSaveFiles::SaveUserInfo(c.remember, kName, kPassword, c.stamp));
		EXPECT_EQ(py("profileovrin.sav",
		             "len(b), b[31], b[32:48].rstrip(b\"\\0\").decode(), b[48:64].rstrip(b\"\\0\").decode(), "
		             "int.from_bytes(b[64:68],\"little\",signed=True) if len(b)>64 else \"none\""),
		          std::string(c.expected) + "\n");
		EXPECT_EQ(py("profileovrin.sav", "b[:31]==b\"_Kestra_Profile_Head_V_0.0.0.1\\0\", b[48:64]==bytes(16) or b[31]==1"),
		          "True True\n");
	}
}

TEST_F(SaveFilesTest, ReadsProfileWrittenByPython)
{
	const std::string header = "b\"_Kestra_Profile_Head_V_0.0.0.1\\0\"";
	// All 16 name bytes used, password remembered, stamp 0x01020304.
	pyWrite("profileovrin.sav", header + "+b\"\\1\"+b\"ABCDEFGHIJKLMNOP\"+b\"secret\".ljust(16,b\"\\0\")+(16909060).to_bytes(4,\"little\")");
	char name[8] = "x", password[32] = "x";
	int stamp = -1;
	ASSERT_TRUE(KestraSaveFiles::ReadUserInfo(name, sizeof name, password, sizeof password, &stamp));
	EXPECT_STREQ(name, "ABCDEFG");
	EXPECT_STREQ(password, "secret");
	EXPECT_EQ(stamp, 16909060);

	// Not remembered: the password stays empty even though the file holds bytes there; 64 bytes give stamp 0.
	pyWrite("profileovrin.sav", header + "+b\"\\0\"+b\"bob\".ljust(16,b\"\\0\")+b\"leak\".ljust(16,b\"\\0\")");
	ASSERT_TRUE(KestraSaveFiles::ReadUserInfo(name, sizeof name, password, sizeof password, &stamp));
	EXPECT_STREQ(name, "bob");
	EXPECT_STREQ(password, "");
	EXPECT_EQ(stamp, 0);
}

TEST_F(SaveFilesTest, BadProfilesLeaveOutputsUntouched)
{
	const char* bad[] = {
		"b\"_Kestra_Profile_Head_V_0.0.0.1\\0\"",                     // exactly 31 bytes
		"b\"_Kestra_Profile_Head_V_0.0.0.2\\0\\1\"+bytes(32)",        // wrong header
	};
	char name[16] = "keep", password[16] = "keep";
	EXPECT_FALSE(KestraSaveFiles::ReadUserInfo(name, 16, password, 16, nullptr)); // no file
	for (const char* contents : bad)
	{
		pyWrite("profileovrin.sav", contents);
		EXPECT_FALSE(KestraSaveFiles::ReadUserInfo(name, 16, password, 16, nullptr)) << contents;
	}
	EXPECT_FALSE(KestraSaveFiles::ReadUserInfo(name, 0, password, 16, nullptr));
	EXPECT_STREQ(name, "keep");
	EXPECT_STREQ(password, "keep");
}

TEST_F(SaveFilesTest, FirstTrophyCreatesUnboundRecord)
{
	ASSERT_TRUE(KestraSaveFiles::NotifyTrophy(3));
	ASSERT_TRUE(KestraSaveFiles::NotifyTrophy(1004));
	EXPECT_EQ(py("trophy.sav", "len(b), b[:15]==b\"_Trophy_Header_\", int.from_bytes(b[15:19],\"little\",signed=True), "
	                           "[i for i in range(19,1024) if b[i]], set(b[19:])"),
	          "1024 True -1 [22, 1023] {0, 1}\n");
	EXPECT_EQ(KestraSaveFiles::ReadTrophyAccount(), -1);
}

TEST_F(SaveFilesTest, OutOfRangeTrophyLeavesFileAsItWas)
{
	ASSERT_TRUE(KestraSaveFiles::NotifyTrophy(0));
	const std::string before = py("trophy.sav", "b.hex()");
	EXPECT_FALSE(KestraSaveFiles::NotifyTrophy(1005));
	EXPECT_FALSE(KestraSaveFiles::NotifyTrophy(-1));
	EXPECT_EQ(py("trophy.sav", "b.hex()"), before);
}

TEST_F(SaveFilesTest, WrongTrophyHeaderIsRebuiltEmpty)
{
	pyWrite("trophy.sav", "b\"_Trophy_Headxx\"+(7).to_bytes(4,\"little\")+bytes([1]*1005)");
	ASSERT_TRUE(KestraSaveFiles::NotifyTrophy(5));
	EXPECT_EQ(py("trophy.sav", "int.from_bytes(b[15:19],\"little\",signed=True), [i-19 for i in range(19,1024) if b[i]]"),
	          "-1 [5]\n");
}

TEST_F(SaveFilesTest, RebindingRules)
{
	// Record state before the bind -> trophies kept after binding to account 42.
	struct Case { int boundTo; bool kept; };
	const Case cases[] = {
		{-1, true},  // unbound: the offline trophies join the account
		{42, false}, // a bound record starts empty, even when bound again to its own account
		{7, false},  // another account's trophies never move to this one
	};
	for (const Case& c : cases)
	{
		pyWrite("trophy.sav", "b\"_Trophy_Header_\"+(" + std::to_string(c.boundTo) +
		                          ").to_bytes(4,\"little\",signed=True)+bytes([0,1,0,1])+bytes(1001)");
		ASSERT_TRUE(KestraSaveFiles::BindTrophyAccount(42));
		EXPECT_EQ(py("trophy.sav", "len(b), int.from_bytes(b[15:19],\"little\",signed=True), b[20]+b[22]"),
		          std::string("1024 42 ") + (c.kept ? "2" : "0") + "\n")
		    << c.boundTo;
		EXPECT_EQ(KestraSaveFiles::ReadTrophyAccount(), 42);
	}
	// Trophies earned later join the bound record without changing its account.
	ASSERT_TRUE(KestraSaveFiles::NotifyTrophy(19));
	std::unique_ptr<uint8_t[]> trophies(KestraSaveFiles::LoadTrophyData(42));
	ASSERT_TRUE(trophies);
	EXPECT_EQ(trophies[19], 1);
	EXPECT_EQ(trophies[1], 0);
	EXPECT_EQ(KestraSaveFiles::LoadTrophyData(7), nullptr);
}

// The account is read whatever the header; a file that ends inside it reads 0, not the bytes it holds.
TEST_F(SaveFilesTest, AccountOfShortOrHeaderlessRecords)
{
	struct Case { const char* contents; int account; };
	const Case cases[] = {
		{"b\"_Trophy_Header_\"+bytes([7,0])", 0},
		{"b\"_Trophy_Header_\"+bytes([7,0,0])", 0},
		{"b\"_Trophy_Header_\"+bytes([7,1,0,0])", 263},
		{"b\"not-the-header!\"+bytes([9,0,0,0])", 9},
	};
	for (const Case& c : cases)
	{
		pyWrite("trophy.sav", c.contents);
		EXPECT_EQ(KestraSaveFiles::ReadTrophyAccount(), c.account) << c.contents;
	}
}

TEST_F(SaveFilesTest, BindWithoutRecordAndMissingRecord)
{
	EXPECT_EQ(KestraSaveFiles::ReadTrophyAccount(), -1);
	EXPECT_EQ(KestraSaveFiles::LoadTrophyData(-1), nullptr);
	ASSERT_TRUE(KestraSaveFiles::BindTrophyAccount(9));
	EXPECT_EQ(py("trophy.sav", "len(b), b[:19].hex(), any(b[19:])"),
	          "1024 5f54726f7068795f4865616465725f09000000 False\n");
}

// Every save of the online screens that cannot be written (every name its new bytes could take is taken, as on a
// full or read-only disk) reports false, keeps the old file, and is said in one line of the log that names the
// file and why; so is a picture whose name from the service is refused.
TEST_F(SaveFilesTest, FailedWritesReportFalseKeepTheOldFileAndAreSaidInTheLog)
{
	ASSERT_TRUE(KestraSaveFiles::NotifyTrophy(2));
	ASSERT_TRUE(KestraSaveFiles::SaveUserInfo(true, kName, kPassword, 5));
	ASSERT_TRUE(KestraState::SaveFileToLocal("gcTime_alice", "2026-01-01", 10));
	ASSERT_TRUE(KestraState::SavePicToLocal("d1001", "\x89PNG", 4));
	// The online screens' cache keeps its files in its own folder.
	const std::string cached = std::string(KestraCacheFolder::kName) + "/";
	const std::string saves[] = {"trophy.sav", "profileovrin.sav", cached + "gcTime_alice", cached + "d1001.png"};
	std::vector<std::string> before;
	for (const std::string& name : saves)
		before.push_back(py(name, "b.hex()"));
	// Folders at every name the temporary file could take make every write fail.
	for (const std::string& name : saves)
		for (int n = 1; n <= platform::TEMPORARY_NAMES; ++n)
			ASSERT_EQ(std::system(("mkdir '" + platform::temporaryName(file(name), ".tmp", n) + "'").c_str()), 0);

	const struct
	{
		std::function<bool()> save;
		std::string said;
	} cases[] = {
	    {[] { return KestraSaveFiles::BindTrophyAccount(42); }, file("trophy.sav") + " could not be saved: File exists"},
	    {[] { return KestraSaveFiles::NotifyTrophy(4); }, file("trophy.sav") + " could not be saved: File exists"},
	    {[] { return KestraSaveFiles::RewriteTrophyFile(); }, file("trophy.sav") + " could not be saved: File exists"},
	    {[] { return KestraSaveFiles::SaveUserInfo(false, kName, kPassword, 0); },
	     file("profileovrin.sav") + " could not be saved: File exists"},
	    {[] { return KestraState::SaveFileToLocal("gcTime_alice", "2027-02-02", 10); },
	     file(cached + "gcTime_alice") + " could not be saved: File exists"},
	    {[] { return KestraState::SavePicToLocal("d1001", "\x89PNG\r\n", 6); },
	     file(cached + "d1001.png") + " could not be saved: File exists"},
	    {[] { return KestraState::SavePicToLocal("../d1001", "\x89PNG", 4); },
	     file(cached + "../d1001.png") + " could not be saved: Invalid argument"},
	    {[] { return KestraState::SavePicToLocal("a\nb", "\x89PNG", 4); },
	     file(cached + "a\\x0Ab.png") + " could not be saved: Invalid argument"},
	    // A right-to-left override and a byte that begins no UTF-8 character, each shown as its value.
	    {[] { return KestraState::SavePicToLocal("d\xE2\x80\xAE\xFFgnp", "\x89PNG", 4); },
	     file(cached + "d\\xE2\\x80\\xAE\\xFFgnp.png") + " could not be saved: Invalid argument"},
	};
	for (const auto& c : cases)
	{
		testing::internal::CaptureStderr();
		EXPECT_FALSE(c.save()) << c.said;
		EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR: " + c.said + "; what it held before is kept\n");
	}
	for (size_t i = 0; i < std::size(saves); ++i)
		EXPECT_EQ(py(saves[i], "b.hex()"), before[i]) << saves[i];
}

// A power loss after a rename must not leave the name on bytes that never reached the disk.
TEST_F(SaveFilesTest, EverySaveReachesTheDiskBeforeItReplacesTheOldFile)
{
	durable_write_log log;
	ASSERT_TRUE(KestraSaveFiles::SaveUserInfo(true, kName, kPassword, 5));
	ASSERT_TRUE(KestraSaveFiles::BindTrophyAccount(9));
	ASSERT_TRUE(KestraSaveFiles::NotifyTrophy(2));
	EXPECT_TRUE(durable_write_log::everyReplacementOfWasSyncedFirst("profileovrin.sav"));
	EXPECT_TRUE(durable_write_log::everyReplacementOfWasSyncedFirst("trophy.sav"));
	EXPECT_EQ(py("trophy.sav", "len(b), int.from_bytes(b[15:19],\"little\")"), "1024 9\n") << "the bound account";
}

// A name shorter than its field ends at its NUL: what lies after it in the caller's memory is not saved (nor
// read: a short text may end its storage there).
TEST_F(SaveFilesTest, ANameShorterThanItsFieldIsSavedUpToItsEnd)
{
	const char name[] = "bob\0after-the-name";
	const char password[] = "pw\0after-the-password";
	ASSERT_TRUE(KestraSaveFiles::SaveUserInfo(true, name, password, 0));
	EXPECT_EQ(py("profileovrin.sav", "b[32:48].hex(), b[48:64].hex()"),
	          "626f6200000000000000000000000000 70770000000000000000000000000000\n");
}

} // namespace
