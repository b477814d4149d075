// A career run of the real game on the demo data, driven by an input script, past the tutorial: the skater rides
// from the start to the challenge giver beside its lane, which stops it and lists the giver's challenges (no button
// for a row without one, nothing of the HUD's over the list); a row chosen shows the challenge's description, and
// its start button starts the challenge; a trick list shows its tricks' keys, a tapped line its trick's name. Won,
// the challenge earns a part of the board, which the HUD's reward pop-up names; a lap left to run out is lost.
// Challenges of other kinds, ridden from their start points at the first giver, the valve's, the three rails' and
// the mega ramp's givers in the pipe, the fountain's and the nose manual's, and the lip king's in the bowl, are won
// and saved in the career. The caravan's trick list, taken at the bowl's east giver, plays the foreman's scene
// before its result.
#include "CareerGivers.h"
#include "DemoDataGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace
{
//! The colours of the reward pop-up's box, pixel by pixel (red, green, blue in one number each).
std::vector<int> popUpBox(const std::string& png)
{
	std::vector<int> colours;
	for (const ScreenshotPixel& p : screenshotArea(png, 136, 236, 202, 54))
		colours.push_back(p.r << 16 | p.g << 8 | p.b);
	return colours;
}

//! A run past the tutorial: pushed off from the start, the skater rolls into the first giver's zone; the row
//! of the list is chosen and the challenge started. Shots of the description and of the running challenge.
std::string rideToTheFirstGiverAndStart(const std::string& folder, int row)
{
	return "wait 240\n" + STICK_UP + "wait 40\nup\nwait 150\n" + press(FIRST_ROW_X, FIRST_ROW_Y + ROW_STEP * row) +
	       "wait 20\nshot " + folder + "/description.png\n" + press(START_X, START_Y) + "wait 90\nshot " + folder +
	       "/running.png\n";
}
} // namespace

TEST(ChallengeGiverRun, TheGiverListsItsChallengesAndAWonChallengeEarnsTheRewardThePopUpNames)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	ASSERT_TRUE(game.start(CAREER_ENVIRONMENT + game.inputScript("leave.txt", leaveTheTutorial())));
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
	ASSERT_TRUE(game.start(CAREER_ENVIRONMENT + game.inputScript("giver.txt", ride)));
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
	// The HUD's buttons' blue, on the screen's backing and beside it.
	const auto onBacking = [](const std::string& png, int x0, int y0, int x1, int y1) {
		return countNear(png, x0, y0, x1, y1, 54, 82, 159, 24);
	};
	const auto beside = [](const std::string& png, int x0, int y0, int x1, int y1) {
		return countNear(png, x0, y0, x1, y1, 60, 90, 170, 30);
	};
	EXPECT_GT(onBacking(list, 70, 100, 300, 110), 50) << "the second row's button";
	EXPECT_EQ(onBacking(list, 70, 188, 300, 198), 0) << "no button for the empty row";
	// The HUD's music button goes while the screens are up: neither its label nor its blue beside them.
	for (const std::string& screen : {list, game.path("description.png")})
	{
		EXPECT_EQ(white(screen, 0, 30, 50, 80), 0) << screen << ": no label left of the screen";
		EXPECT_EQ(beside(screen, 0, 30, 50, 80) + beside(screen, 432, 40, 480, 80), 0) << screen << ": nor its button";
	}

	// The chosen challenge's description with its level, and the start button.
	const std::string description = game.path("description.png");
	EXPECT_GT(white(description, 60, 28, 420, 70), 20) << "the description";
	EXPECT_GT(white(description, 60, 176, 300, 196), 5) << "the level line";

	// Running: the timer at the top left.
	EXPECT_GT(white(game.path("running.png"), 8, 28, 60, 48), 5) << "the timer";

	// Won: the reward pop-up names the deck earned.
	const std::string reward = game.path("reward.png");
	EXPECT_GT(popUpHeading(reward), 10) << "the reward's heading";
	EXPECT_GT(popUpLine(reward), 10) << "the deck's line";
	// The result over, the pop-up has gone.
	EXPECT_EQ(popUpHeading(game.path("rode-on.png")), 0) << "the pop-up has gone";
}

