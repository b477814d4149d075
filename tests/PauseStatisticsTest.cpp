// The pause menu's statistics screen in the real game: each of its eight rows of stars has its statistic's name
// written at its left, and the menu's script writes their sum under them and marks the best row.
#include "DemoDataGame.h"
#include "ScreenChecks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(PauseStatistics, EachRowOfStarsIsLabelledWithItsStatistic)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	const std::string shot = game.path("stats.png");
	const std::string script = std::string(TO_A_FREE_RIDE) +
	                           "down 456 24\nwait 3\nup\nwait 30      # the HUD's pause button\n"
	                           "down 240 181\nwait 3\nup\nwait 30     # statistics\n"
	                           "shot " + shot + "\nquit\n";
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 " +
	                       game.inputScript("stats.txt", script)));
	EXPECT_EQ(0, game.wait(180)) << game.log();
	ASSERT_NE(std::string::npos, game.log().find("screenshot " + shot)) << game.log();

	// Left of the stars (which start at x = 160), a white name on each row, thirty pixels apart; the names
	// differ ("Jump height", "Hang time", "Speed", ...).
	std::vector<std::vector<bool>> names;
	for (int row = 0; row < 8; ++row)
	{
		names.push_back(whiteAt(shot, grid(8, 16 + 30 * row, 150, 36 + 30 * row)));
		EXPECT_GT(count(names.back()), 10) << "the name of row " << row;
	}
	EXPECT_NE(names[0], names[2]) << "jump height and speed";
	EXPECT_NE(names[6], names[7]) << "lip and manual balance";
	EXPECT_EQ(count(whiteAt(shot, grid(8, 256, 130, 300))), 0) << "no ninth name";
	// Under the rows the menu's script writes their sum; every row is full, so the marker left of the stars
	// points at the first.
	EXPECT_GT(count(whiteAt(shot, grid(160, 250, 470, 272))), 20) << "the sum";
	EXPECT_GT(countNear(shot, 150, 20, 156, 36, 60, 220, 240, 20), 5) << "the first row marked";
	EXPECT_EQ(countNear(shot, 150, 50, 156, 260, 60, 220, 240, 20), 0) << "and no other";
}
