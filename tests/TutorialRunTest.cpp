// A first career run of the real game on the demo data, driven by an input script: after the skater's intro
// the tutorial's dialogue is written in its window, a touch moves on to the first instruction window (its
// title and text read from the string table), and a touch there starts its challenge: the window shrinks to
// its title and the challenge's trick list shows beside it. An ollie on the A button then does the list's
// trick: the list and the window go, and the next instruction window comes up.
#include "DemoDataGame.h"
#include "ScreenshotPixels.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
//! Up to the first tutorial challenge's start, with screenshots of the dialogue, the window and the challenge.
std::string toTheFirstChallenge(const std::string& folder)
{
	// The tutorial takes touches from a second after its start on.
	return "wait 240            # the intro ends by itself; the tutorial's first dialogue box\n"
	       "shot " + folder + "/dialogue.png\n"
	       "wait 60\n"
	       "tap 240 160         # the second dialogue box\n"
	       "wait 60\n"
	       "tap 240 160         # the first instruction window\n"
	       "wait 60\n"
	       "shot " + folder + "/window.png\n"
	       "tap 240 160         # starts the window's challenge\n"
	       "wait 60\n"
	       "shot " + folder + "/challenge.png\n";
}

//! Then an ollie: the A button held as a thumb presses it.
std::string theFirstStepDone(const std::string& folder)
{
	return toTheFirstChallenge(folder) +
	       "down 438 278        # A\n"
	       "wait 4\n"
	       "up 438 278\n"
	       "wait 90             # landed: the trick is done\n"
	       "shot " + folder + "/done.png\n"
	       "wait 210            # the tutorial moves on two and a half seconds after\n"
	       "shot " + folder + "/next.png\n"
	       "quit\n";
}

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

TEST(TutorialRun, TheTutorialsTextsAreReadAndItsFirstChallengeStartsOnATouch)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SKATE_START=park LANG=en_US.UTF-8 " +
	                       game.inputScript("tutorial.txt", toTheFirstChallenge(game.folder()) + "quit\n")));
	EXPECT_EQ(0, game.wait(180)) << game.log();
	for (const char* shot : {"dialogue.png", "window.png", "challenge.png"})
		ASSERT_NE(std::string::npos, game.log().find(std::string("screenshot ") + game.path(shot))) << shot << "\n" << game.log();

	// The tutor's first words in the dialogue window at the bottom, the tutor's name above them.
	const std::string dialogue = game.path("dialogue.png");
	EXPECT_GT(white(dialogue, 50, 220, 430, 244), 15) << "the dialogue's text";
	EXPECT_GT(yellow(dialogue, 50, 200, 250, 216), 5) << "the speaker";

	// The first instruction window: its title and its text; the trick list is not up yet.
	const std::string window = game.path("window.png");
	EXPECT_GT(yellow(window, 30, 92, 290, 116), 10) << "the window's title";
	EXPECT_GT(white(window, 30, 124, 290, 150), 15) << "the window's text";
	EXPECT_EQ(white(window, 312, 94, 472, 112), 0) << "no trick list yet";

	// Its challenge runs: the title stays, the text goes, the tricks to do are listed beside it.
	const std::string challenge = game.path("challenge.png");
	EXPECT_GT(yellow(challenge, 30, 92, 290, 116), 10) << "the title stays";
	EXPECT_EQ(white(challenge, 30, 124, 290, 150), 0) << "the text has gone";
	EXPECT_GT(white(challenge, 312, 94, 472, 112), 10) << "the first trick to do";
}

TEST(TutorialRun, AnOllieDoesTheFirstChallengeAndTheNextWindowComesUp)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SKATE_START=park LANG=en_US.UTF-8 " +
	                       game.inputScript("ollie.txt", theFirstStepDone(game.folder()))));
	EXPECT_EQ(0, game.wait(180)) << game.log();
	for (const char* shot : {"challenge.png", "done.png", "next.png"})
		ASSERT_NE(std::string::npos, game.log().find(std::string("screenshot ") + game.path(shot))) << shot << "\n" << game.log();
	EXPECT_EQ(troubleLines(game.log()), "");

	// Before the ollie: the short title "Jump" and the list with its one trick.
	const std::string challenge = game.path("challenge.png");
	EXPECT_GT(white(challenge, 312, 94, 472, 112), 10) << "the trick to do";
	EXPECT_EQ(yellow(challenge, 100, 92, 290, 116), 0) << "\"Jump\" ends well left of the window's middle";

	// Done: the list and the window have gone while the skater rides on.
	const std::string done = game.path("done.png");
	EXPECT_EQ(white(done, 312, 94, 472, 112), 0) << "the list has gone";
	EXPECT_EQ(yellow(done, 30, 92, 290, 116), 0) << "the window has gone";

	// The next instruction window: its longer title "In the air" and its text; no list until it starts.
	const std::string next = game.path("next.png");
	EXPECT_GT(yellow(next, 100, 92, 290, 116), 5) << "the next window's title";
	EXPECT_GT(white(next, 30, 124, 290, 150), 15) << "the next window's text";
	EXPECT_EQ(white(next, 312, 94, 472, 112), 0) << "no trick list yet";
}