// The giver's third challenge, a trick list in any order: a nose grab and a shuv-it win it and its reward, the
// wheels the pop-up names.
TEST(ChallengeGiverRun, TheTrickListWonInAnyOrderEarnsItsReward)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	ASSERT_TRUE(game.start(CAREER_ENVIRONMENT + game.inputScript("leave.txt", leaveTheTutorial())));
	ASSERT_EQ(0, game.wait(180)) << game.log();

	const std::string folder = game.folder();
	std::string ride = rideToTheFirstGiverAndStart(folder, 2);
	// A nose grab off an ollie, then a shuv-it.
	ride += A_TAP + STICK_UP + B_TAP + "up\nwait 40\n";
	ride += A_TAP + STICK_DOWN + B_TAP + "up\nwait 40\n";
	// Won as the shuv-it lands: the reward pops up while the combo's total is still up; the total then goes
	// and the pop-up stays.
	ride += "wait 20\nshot " + folder + "/reward.png\nwait 60\nshot " + folder + "/reward-alone.png\nwait 240\nquit\n";
	ASSERT_TRUE(game.start(CAREER_ENVIRONMENT + game.inputScript("tricks.txt", ride)));
	EXPECT_EQ(0, game.wait(240)) << game.log();
	ASSERT_NE(std::string::npos, game.log().find("screenshot " + game.path("reward.png"))) << game.log();
	EXPECT_EQ(troubleLines(game.log()), "");

	EXPECT_GT(white(game.path("running.png"), 8, 28, 60, 48), 5) << "the timer";
	const std::string reward = game.path("reward.png");
	EXPECT_GT(popUpHeading(reward), 10) << "the reward's heading";
	EXPECT_GT(popUpLine(reward), 10) << "the wheels' line";
	// The combo's move and total, written over the whole HUD, are not written over the pop-up: its box reads the
	// same with them up and once they have gone.
	const std::string alone = game.path("reward-alone.png");
	EXPECT_GT(yellow(reward, 90, 104, 390, 126), 10) << "the combo's total, with the pop-up";
	EXPECT_EQ(yellow(alone, 90, 104, 390, 126), 0) << "the combo's total has gone";
	EXPECT_GT(popUpHeading(alone), 10) << "the pop-up stays";
	EXPECT_EQ(popUpBox(reward), popUpBox(alone)) << "nothing written over the pop-up";
}

// The trick list of a challenge (the giver's third, in any order: a shuv-it and a nose grab) shows each trick's keys,
// the keyboard's in brackets; a tapped line shows its trick's name, and a tap more the keys again.
TEST(ChallengeGiverRun, AChallengesTrickListShowsTheKeysAndATappedLineTheTricksName)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	ASSERT_TRUE(game.start(CAREER_ENVIRONMENT + game.inputScript("leave.txt", leaveTheTutorial())));
	ASSERT_EQ(0, game.wait(180)) << game.log();

	const std::string folder = game.folder();
	const std::string line = press(TRICK_LINE_X, TRICK_LINE_Y) + "wait 10\n";
	const std::string ride = rideToTheFirstGiverAndStart(folder, 2) + line + "shot " + folder + "/name.png\n" + line +
	                         "shot " + folder + "/keys.png\nquit\n";
	ASSERT_TRUE(game.start(CAREER_ENVIRONMENT + game.inputScript("lines.txt", ride)));
	EXPECT_EQ(0, game.wait(240)) << game.log();
	ASSERT_NE(std::string::npos, game.log().find("screenshot " + game.path("keys.png"))) << game.log();

	// The list's two lines: the first (y 94 to 112) and the second, 20 pixels below.
	const std::string running = game.path("running.png");
	for (int y : {94, 114})
	{
		EXPECT_GT(green(running, 312, y, 472, y + 18), 10) << "the keys of the line at " << y;
		EXPECT_EQ(white(running, 312, y, 472, y + 18), 0) << "no name on the line at " << y;
	}
	const std::string name = game.path("name.png");
	EXPECT_GT(white(name, 312, 94, 472, 112), 10) << "the tapped line's trick name";
	EXPECT_EQ(green(name, 312, 94, 472, 112), 0) << "its keys have gone";
	EXPECT_GT(green(name, 312, 114, 472, 132), 10) << "the other line keeps its keys";
	const std::string keys = game.path("keys.png");
	EXPECT_GT(green(keys, 312, 94, 472, 112), 10) << "tapped again: the keys";
	EXPECT_EQ(white(keys, 312, 94, 472, 112), 0) << "the name has gone";
}

