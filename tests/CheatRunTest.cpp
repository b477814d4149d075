// The tester's cheats on the real game, driven by input scripts: the gate's taps open no panel of the HUD and
// leave the stick where it rests, and a cheat typed after them says so; the development keys pop up the trophies
// one after another and complete every challenge but the first.
#include "DemoDataGame.h"
#include "ScreenChecks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
const char* const ENVIRONMENT = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 ";
const char* const CAREER_RECORD = "tatooguy.sav";
//! Where the character record keeps challenge N's completed flag: byte FIRST_CHALLENGE_FLAG + N.
const size_t FIRST_CHALLENGE_FLAG = 433;
const int LAST_CHALLENGE = 45;

//! The music panel's backing, which opens under its song title.
int musicPanel(const std::string& png) { return countNear(png, 130, 152, 350, 220, 255, 220, 60, 60); }

//! Which points of the HUD's alert line show its orange words.
std::vector<bool> alertInk(const std::string& png)
{
	std::vector<bool> ink;
	for (const ScreenshotPixel& p : screenshotPixels(png, grid(40, 128, 440, 180)))
		ink.push_back(p.near(255, 120, 60, 60));
	return ink;
}

//! Which points of a trophy pop-up's yellow heading show it.
std::vector<bool> trophyHeading(const std::string& png)
{
	std::vector<bool> ink;
	for (const ScreenshotPixel& p : screenshotPixels(png, grid(140, 240, 334, 262)))
		ink.push_back(p.near(255, 220, 60, 60));
	return ink;
}

//! The knob of the stick at rest, bottom left.
int stickAtRest(const std::string& png) { return countNear(png, 70, 210, 110, 250, 255, 255, 255, 40); }
} // namespace

TEST(CheatRun, TheGateOpensNoPanelAndMovesNoStickAndACheatTypedAfterItSaysSo)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	const std::string before = game.path("before.png"), alert = game.path("alert.png"), music = game.path("music.png");
	std::string script = std::string(TO_A_FREE_RIDE) + "shot " + before + "\n";
	int tap = 0;
	for (const auto& place : CHEAT_GATE_TAPS)
	{
		script += "down " + std::to_string(place[0]) + " " + std::to_string(place[1]) + "\nwait 1\n";
		script += "shot " + game.path("held" + std::to_string(tap) + ".png") + "\nup\nwait 6\n";
		script += "shot " + game.path("tap" + std::to_string(tap++) + ".png") + "\n";
	}
	for (const char* key : {"a", "a", "d", "d"}) // "Unlock Generic Characters"
		script += std::string("key ") + key + "\nwait 4\n";
	script += "wait 2\nshot " + alert + "\nwait 120\n";
	// The music button, which the gate's places keep clear of, opens the panel the checks look for.
	script += "down 440 60\nwait 3\nup\nwait 20\nshot " + music + "\nquit\n";
	ASSERT_TRUE(game.start(ENVIRONMENT + game.inputScript("gate.txt", script)));
	EXPECT_EQ(0, game.wait(180)) << game.log();
	ASSERT_NE(std::string::npos, game.log().find("screenshot " + music)) << game.log();
	EXPECT_EQ(troubleLines(withoutAccelerometer(game.log())), "");

	ASSERT_GT(stickAtRest(before), 20) << "the stick at rest";
	EXPECT_EQ(musicPanel(before), 0);
	EXPECT_GT(musicPanel(music), 40) << "the music button opens its panel";
	for (int n = 0; n < 4; ++n)
	{
		const std::string held = game.path("held" + std::to_string(n) + ".png"), after = game.path("tap" + std::to_string(n) + ".png");
		EXPECT_EQ(musicPanel(after), 0) << "tap " << n << " opens no music panel";
		EXPECT_GT(stickAtRest(held), 20) << "tap " << n << " does not take the stick";
	}
	EXPECT_EQ(count(alertInk(before)), 0);
	EXPECT_GT(count(alertInk(alert)), 20) << "the cheat's alert: the gate opened";
	EXPECT_EQ(int32At(bytesOf(game.path("gameprofile.sav")), 484), 2) << "and the cheat unlocked Ryan";
}

