// The pause menu's playlist page on the real game, driven by an input script: empty at first, it lists the
// game's sixteen songs once they are added, in two columns, and the playlist is saved with them.
#include "DemoDataGame.h"
#include "ScreenChecks.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace
{
std::string press(int x, int y)
{
	return "down " + std::to_string(x) + " " + std::to_string(y) + "\nwait 3\nup\nwait 20\n";
}

//! White text points in the playlist row at `row` (0 to 17: nine rows down the left column, then the right).
int rowInk(const std::string& png, int row)
{
	const int x = 24 + 230 * (row / 9), y = 48 + 30 * (row % 9);
	return count(whiteAt(png, grid(x, y, x + 100, y + 18)));
}
} // namespace

TEST(PlaylistPageRun, TheGamesSongsAreAddedListedAndSaved)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	const std::string empty = game.path("empty.png"), listed = game.path("listed.png");
	const std::string script = std::string(TO_A_FREE_RIDE) + press(456, 24) + // pause
	                           press(415, 270) + "shot " + empty + "\n" +     // music: the playlist page
	                           press(120, 20) + "shot " + listed + "\n" +     // add all songs
	                           press(120, 140) +                              // play the fourth
	                           "quit\n";
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 " +
	                       game.inputScript("playlist.txt", script)));
	EXPECT_EQ(0, game.wait(180)) << game.log();
	ASSERT_NE(std::string::npos, game.log().find("screenshot " + listed)) << game.log();
	EXPECT_EQ(troubleLines(game.log()), "");

	// The page's add-all button carries its words; before it no row shows, after it sixteen rows do.
	EXPECT_GT(count(whiteAt(empty, grid(24, 8, 200, 26))), 10) << "Add all songs";
	int rowPanel = 0;
	for (const ScreenshotPixel& p : screenshotPixels(empty, grid(24, 48, 220, 300, 8)))
		rowPanel += p.near(60, 90, 170, 20) ? 1 : 0;
	EXPECT_EQ(rowPanel, 0) << "no row before the playlist has songs";
	for (int row = 0; row < 18; ++row)
		if (row < 16)
			EXPECT_GT(rowInk(listed, row), 10) << "row " << row;
		else
			EXPECT_EQ(rowInk(listed, row), 0) << "row " << row;

	std::ifstream saved(game.path("masterplaylist.sav"), std::ios::binary);
	std::string expected;
	for (int song = 1; song <= 16; ++song)
		expected += std::to_string(song) + ".Demo track " + std::to_string(song) + "\n";
	EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), std::istreambuf_iterator<char>()), expected);
}
