// The online screens' files in the real game's folder: what a game killed while it saved them left beside them is
// removed at the next start, and a save they cannot write is said in the log, the trophy binding on the screen.
#include "DemoDataGame.h"
#include "OnlineInput.h"
#include "OnlineSandbox.h"
#include "ScreenChecks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

namespace
{
//! Folders at every name the save's new bytes could be written under ("<name>.tmp", then ".tmp.2" to ".tmp.9")
//! make the save fail as a full or read-only disk does.
void block(const std::string& save)
{
	std::filesystem::create_directory(save + ".tmp");
	for (int n = 2; n <= 9; ++n)
		std::filesystem::create_directory(save + ".tmp." + std::to_string(n));
}

//! The distinct lines of the log that say a file could not be saved.
std::set<std::string> unsavedLines(const std::string& log)
{
	std::set<std::string> found;
	std::istringstream lines(log);
	for (std::string line; std::getline(lines, line);)
		if (line.find("could not be saved") != std::string::npos)
			found.insert(line);
	return found;
}
} // namespace

// A game killed while the online screens saved a picture (an avatar, a trophy's or a game's icon), the date of
// the accepted terms or the news' attachment left its new bytes beside the file in their cache's folder, under
// "<name>.tmp" or a later ".tmp.N"; one killed while it saved the login memory left "profileovrin.sav.tmp" in the
// data folder. The next start removes them, as it does the saves' own. The data folder is also the user's: files
// of his that only look like such temporaries (a picture's or a date's beside no file of the cache) stay.
TEST(OnlineSavesRoad, TheStartRemovesWhatKilledOnlineSavesLeftAndKeepsTheUsersFiles)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	std::filesystem::create_directory(game.cachePath(""));
	const std::string leftovers[] = {game.cachePath("d1001.png.tmp"),    game.cachePath("s12-2009-05-01 10@20@30.png.tmp"),
	                                 game.cachePath("Trophy-3.png.tmp.2"), game.cachePath("Game-12.png.tmp"),
	                                 game.cachePath("gcTime_alice.tmp"),   game.cachePath("AD-7.jpg.tmp"),
	                                 game.cachePath("AD-7.png.tmp.9"),     game.path("profileovrin.sav.tmp")};
	const std::string kept[] = {game.path("notes.tmp"),         game.path("letter.txt.tmp"),  game.path("notes.png.tmp"),
	                            game.path("d1001.png.tmp"),     game.path("gcTime_x.tmp"),    game.path("AD-7.jpg.tmp"),
	                            game.cachePath("gcTime_.tmp"),  game.cachePath("AD-x.jpg.tmp"), game.cachePath("d1001.png.tmpx"),
	                            game.cachePath("Trophy-3.png.part"), game.cachePath("gcTime_alice.bak")};
	// The files themselves, as an earlier session saved them, stay as they are.
	const std::string saved[] = {game.cachePath("d1001.png"), game.cachePath("Trophy-3.png"),
	                             game.cachePath("gcTime_alice"), game.cachePath("AD-7.jpg")};
	for (const std::string& path : saved)
		std::ofstream(path, std::ios::binary) << "saved whole";
	for (const std::string& path : leftovers)
		std::ofstream(path, std::ios::binary) << "half of a picture";
	for (const std::string& path : kept)
		std::ofstream(path, std::ios::binary) << "the user's own";
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 " +
	                       game.inputScript("start.txt", "wait 5\nquit\n")));
	ASSERT_EQ(0, game.wait(120)) << game.log();

	const std::string log = game.log();
	const std::string folder = game.path("");
	for (const std::string& path : leftovers)
	{
		EXPECT_FALSE(std::filesystem::exists(path)) << path;
		EXPECT_NE(log.find(path.substr(folder.size()) + ": left by a save that did not finish, removed\n"),
		          std::string::npos)
		    << path << "\n" << log;
	}
	for (const std::string& path : kept)
		EXPECT_EQ(bytesOf(path), "the user's own") << path;
	for (const std::string& path : saved)
		EXPECT_EQ(bytesOf(path), "saved whole") << path;
}

// alice logs in where the login memory, the terms' date, her avatar's picture and the trophy record cannot be
// written: each is said in one line of the log, naming the file and why, and binding the offline trophies to her
// account shows an error instead of going on as if the record were bound.
TEST(OnlineSavesRoad, SavesThatCannotBeWrittenAreSaidInTheLogAndABindingNotSavedIsAnError)
{
	REQUIRE_PROSODY();
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	OnlineSandbox sandbox;
	ASSERT_TRUE(sandbox.start(game.folder(), game.scratch("sandbox") + "/output.txt")) << sandbox.output();
	// The online screens' cache keeps the date and the avatar in its own folder.
	std::filesystem::create_directory(game.cachePath(""));
	const std::string saves[] = {game.path("profileovrin.sav"), game.cachePath("gcTime_alice"),
	                             game.cachePath("d1001.png"), game.path("trophy.sav")};
	for (const std::string& save : saves)
		block(save);
	const std::string script = online_input::aliceLogsInToTheOnlineMenu() +
	                           online_input::press(360, 45) + // trophies: the offline record is bound to no account
	                           "wait 60\n"
	                           "shot " + game.path("question.png") + "\n" +
	                           online_input::press(307, 204) + // yes, bind it
	                           "wait 30\n"
	                           "shot " + game.path("told.png") + "\n"
	                           "quit\n";
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 " +
	                       game.inputScript("online.txt", script)));
	EXPECT_EQ(0, game.wait(120)) << game.log();
	const std::string log = game.log();
	for (const char* shot : {"question.png", "told.png"})
	{
		ASSERT_NE(log.find("screenshot " + game.path(shot)), std::string::npos) << shot << "\n" << log;
		// KESTRA_TEST_SCREENSHOTS names a folder to keep the pictures in, to look at them.
		if (const char* keep = std::getenv("KESTRA_TEST_SCREENSHOTS"))
			std::filesystem::copy_file(game.path(shot), std::string(keep) + "/online-saves-" + shot,
			                           std::filesystem::copy_options::overwrite_existing);
	}

	std::set<std::string> expected;
	for (const std::string& save : saves)
		expected.insert("ERROR: " + save + " could not be saved: File exists; what it held before is kept");
	EXPECT_EQ(unsavedLines(log), expected) << log;
	for (const std::string& save : saves)
		EXPECT_FALSE(std::filesystem::exists(save)) << save << " was never written";

	// The question, with its yes and no buttons, then in its place the error's box, with no buttons and its text.
	const std::string question = game.path("question.png"), told = game.path("told.png");
	const int green[3] = {60, 140, 60}; // the yes button
	EXPECT_GT(countNear(question, 280, 186, 335, 223, green[0], green[1], green[2], 16), 100) << "yes, asked";
	EXPECT_EQ(countNear(told, 280, 186, 335, 223, green[0], green[1], green[2], 16), 0) << "not asked again";
	EXPECT_GT(countNear(told, 103, 89, 375, 231, 50, 70, 120, 16), 3000) << "the box";
	EXPECT_GT(white(told, 110, 95, 370, 190), 40) << "its title and text";
}