// The giver's second challenge, a lap against the clock, left to run out: lost, it earns nothing, and its
// timer goes from the screen.
TEST(ChallengeGiverRun, ALapLeftToRunOutIsLostWithoutAReward)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	ASSERT_TRUE(game.start(CAREER_ENVIRONMENT + game.inputScript("leave.txt", leaveTheTutorial())));
	ASSERT_EQ(0, game.wait(180)) << game.log();

	const std::string folder = game.folder();
	// The lap's 20 seconds are 600 frames; the result stays up to four seconds more.
	std::string ride = rideToTheFirstGiverAndStart(folder, 1) + "wait 560\nshot " + folder + "/lost.png\nwait 200\nshot " +
	                   folder + "/after.png\nquit\n";
	ASSERT_TRUE(game.start(CAREER_ENVIRONMENT + game.inputScript("lap.txt", ride)));
	EXPECT_EQ(0, game.wait(240)) << game.log();
	ASSERT_NE(std::string::npos, game.log().find("screenshot " + game.path("after.png"))) << game.log();
	EXPECT_EQ(troubleLines(game.log()), "");

	EXPECT_GT(white(game.path("running.png"), 8, 28, 60, 48), 5) << "the timer";
	EXPECT_GT(white(game.path("description.png"), 60, 176, 300, 196), 5) << "the level line";
	for (const char* shot : {"lost.png", "after.png"})
		EXPECT_EQ(popUpHeading(game.path(shot)), 0) << shot << ": no reward";
	EXPECT_EQ(white(game.path("after.png"), 8, 28, 60, 48), 0) << "the timer has gone";
}

