// The real game, headless, on the folder the real demodata program writes: it runs the splash, the intro and
// the main menu's load, ends by its input script with status 0, and reports no file missing or damaged on the way.
#include "DemoDataGame.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
TEST(DemoDataRun, GameRunsOnTheDemoDataWithoutAMissingOrDamagedFile)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	ASSERT_TRUE(game.start("-u SKATE_START LANG=de_DE.UTF-8 " + game.inputScript("quit.txt", "wait 240\nquit\n")));
	EXPECT_EQ(0, game.wait(60)) << game.log();
	const std::string log = game.log();
	EXPECT_NE(std::string::npos, log.find("Main menu loaded")) << "the splash, the intro and the menu's load ran:\n" << log;
	EXPECT_EQ("", troubleLines(log));
}

TEST(DemoDataRun, AFolderWithNothingToPlayEndsTheStartWithAFailure)
{
	// The same check on a folder with nothing but the game: the missing files show, and the start ends.
	DemoDataGame game;
	std::filesystem::create_directories(game.folder());
	std::filesystem::create_symlink(SKATE_PROGRAM, game.path("skate"));
	ASSERT_TRUE(game.start("LANG=de_DE.UTF-8"));
	EXPECT_EQ(1, game.wait(60)) << game.log();
	const std::string trouble = troubleLines(game.log());
	for (const char* file : {"system_pycst.bin", "zzzz_mapping.bin"})
		EXPECT_NE(std::string::npos, trouble.find(file)) << file << " is not reported in:\n" << trouble;
	EXPECT_NE(std::string::npos, game.log().find("No game data in " + game.folder() + "/: nothing to play")) << game.log();
}
} // namespace
