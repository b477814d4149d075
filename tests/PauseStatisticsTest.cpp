// The pause menu's statistics screen in the real game: each of its eight rows of stars has its statistic's name
// written at its left, and the menu's script writes their sum under them and marks the best row. The stars are
// the skater's own and those its board adds or takes away, and they follow the board it is given, in a free ride
// and in a career alike: the board chosen there is the one the next run rides.
#include "DemoDataGame.h"
#include "ScreenChecks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
//! The colours of a star cell: empty, the skater's own, taken away by the board, added by it.
const int CELL_COLOURS[4][3] = {{70, 70, 80}, {250, 210, 40}, {220, 50, 40}, {60, 220, 80}};
const int MARKER[3] = {60, 220, 240};

//! The eight rows of cells as the screen shows them, each cell "0" to "3" by its colour ("?" for none): cells
//! 16 pixels square, 20 apart, from x = 160; rows 30 apart from y = 20. The middle of every cell is read at
//! once, 4 x 4 points of it.
std::vector<std::string> cellRows(const std::string& png)
{
	std::vector<std::pair<int, int>> points;
	for (int row = 0; row < 8; ++row)
		for (int c = 0; c < 8; ++c)
			for (const auto& point : grid(164 + 20 * c, 24 + 30 * row, 172 + 20 * c, 32 + 30 * row))
				points.push_back(point);
	const std::vector<ScreenshotPixel> pixels = screenshotPixels(png, points);
	const size_t perCell = points.size() / 64;
	std::vector<std::string> rows(8);
	for (size_t cell = 0; cell < 64 && pixels.size() == points.size(); ++cell)
	{
		char code = '?';
		for (int k = 0; k < 4; ++k)
		{
			size_t near = 0;
			for (size_t i = cell * perCell; i < (cell + 1) * perCell; ++i)
				near += pixels[i].near(CELL_COLOURS[k][0], CELL_COLOURS[k][1], CELL_COLOURS[k][2], 20) ? 1 : 0;
			if (near == perCell)
				code = char('0' + k);
		}
		rows[cell / 8] += code;
	}
	return rows;
}

//! The stars the rows show, the skater's own and the added ones: what the sum under the rows counts.
int starsShown(const std::vector<std::string>& rows)
{
	int stars = 0;
	for (const std::string& row : rows)
		for (char cell : row)
			stars += cell == '1' || cell == '3' ? 1 : 0;
	return stars;
}

//! Plays the script headless, in English, to its end: true when it ended well and took every shot.
bool played(DemoDataGame& game, const std::string& name, const std::string& script, const std::vector<std::string>& shots)
{
	if (!game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 " + game.inputScript(name, script)))
		return false;
	bool ok = game.wait(180) == 0;
	for (const std::string& shot : shots)
		ok = ok && game.log().find("screenshot " + shot) != std::string::npos;
	return ok;
}

int markerAtRow(const std::string& png, int row)
{
	return countNear(png, 150, 20 + 30 * row, 156, 36 + 30 * row, MARKER[0], MARKER[1], MARKER[2], 20);
}
} // namespace

TEST(PauseStatistics, EachRowOfStarsIsLabelledWithItsStatistic)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	const std::string shot = game.path("stats.png");
	const std::string script = std::string(TO_A_FREE_RIDE) +
	                           "down 456 24\nwait 3\nup\nwait 30      # the HUD's pause button\n"
	                           "down 240 181\nwait 3\nup\nwait 30     # statistics\n"
	                           "shot " + shot + "\nquit\n";
	ASSERT_TRUE(played(game, "stats.txt", script, {shot})) << game.log();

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