namespace
{
//! The first character's saved career and the byte that records challenge `id` completed.
const char* const CAREER_RECORD = "tatooguy.sav";
const size_t FIRST_CHALLENGE_BYTE = 433;


//! The challenges the record holds completed.
std::vector<int> completedChallenges(const std::string& record)
{
	std::vector<int> ids;
	for (int id = 1; id <= 45 && FIRST_CHALLENGE_BYTE + id < record.size(); ++id)
		if (record[FIRST_CHALLENGE_BYTE + id] != 0)
			ids.push_back(id);
	return ids;
}

const std::string BRAKE = STICK_DOWN + "wait 60\nup\n";
//! On a rail with B held, the stick down from the middle of the grind: the skater brakes to a stop as it rolls
//! off the rail's end. Then a short push rolls it on.
const std::string GRIND_AND_STOP = "wait 30\n" + STICK_DOWN + "wait 40\nup\n";
const std::string PUSH_ON = "wait 5\n" + STICK_UP + "wait 12\nup\n";
//! A shuv-it off an ollie where the skater stands.
const std::string SHUV_IT = A_TAP + STICK_DOWN + B_TAP + "up\nwait 40\n";

//! A challenge ridden from its giver (GIVER_CHOICES): the ride from its start point, and whether its clock shows.
struct CareerRide
{
	const char* name;
	int challenge;
	std::string ride;
	bool timed;
};
void PrintTo(const CareerRide& ride, std::ostream* out) { *out << ride.name; }

const CareerRide CAREER_RIDES[] = {
	// The lap: pushed straight north from its start through its two waypoints.
	{"Lap", 2, STICK_UP + "wait 80\nup\nwait 60\n" + BRAKE, true},
	// The transfer: pushed up the quarter pipe's west part (marked 1), a little east of north; from its vert the
	// skater flies up along the face, drifting east, and comes down on its east part (marked 2).
	{"Transfer", 4, STICK_UP + "wait 30\nup\nwait 250\n", false},
	// The valve: a short push, an ollie onto the rail set in the floor with B held, grinded through the valve.
	{"Valve", 5,
	 STICK_UP + "wait 12\nup\nwait 5\n" + A_TAP + "wait 3\ndown 368 278 1\nwait 90\nup 1\n" + BRAKE, false},
	// The flying bullet: pushed north into its target.
	{"FlyingBullet", 6, STICK_UP + "wait 20\nup\nwait 30\n" + BRAKE, true},
	// The cans: pushed north past the three within reach on the left.
	{"Collect", 8, STICK_UP + "wait 40\nup\nwait 30\n" + BRAKE, true},
	// The king: a short push north, an ollie onto its rail with B held, grinded end to end.
	{"King", 21, STICK_UP + "wait 12\nup\nwait 5\n" + A_TAP + "wait 3\ndown 368 278 1\nwait 120\nup 1\n" + BRAKE,
	 false},
	// The roof: pushed north at the first box, an ollie up onto its top.
	{"Roof", 23, STICK_UP + "wait 20\nup\nwait 8\n" + A_TAP, false},
	// The fountain: a short push west, an ollie onto its ring with B held, grinded once round.
	{"Fountain", 33, STICK_UP + "wait 12\nup\nwait 5\n" + A_TAP + "wait 3\ndown 368 278 1\nwait 120\nup 1\n", false},
	// The nose manual: pushed north onto the belt, B held with the stick up from just short of the start zone
	// and let go past the end zone, before the manual's balance runs out; braked to a stop on the belt.
	{"NoseManual", 12, STICK_UP + "wait 16\ndown 368 278 1\nwait 22\nup 1\nup\n" + BRAKE, false},
	// The three marked rails in a line north of its start: an ollie, B held from then on; each rail grinded to
	// its end and the skater stopped past it (the grind counts as it rolls off), then pushed on onto the next.
	{"ThreeGrinds", 29,
	 STICK_UP + "wait 12\nup\nwait 5\n" + A_TAP + "wait 3\ndown 368 278 1\n" + GRIND_AND_STOP + PUSH_ON +
	     GRIND_AND_STOP + PUSH_ON + GRIND_AND_STOP + "up 1\n",
	 false},
	// The mega ramp giver's high score: two shuv-its where the skater stands.
	{"HighScore", 37, SHUV_IT + SHUV_IT, true},
	// The mega ramp: pushed straight up it, B held (a manual) as the skater climbs its face; it leaves the ramp
	// from vert and comes down on the rail on the lip, and A, in the frame after the board starts grinding it
	// (still in the air from vert), ollies off the grind: the grind and the ollie landed make the goal. Its clock
	// runs only from the grind on.
	{"MegaRamp", 40,
	 STICK_UP + "wait 60\nup\nwait 16\ndown 368 278 1\nwait 9\ndown 438 278 2\nwait 3\nup 2\nwait 60\nup 1\n", false},
	// The lip king: pushed straight north up the bowl's quarter pipe, B held from the bowl's floor on (there it
	// starts no manual); the skater arrives at the coping from the vert and stalls on it, and A drops it back in:
	// the lip trick landed makes the goal.
	{"LipKing", 28,
	 STICK_UP + "wait 30\nup\nwait 5\ndown 368 278 1\nwait 40\nup 1\n" + A_TAP + "wait 60\n", false},
};

class CareerRideRun : public ::testing::TestWithParam<CareerRide>
{
};
} // namespace

// Ridden to its giver, chosen in the list and started, each challenge puts the skater at its start; ridden
// from there it is won, and the career saved with it holds that challenge, and only it, completed. A timed
// one shows its clock while it runs, and the clock goes with the result.
TEST_P(CareerRideRun, TheChallengeRiddenFromItsStartIsWonAndSaved)
{
	const CareerRide& ride = GetParam();
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	ASSERT_TRUE(game.start(CAREER_ENVIRONMENT + game.inputScript("leave.txt", leaveTheTutorial())));
	ASSERT_EQ(0, game.wait(180)) << game.log();
	EXPECT_EQ(completedChallenges(bytesOf(game.path(CAREER_RECORD))), std::vector<int>{}) << "none done before";

	const std::string folder = game.folder();
	const GiverChoice* giver = giverChoiceOf(ride.challenge);
	ASSERT_NE(giver, nullptr);
	const std::string script = giver->toTheGiver + "shot " + folder + "/list.png\n" +
	                           press(FIRST_ROW_X, FIRST_ROW_Y + ROW_STEP * giver->row) + "wait 20\n" +
	                           press(START_X, START_Y) + "wait 90\nshot " + folder + "/running.png\n" + ride.ride +
	                           "wait 200\nshot " + folder + "/after.png\nquit\n";
	ASSERT_TRUE(game.start(CAREER_ENVIRONMENT + game.inputScript("ride.txt", script)));
	EXPECT_EQ(0, game.wait(240)) << game.log();
	ASSERT_NE(std::string::npos, game.log().find("screenshot " + game.path("after.png"))) << game.log();
	EXPECT_EQ(troubleLines(withoutAccelerometer(game.log())), "");

	EXPECT_GT(yellow(game.path("list.png"), 60, 24, 400, 50), 10) << "the giver's list";
	EXPECT_EQ(completedChallenges(bytesOf(game.path(CAREER_RECORD))), std::vector<int>{ride.challenge});
	EXPECT_EQ(white(game.path("running.png"), 8, 28, 60, 48) > 5, ride.timed) << "the clock while it runs";
	EXPECT_EQ(white(game.path("after.png"), 8, 28, 60, 48), 0) << "no clock after the result";
}

