// Links standing at every name a save is written under before it takes its place, and at the replay's own name
// (a recording is written straight into its file), each leading to a file of the user's: a whole run that saves
// the profile, the character's record, the trophies and the replay writes none of the user's files, leaves every
// link as it was, and leaves every save a plain file holding its save.
#include "DemoDataGame.h"
#include "ScreenChecks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

TEST(SaveLinksRoad, ARunSavesBesideLinksAndNeverWritesThroughThem)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	struct Link
	{
		const char* temporary;
		const char* usersFile;
	};
	const Link links[] = {{"gameprofile.sav.tmp", "letter.txt"},
	                      {"trophy.sav.tmp", "photo.raw"},
	                      {"tatooguy.sav.tmp", "notes.md"},
	                      {"replay.sav", "thesis.tex"}};
	const std::string users = game.scratch("users");
	for (const Link& link : links)
	{
		std::ofstream(users + "/" + link.usersFile, std::ios::binary) << "the user's own " << link.usersFile;
		fs::create_symlink(users + "/" + link.usersFile, game.path(link.temporary));
	}
	// Free ride: the start saves the character's record and the profile; "unlock all" (F4) the trophies, in the
	// profile and the trophy record; the pause menu's replay would play the recording.
	const std::string script = std::string(TO_A_FREE_RIDE) +
	                           "key f4\n"
	                           "wait 30\n"
	                           "tap 456 24          # pause\n"
	                           "wait 20\n"
	                           "tap 240 226         # replay\n"
	                           "wait 10\n"
	                           "quit\n";
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 " +
	                       game.inputScript("links.txt", script)));
	EXPECT_EQ(0, game.wait(240)) << game.log();

	for (const Link& link : links)
	{
		const std::string file = users + "/" + link.usersFile;
		EXPECT_EQ(std::string("the user's own ") + link.usersFile, bytesOf(file)) << link.usersFile;
		ASSERT_TRUE(fs::is_symlink(game.path(link.temporary))) << link.temporary;
		EXPECT_EQ(fs::path(file), fs::read_symlink(game.path(link.temporary))) << link.temporary;
	}
	for (const char* save : {"gameprofile.sav", "trophy.sav", "tatooguy.sav"})
		EXPECT_EQ(fs::file_type::regular, fs::symlink_status(game.path(save)).type()) << save;

	const std::string profile = bytesOf(game.path("gameprofile.sav"));
	ASSERT_EQ(500u, profile.size());
	EXPECT_EQ(std::string("0.0.1\0", 6), profile.substr(0, 6));
	EXPECT_EQ(1, profile[416]) << "the first trophy, unlocked";
	const std::string record = bytesOf(game.path("tatooguy.sav"));
	ASSERT_EQ(492u, record.size());
	EXPECT_EQ(std::string("0.0.1\0", 6), record.substr(0, 6));
	EXPECT_EQ(0, int32At(record, 20)) << "the first character's";
	const std::string trophies = bytesOf(game.path("trophy.sav"));
	ASSERT_EQ(1024u, trophies.size());
	EXPECT_EQ("_Trophy_Header_", trophies.substr(0, 15));
	EXPECT_EQ(1, trophies[19]) << "the first trophy, earned";
	EXPECT_NE(game.log().find("can't record"), std::string::npos) << "the refused recording is said\n" << game.log();
	for (const char* temporary : {"gameprofile.sav.tmp.2", "trophy.sav.tmp.2", "tatooguy.sav.tmp.2"})
		EXPECT_EQ(fs::file_type::not_found, fs::symlink_status(game.path(temporary)).type()) << temporary;
}