TEST(PauseStatistics, RowsShowTheSkatersAndTheBoardsStarsAndFallWithALowerRatedDeck)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	const std::string before = game.path("stats-harbour.png"), after = game.path("stats-sunrise.png");
	const std::string swipe = "down 330 160\nwait 2\nmove 300 160\nwait 2\nmove 270 160\nwait 2\nmove 240 160\nwait 2\nup\n"
	                          "wait 60\n";
	const std::string script = std::string(TO_A_FREE_RIDE) +
	                           "down 456 24\nwait 3\nup\nwait 30      # the HUD's pause button\n"
	                           "tap 240 181         # statistics\n"
	                           "wait 30\n"
	                           "shot " + before + "\n"
	                           "tap 240 291         # back\n"
	                           "wait 10\n"
	                           "tap 240 135         # equipment: the decks, Harbour in front\n"
	                           "wait 30\n" + swipe + swipe +
	                           "tap 395 271         # back, with Sunrise: the choice is kept\n"
	                           "wait 30\n"
	                           "tap 240 181         # statistics\n"
	                           "wait 30\n"
	                           "shot " + after + "\nquit\n";
	ASSERT_TRUE(played(game, "lower-deck.txt", script, {before, after})) << game.log();
	const std::string record = bytesOf(game.path("tatooguy.sav"));
	ASSERT_EQ(record.size(), 492u);
	EXPECT_EQ(record[420], 2) << "Sunrise, third of Tattoo Guy's decks, saved as his choice";

	// Tattoo Guy's own stars, jump height to manual balance: 7 7 4 8 7 7 7 7. His parts add (or take away):
	//   Harbour   +1 +1 +2  0 +1 -1 +1  0      Sunrise  -1 -1  0 +1  0 +1  0 +1
	//   Rail King  0  0  0  0  0 +2 +1  0      Hard 99   0  0 +2  0  0  0 -1 +1
	// With Harbour every row reaches its eight stars: 7 own and 1 added, speed 4 own and 4 added, trick 8 own.
	// With Sunrise jump height and hang time lose one of the own seven (6 left, 1 taken, 1 empty), speed gains
	// two, turning and lip balance keep their own seven; trick, rail and manual balance stay full.
	const std::vector<std::string> withHarbour = {"11111113", "11111113", "11113333", "11111111",
	                                              "11111113", "11111113", "11111113", "11111113"};
	const std::vector<std::string> withSunrise = {"11111120", "11111120", "11113300", "11111111",
	                                              "11111110", "11111113", "11111110", "11111113"};
	const std::vector<std::string> shownBefore = cellRows(before), shownAfter = cellRows(after);
	EXPECT_EQ(shownBefore, withHarbour);
	EXPECT_EQ(shownAfter, withSunrise);
	// The sum under the rows: 64 of 64 stars, then 56 (6 + 6 + 6 + 8 + 7 + 8 + 7 + 8), its words changed; the
	// marker at the first full row, the jump's, then the trick's.
	EXPECT_EQ(starsShown(shownBefore), 64);
	EXPECT_EQ(starsShown(shownAfter), 56);
	const std::vector<bool> sumBefore = whiteAt(before, grid(160, 250, 470, 272)), sumAfter = whiteAt(after, grid(160, 250, 470, 272));
	EXPECT_GT(count(sumBefore), 20) << "the sum under the rows";
	EXPECT_GT(count(sumAfter), 20);
	EXPECT_NE(sumBefore, sumAfter) << "the sum's words changed";
	EXPECT_GT(markerAtRow(before, 0), 5) << "the jump's row marked";
	EXPECT_EQ(markerAtRow(after, 0), 0);
	EXPECT_GT(markerAtRow(after, 3), 5) << "the trick's row marked";
}

// A career past its tutorial: the deck chosen in the pause menu is saved as the run is left through Quit, and the
// free ride that follows, started from the characters' screen, rides it and its statistics count it.
TEST(PauseStatistics, ADeckChosenInACareersPauseMenuIsTheOneTheNextRunRides)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	const std::string career = "wait 200\n"
	                           "tap 240 168         # career\n"
	                           "wait 10\n"
	                           "tap 400 288         # start\n";
	ASSERT_TRUE(played(game, "tutorial.txt", career + LEAVE_THE_TUTORIAL + "wait 30\nquit\n", {})) << game.log();
	const std::string before = bytesOf(game.path("tatooguy.sav"));
	ASSERT_EQ(before.size(), 492u);
	ASSERT_EQ(int32At(before, 488), 1) << "the tutorial done";
	ASSERT_EQ(before[420], 0) << "Harbour, the first deck, is Tattoo Guy's choice";

	const std::string shot = game.path("stats.png");
	const std::string swipe = "down 330 160\nwait 2\nmove 300 160\nwait 2\nmove 270 160\nwait 2\nmove 240 160\nwait 2\nup\n"
	                          "wait 60\n";
	const std::string pause = "down 456 24\nwait 3\nup\nwait 30      # the HUD's pause button\n";
	const std::string script = career + "wait 270            # the load\n" + pause +
	                           "tap 240 135         # equipment: the decks, Harbour in front\n"
	                           "wait 30\n" + swipe + swipe +
	                           "tap 395 271         # back, with Sunrise\n"
	                           "wait 30\n"
	                           "tap 240 270         # quit, to the main menu\n"
	                           "wait 200\n"
	                           "tap 240 118         # free ride\n"
	                           "wait 10\n"
	                           "tap 400 288         # start\n"
	                           "wait 270\n" + pause +
	                           "tap 240 181         # statistics\n"
	                           "wait 30\n"
	                           "shot " + shot + "\nquit\n";
	ASSERT_TRUE(played(game, "career-deck.txt", script, {shot})) << game.log();

	const std::string record = bytesOf(game.path("tatooguy.sav"));
	ASSERT_EQ(record.size(), 492u);
	EXPECT_EQ(record[420], 2) << "Sunrise, third of Tattoo Guy's decks, saved as his choice";
	EXPECT_EQ(record.substr(24, 384), before.substr(24, 384)) << "no part locked or unlocked";
	// Sunrise's rows, as the free ride's statistics above show them.
	EXPECT_EQ(cellRows(shot), std::vector<std::string>({"11111120", "11111120", "11113300", "11111111", "11111110",
	                                                    "11111113", "11111110", "11111113"}));
}