INSTANTIATE_TEST_SUITE_P(Kinds, CareerRideRun, ::testing::ValuesIn(CAREER_RIDES),
                         [](const ::testing::TestParamInfo<CareerRide>& info) { return std::string(info.param.name); });

namespace
{
//! The foreman's hi-vis green.
const int FOREMAN[3] = {180, 240, 20};
} // namespace

// The caravan's trick list, the second row of the bowl's east giver: a shuv-it where the skater stands at its start,
// then a grind along the rail set in the floor by the caravan. Won, it plays the foreman's scene: the cut-scene
// camera looks at the caravan's door, where the foreman steps out, while the challenge's clock waits; then the
// chase camera is back, the challenge closes and the career holds it completed.
TEST(ChallengeGiverRun, TheCaravanTrickListWonPlaysTheForemansSceneBeforeItsResult)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	ASSERT_TRUE(game.start(CAREER_ENVIRONMENT + game.inputScript("leave.txt", leaveTheTutorial())));
	ASSERT_EQ(0, game.wait(180)) << game.log();

	const std::string folder = game.folder();
	const std::string script = TO_THE_BOWLS_EAST_GIVER + "shot " + folder + "/list.png\n" +
	                           press(FIRST_ROW_X, FIRST_ROW_Y + ROW_STEP) + "wait 20\n" + press(START_X, START_Y) +
	                           "wait 90\nshot " + folder + "/running.png\n" + SHUV_IT + STICK_UP + "wait 12\nup\nwait 5\n" +
	                           A_TAP + "wait 3\ndown 368 278 1\nwait 36\nup 1\n" + STICK_DOWN + "wait 60\nup\nwait 8\nshot " +
	                           folder + "/scene.png\nwait 40\nshot " + folder + "/scene-later.png\nwait 70\nshot " + folder +
	                           "/after.png\nwait 200\nshot " + folder + "/closed.png\nquit\n";
	ASSERT_TRUE(game.start(CAREER_ENVIRONMENT + game.inputScript("caravan.txt", script)));
	EXPECT_EQ(0, game.wait(240)) << game.log();
	ASSERT_NE(std::string::npos, game.log().find("screenshot " + game.path("closed.png"))) << game.log();
	EXPECT_EQ(troubleLines(withoutAccelerometer(game.log())), "");

	EXPECT_GT(white(game.path("list.png"), 66, 152, 300, 174), 10) << "the list's third row";
	EXPECT_GT(white(game.path("running.png"), 8, 28, 60, 48), 5) << "the clock";
	// The scene: the foreman out of the caravan's door, the skater not in the middle of the picture; the
	// challenge's clock still up.
	for (const char* shot : {"scene.png", "scene-later.png"})
	{
		EXPECT_GT(countNear(game.path(shot), 0, 0, 480, 320, FOREMAN[0], FOREMAN[1], FOREMAN[2], 30), 200)
			<< "the foreman in " << shot;
		EXPECT_LT(skaterFeet(game.path(shot), FIRST_SKATER), 0) << "no skater on the middle column of " << shot;
		EXPECT_GT(white(game.path(shot), 8, 28, 60, 48), 5) << "the clock in " << shot;
	}
	// Then the chase camera again, behind the skater; the foreman gone in. The challenge closes.
	EXPECT_GT(skaterFeet(game.path("after.png"), FIRST_SKATER), 160) << "the skater, followed by the camera";
	EXPECT_EQ(countNear(game.path("after.png"), 0, 0, 480, 320, FOREMAN[0], FOREMAN[1], FOREMAN[2], 30), 0);
	EXPECT_EQ(white(game.path("closed.png"), 8, 28, 60, 48), 0) << "no clock after the result";
	EXPECT_EQ(completedChallenges(bytesOf(game.path(CAREER_RECORD))), std::vector<int>{10});
}

