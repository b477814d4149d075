// The real game, headless, on the folder the real demodata program writes: it runs the splash and the
// intro, ends with status 0, and reports no file missing or damaged on the way.
#include "DemoDataGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>

namespace
{
// Words of the game's reports of a file it could not find, open or read, and of a value it lacked.
const char* const TROUBLE_WORDS[] = {"error", "warning", "missing", "damaged", "can't", "cannot",
                                     "could not", "failed", "invalid", "refused"};

std::string lowerCase(std::string text)
{
	std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
	return text;
}

//! The lines of `log` that hold one of the trouble words, in any case.
std::string troubleLines(const std::string& log)
{
	std::istringstream lines(log);
	std::string line, found;
	while (std::getline(lines, line))
	{
		// The script's own lines name its file, whose path holds the test's name.
		if (line.rfind("input script:", 0) == 0)
			continue;
		for (const char* word : TROUBLE_WORDS)
			if (lowerCase(line).find(word) != std::string::npos)
			{
				found += line + "\n";
				break;
			}
	}
	return found;
}

TEST(DemoDataRun, GameRunsOnTheDemoDataWithoutAMissingOrDamagedFile)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	ASSERT_TRUE(game.start("LANG=de_DE.UTF-8 " + game.inputScript("quit.txt", "wait 240\nquit\n")));
	EXPECT_EQ(0, game.wait(60)) << game.log();
	const std::string log = game.log();
	EXPECT_NE(std::string::npos, log.find("Main menu loaded")) << "the splash, the intro and the menu's load ran:\n" << log;
	EXPECT_EQ("", troubleLines(log));
}

TEST(DemoDataRun, TroubleWordsFindTheReportsOfAnEmptyFolder)
{
	// The same check on a folder with nothing but the game: every missing file must show.
	DemoDataGame game;
	std::filesystem::create_directories(game.folder());
	std::filesystem::create_symlink(SKATE_PROGRAM, game.path("skate"));
	ASSERT_TRUE(game.start("LANG=de_DE.UTF-8 " + game.inputScript("quit.txt", "wait 240\nquit\n")));
	EXPECT_EQ(0, game.wait(60)) << game.log();
	const std::string trouble = troubleLines(game.log());
	for (const char* file : {"system_pycst.bin", "zzzz_mapping.bin", "SkaterInventory.gmap", "splash logo", "Loading movie"})
		EXPECT_NE(std::string::npos, trouble.find(file)) << file << " is not reported in:\n" << trouble;
}
} // namespace
