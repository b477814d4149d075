// A career run of the real game on the demo data, driven by an input script, past the tutorial: the skater
// rides from the start to the challenge giver beside its lane, which stops it and lists the giver's
// challenges; a row chosen shows the challenge's description, and its start button starts the challenge. Won,
// the challenge earns a part of the board, which the HUD's reward pop-up names. The lap and the trick list start
// from their rows too.
#include "DemoDataGame.h"
#include "ScreenshotPixels.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
const std::string ENVIRONMENT = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SKATE_START=park LANG=en_US.UTF-8 ";

//! A held touch on a button of the HUD (its buttons answer the touch's release).
std::string press(int x, int y)
{
	return "down " + std::to_string(x) + " " + std::to_string(y) + "\nwait 3\nup\n";
}

//! A first run that leaves the tutorial through its question: the skater then has its tutorial seen, and a
//! later run starts at the start point ready to ride.
std::string leaveTheTutorial()
{
	return "wait 300\ntap 240 160\nwait 60\ntap 240 160\nwait 60\ntap 240 160\nwait 260\n" + press(200, 196) +
	       "wait 30\nquit\n";
}

// Touches of the HUD: the stick held from its centre and pushed up; A and B thumbed by finger 1.
const std::string STICK_UP = "down 90 230\nwait 1\nmove 90 190\n";
const std::string STICK_DOWN = "down 90 230\nwait 1\nmove 90 270\n";
const std::string A_TAP = "down 438 278 1\nwait 3\nup 1\n";
const std::string B_TAP = "down 368 278 1\nwait 2\nup 1\n";
//! The giver's list: its first row; the description's start button.
const int FIRST_ROW_X = 185, FIRST_ROW_Y = 74, START_X = 120, START_Y = 232;

//! How many points of a grid over the rectangle (every 2 pixels) have the colour.
int countNear(const std::string& png, int x0, int y0, int x1, int y1, int r, int g, int b)
{
	std::vector<std::pair<int, int>> points;
	for (int y = y0; y < y1; y += 2)
		for (int x = x0; x < x1; x += 2)
			points.push_back({x, y});
	int n = 0;
	for (const ScreenshotPixel& p : screenshotPixels(png, points))
		n += p.near(r, g, b, 50) ? 1 : 0;
	return n;
}
int white(const std::string& png, int x0, int y0, int x1, int y1) { return countNear(png, x0, y0, x1, y1, 255, 255, 255); }
int yellow(const std::string& png, int x0, int y0, int x1, int y1) { return countNear(png, x0, y0, x1, y1, 255, 220, 60); }
} // namespace

TEST(ChallengeGiverRun, TheGiverListsItsChallengesAndAWonChallengeEarnsTheRewardThePopUpNames)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	ASSERT_TRUE(game.start(ENVIRONMENT + game.inputScript("leave.txt", leaveTheTutorial())));
	ASSERT_EQ(0, game.wait(180)) << game.log();

	// Pushed off straight ahead, the skater rolls into the giver's zone and is stopped there.
	const std::string folder = game.folder();
	std::string ride = "wait 240\n" + STICK_UP + "wait 40\nup\nwait 150\nshot " + folder + "/list.png\n" +
	                   press(FIRST_ROW_X, FIRST_ROW_Y) + "wait 20\nshot " + folder + "/description.png\n" +
	                   press(START_X, START_Y) + "wait 90\nshot " + folder + "/running.png\n";
	// The high score: shuv-its off ollies where the skater stands, until the points are made.
	for (int trick = 0; trick < 2; ++trick)
		ride += A_TAP + STICK_DOWN + B_TAP + "up\nwait 40\n";
	// Won, the result shows with the reward, then the skater rides on.
	ride += "wait 20\nshot " + folder + "/reward.png\nwait 300\nshot " + folder + "/rode-on.png\nquit\n";
	ASSERT_TRUE(game.start(ENVIRONMENT + game.inputScript("giver.txt", ride)));
	EXPECT_EQ(0, game.wait(240)) << game.log();
	ASSERT_NE(std::string::npos, game.log().find("screenshot " + game.path("reward.png"))) << game.log();
	EXPECT_EQ(troubleLines(game.log()), "");

	// The giver's list: its title and the names of its three challenges in the rows.
	const std::string list = game.path("list.png");
	EXPECT_GT(yellow(list, 60, 24, 400, 50), 10) << "the list's title";
	for (int row = 0; row < 3; ++row)
		EXPECT_GT(white(list, 66, 64 + 44 * row, 300, 86 + 44 * row), 10) << "row " << row + 1;
	EXPECT_EQ(white(list, 66, 196, 300, 218), 0) << "no fourth challenge";
	EXPECT_GT(yellow(list, 316, 64, 372, 86), 5) << "the first row's level";
	EXPECT_EQ(yellow(list, 316, 196, 372, 218), 0) << "and none for the empty row";

	// The chosen challenge's description with its level, and the start button.
	const std::string description = game.path("description.png");
	EXPECT_GT(white(description, 60, 28, 420, 70), 20) << "the description";

	// Running: the timer at the top left.
	EXPECT_GT(white(game.path("running.png"), 8, 28, 60, 48), 5) << "the timer";

	// Won: the reward pop-up names the deck earned.
	const std::string reward = game.path("reward.png");
	EXPECT_GT(yellow(reward, 100, 44, 380, 66), 10) << "the reward's heading";
	EXPECT_GT(white(reward, 100, 74, 380, 96), 10) << "the deck's line";
	// The result over, the pop-up has gone.
	EXPECT_EQ(yellow(game.path("rode-on.png"), 100, 44, 380, 66), 0) << "the pop-up has gone";
}

TEST(ChallengeGiverRun, TheGiversLapAndTrickListStartFromTheirRows)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	ASSERT_TRUE(game.start(ENVIRONMENT + game.inputScript("leave.txt", leaveTheTutorial())));
	ASSERT_EQ(0, game.wait(180)) << game.log();
	const std::string folder = game.folder();
	// Each run rides to the giver and starts the challenge of one row: the second, the lap; the third, the list.
	for (int row = 1; row < 3; ++row)
	{
		const std::string shot = folder + "/row" + std::to_string(row + 1) + ".png";
		const std::string ride = "wait 240\n" + STICK_UP + "wait 40\nup\nwait 150\n" +
		                         press(FIRST_ROW_X, FIRST_ROW_Y + 44 * row) + "wait 20\n" + press(START_X, START_Y) +
		                         "wait 90\nshot " + shot + "\nquit\n";
		ASSERT_TRUE(game.start(ENVIRONMENT + game.inputScript("row.txt", ride)));
		EXPECT_EQ(0, game.wait(240)) << game.log();
		EXPECT_EQ(troubleLines(game.log()), "") << "row " << row + 1;
	}
	// The lap runs on its clock, with no trick list; the list shows its lines on the right.
	const std::string lap = game.path("row2.png"), list = game.path("row3.png");
	EXPECT_GT(white(lap, 8, 28, 60, 48), 5) << "the lap's clock";
	EXPECT_EQ(countNear(lap, 310, 92, 470, 192, 80, 230, 80), 0) << "no trick list in the lap";
	EXPECT_GT(countNear(list, 310, 92, 470, 192, 80, 230, 80), 20) << "the trick list's lines";
}