namespace
{
//! The orange text of the HUD's alert, point by point.
std::vector<bool> alertInk(const std::string& png)
{
	std::vector<bool> ink;
	for (const ScreenshotPixel& p : screenshotPixels(png, grid(40, 128, 440, 180)))
		ink.push_back(p.near(255, 120, 60, 60));
	return ink;
}

} // namespace

// The cheat gate opened during the first giver's high score: "Win challenge" (up, up, down, down) wins it at once,
// with its reward; "Unlock Generic Characters" (left, left, right, right) unlocks Ryan and Jenny in the profile;
// "Show outro" (up, down, up, down) plays the outro and records it shown. Each says so in the HUD's alert.
TEST(ChallengeGiverRun, TheCheatsWinTheChallengeUnlockTheGenericCharactersAndShowTheOutro)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	ASSERT_TRUE(game.start(CAREER_ENVIRONMENT + game.inputScript("leave.txt", leaveTheTutorial())));
	ASSERT_EQ(0, game.wait(180)) << game.log();
	const std::string before = bytesOf(game.path(CAREER_RECORD)), profileBefore = bytesOf(game.path("gameprofile.sav"));
	ASSERT_EQ(before.size(), 492u);
	ASSERT_EQ(profileBefore.size(), 500u);
	EXPECT_EQ(before[480], 0) << "no outro shown yet";
	EXPECT_EQ(int32At(profileBefore, 484), 0) << "Ryan locked";

	const std::string folder = game.folder();
	const std::string script = TO_THE_FIRST_GIVER + press(FIRST_ROW_X, FIRST_ROW_Y) + "wait 20\n" + press(START_X, START_Y) +
	                           "wait 90\nshot " + folder + "/running.png\n" + cheatSequence({"w", "w", "s", "s"}) +
	                           "wait 2\nshot " + folder + "/alert-win.png\nwait 40\nshot " + folder + "/reward.png\nwait 300\n" +
	                           cheatSequence({"a", "a", "d", "d"}) + "wait 2\nshot " + folder + "/alert-generic.png\nwait 100\n" +
	                           cheatSequence({"w", "s", "w", "s"}) + "wait 2\nshot " + folder + "/alert-outro.png\nwait 150\nquit\n";
	ASSERT_TRUE(game.start(CAREER_ENVIRONMENT + game.inputScript("cheats.txt", script)));
	EXPECT_EQ(0, game.wait(240)) << game.log();
	ASSERT_NE(std::string::npos, game.log().find("screenshot " + game.path("alert-outro.png"))) << game.log();
	EXPECT_EQ(troubleLines(withoutAccelerometer(game.log())), "");

	// Each cheat's alert, its own words.
	const std::vector<bool> win = alertInk(game.path("alert-win.png")), generic = alertInk(game.path("alert-generic.png")),
	                        outro = alertInk(game.path("alert-outro.png"));
	for (const std::vector<bool>* alert : {&win, &generic, &outro})
		EXPECT_GT(count(*alert), 20) << "an alert";
	EXPECT_NE(win, generic);
	EXPECT_NE(win, outro);
	EXPECT_NE(generic, outro);

	// The high score, its clock running, won with no trick done: the reward pop-up names the deck it earns, and
	// the record holds it completed.
	EXPECT_GT(white(game.path("running.png"), 8, 28, 60, 48), 5) << "the clock";
	EXPECT_GT(popUpHeading(game.path("reward.png")), 10) << "the reward's heading";
	EXPECT_GT(popUpLine(game.path("reward.png")), 10) << "the deck's line";
	const std::string record = bytesOf(game.path(CAREER_RECORD)), profile = bytesOf(game.path("gameprofile.sav"));
	EXPECT_EQ(completedChallenges(record), std::vector<int>{1});
	// The outro shown, and both generic characters unlocked.
	ASSERT_EQ(record.size(), 492u);
	EXPECT_NE(record[480], 0) << "the outro shown";
	ASSERT_EQ(profile.size(), 500u);
	EXPECT_EQ(int32At(profile, 484), 2) << "Ryan unlocked";
	EXPECT_EQ(int32At(profile, 492), 2) << "Jenny unlocked";
}