TEST(CheatRun, TheDevelopmentKeysPopUpTheTrophiesInTurnAndCompleteAllButOneChallenge)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	const std::string before = game.path("before.png"), first = game.path("first.png"), second = game.path("second.png");
	const std::string script = std::string(TO_A_FREE_RIDE) + "shot " + before + "\nkey f6\nwait 12\nshot " + first +
	                           "\nwait 200\nkey f6\nwait 12\nshot " + second +
	                           "\nwait 200\nkeydown left shift\nwait 1\nkey f2\nwait 1\nkeyup left shift\nwait 20\nquit\n";
	ASSERT_TRUE(game.start(ENVIRONMENT + game.inputScript("keys.txt", script)));
	EXPECT_EQ(0, game.wait(180)) << game.log();
	ASSERT_NE(std::string::npos, game.log().find("screenshot " + second)) << game.log();
	EXPECT_EQ(troubleLines(withoutAccelerometer(game.log())), "");

	// F6: a trophy's pop-up, then the next trophy's, under another name (white, under the yellow heading).
	EXPECT_EQ(count(trophyHeading(before)), 0);
	EXPECT_GT(count(trophyHeading(first)), 20) << "a trophy's pop-up";
	EXPECT_GT(count(trophyHeading(second)), 20) << "the next trophy's pop-up";
	const std::vector<bool> one = whiteAt(first, grid(140, 266, 334, 288)), two = whiteAt(second, grid(140, 266, 334, 288));
	EXPECT_GT(count(one), 20) << "the trophy's name";
	EXPECT_NE(one, two) << "another trophy's name";

	// Shift and F2: the character record holds every challenge completed but the first.
	const std::string record = bytesOf(game.path(CAREER_RECORD));
	ASSERT_EQ(record.size(), 492u);
	EXPECT_EQ(record[FIRST_CHALLENGE_FLAG + 1], 0) << "the first challenge left";
	for (int id = 2; id <= LAST_CHALLENGE; ++id)
		EXPECT_NE(record[FIRST_CHALLENGE_FLAG + id], 0) << "challenge " << id;
}

// The pop-up's box and its words come up in the same frame: the frames shot one by one as F6 pops a trophy up
// never show the box black and empty.
TEST(CheatRun, ATrophysPopUpComesUpWithItsWords)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	const int FRAMES = 6;
	std::string script = std::string(TO_A_FREE_RIDE) + "key f6\n";
	for (int n = 0; n < FRAMES; ++n)
		script += "wait 1\nshot " + game.path("up" + std::to_string(n) + ".png") + "\n";
	ASSERT_TRUE(game.start(ENVIRONMENT + game.inputScript("trophy.txt", script + "quit\n")));
	EXPECT_EQ(0, game.wait(180)) << game.log();
	ASSERT_NE(std::string::npos, game.log().find("screenshot " + game.path("up" + std::to_string(FRAMES - 1) + ".png")))
		<< game.log();

	int framesUp = 0;
	for (int n = 0; n < FRAMES; ++n)
	{
		const std::string png = game.path("up" + std::to_string(n) + ".png");
		if (countNear(png, 136, 236, 338, 290, 0, 0, 0, 10) < 2000)
			continue; // no box yet
		++framesUp;
		EXPECT_GT(count(trophyHeading(png)), 20) << "frame " << n << ": the box is up, its heading with it";
	}
	EXPECT_GT(framesUp, 0) << "the pop-up came up";
}

// "Unlock All" unlocks the trophies too, which pop up one after another while its alert is still up: the alert
// and each pop-up show apart, neither's words written over the other's box.
TEST(CheatRun, UnlockAllsAlertAndTheTrophiesItUnlocksShowApart)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	const std::string both = game.path("both.png"), next = game.path("next.png");
	const std::string script = std::string(TO_A_FREE_RIDE) + cheatSequence({"a", "d", "a", "d"}) + "wait 30\nshot " + both +
	                           "\nwait 120\nshot " + next + "\nquit\n";
	ASSERT_TRUE(game.start(ENVIRONMENT + game.inputScript("unlock.txt", script)));
	EXPECT_EQ(0, game.wait(180)) << game.log();
	ASSERT_NE(std::string::npos, game.log().find("screenshot " + next)) << game.log();
	EXPECT_EQ(troubleLines(withoutAccelerometer(game.log())), "");

	EXPECT_GT(count(alertInk(both)), 20) << "the cheat's alert";
	EXPECT_GT(count(trophyHeading(both)), 20) << "the first trophy's pop-up, with the alert";
	EXPECT_EQ(countNear(both, 136, 236, 338, 290, 255, 120, 60, 30), 0) << "no alert's words over the pop-up";
	EXPECT_EQ(countNear(both, 40, 128, 440, 224, 255, 220, 60, 60), 0) << "no pop-up's heading over the alert";
	// The trophies go on popping up in turn once the alert has gone.
	EXPECT_EQ(count(alertInk(next)), 0) << "the alert's time is over";
	EXPECT_GT(count(trophyHeading(next)), 20) << "a later trophy's pop-up";
	EXPECT_NE(whiteAt(both, grid(140, 266, 334, 288)), whiteAt(next, grid(140, 266, 334, 288))) << "another trophy";
}