namespace
{
//! The share of the commonest colour among the pixels of a rectangle: 1 for a picture of one flat colour.
double commonestShare(const std::string& png, int x, int y, int w, int h)
{
	std::map<std::tuple<int, int, int>, int> counts;
	int commonest = 0;
	const std::vector<ScreenshotPixel> pixels = screenshotArea(png, x, y, w, h);
	for (const ScreenshotPixel& p : pixels)
		commonest = std::max(commonest, ++counts[std::make_tuple(p.r, p.g, p.b)]);
	return pixels.empty() ? 1.0 : double(commonest) / double(pixels.size());
}
} // namespace

namespace
{
//! Shots of the transfer's quarter pipe ridden from its start (the push held for 30 frames, as the transfer is
//! ridden): `count` shots `every` frames apart from `first` frames after the push.
struct QuarterPipeShots
{
	const char* name;
	int first, every, count;
};
void PrintTo(const QuarterPipeShots& shots, std::ostream* out) { *out << shots.name; }

const QuarterPipeShots QUARTER_PIPE_SHOTS[] = {
	// Up the quarter pipe the chase camera tilts with the skater and, chasing it from below, stays above the
	// ramp's curve: from the run-up to the take-off at the vert.
	{"Up", 20, 2, 16},
	// Back down after the flight from the vert (about 110 frames) the camera swings round behind the skater, where
	// the deck behind the lip stands, and stays out of it: from the touch-down on the ramp to the roll-out.
	{"BackDown", 143, 1, 20},
};
const int PUSH_FRAMES = 30;

class QuarterPipeCameraRun : public ::testing::TestWithParam<QuarterPipeShots>
{
};
} // namespace

// Each shot shows the skater, and the middle of the picture is never one flat colour (the underside
// of the floor, the inside of the ramp or of the deck filling the view).
TEST_P(QuarterPipeCameraRun, TheSkaterStaysInTheFrame)
{
	const QuarterPipeShots& plan = GetParam();
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	ASSERT_TRUE(game.start(CAREER_ENVIRONMENT + game.inputScript("leave.txt", leaveTheTutorial())));
	ASSERT_EQ(0, game.wait(180)) << game.log();

	std::string script = TO_THE_TRANSFER_GIVER + press(FIRST_ROW_X, FIRST_ROW_Y) + "wait 20\n" + press(START_X, START_Y) +
	                     "wait 90\n" + STICK_UP;
	std::vector<std::string> shots;
	for (int frame = 1, last = plan.first + plan.every * (plan.count - 1); frame <= last; ++frame)
	{
		script += "wait 1\n";
		if (frame == PUSH_FRAMES)
			script += "up\n";
		if (frame >= plan.first && (frame - plan.first) % plan.every == 0)
		{
			shots.push_back(game.path("shot" + std::to_string(frame) + ".png"));
			script += "shot " + shots.back() + "\n";
		}
	}
	ASSERT_TRUE(game.start(CAREER_ENVIRONMENT + game.inputScript("ride.txt", script + "wait 10\nquit\n")));
	EXPECT_EQ(0, game.wait(240)) << game.log();
	ASSERT_NE(std::string::npos, game.log().find("screenshot " + shots.back())) << game.log();

	for (const std::string& shot : shots)
	{
		// Its trousers, or its shirt where it climbs the vert, the camera level behind it seeing its back.
		const int trousers = countNear(shot, 0, 0, 480, 320, FIRST_SKATER[0], FIRST_SKATER[1], FIRST_SKATER[2], 24);
		const int shirt =
		    countNear(shot, 0, 0, 480, 320, FIRST_SKATER_SHIRT[0], FIRST_SKATER_SHIRT[1], FIRST_SKATER_SHIRT[2], 24);
		EXPECT_GT(trousers + shirt, 20) << "the skater in " << shot;
		EXPECT_LT(commonestShare(shot, 140, 20, 200, 180), 0.95) << "the middle of " << shot;
	}
}

INSTANTIATE_TEST_SUITE_P(TransfersQuarterPipe, QuarterPipeCameraRun, ::testing::ValuesIn(QUARTER_PIPE_SHOTS),
                         [](const ::testing::TestParamInfo<QuarterPipeShots>& info) { return std::string(info.param.name); });
