// The real game on the demo data, driven by an input script: the pause menu's replay player is drawn over
// the replay it plays, the park showing through it, with its buttons labelled.
#include "DemoDataGame.h"
#include "ScreenChecks.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
const std::string ENVIRONMENT = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SKATE_START=park LANG=en_US.UTF-8 ";

std::string press(int x, int y)
{
	return "down " + std::to_string(x) + " " + std::to_string(y) + "\nwait 3\nup\n";
}

} // namespace

TEST(PauseMenuReplayRun, TheReplayPlayerShowsTheParkBehindItsLabelledButtons)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	// A first run leaves the tutorial through its question, so that the next one starts free to ride.
	const std::string leave = std::string(LEAVE_THE_TUTORIAL) + "wait 30\nquit\n";
	ASSERT_TRUE(game.start(ENVIRONMENT + game.inputScript("leave.txt", leave)));
	ASSERT_EQ(0, game.wait(180)) << game.log();
	// A short ride, the pause button, then the replay button.
	const std::string script = "wait 240\ndown 90 230\nwait 1\nmove 90 190\nwait 20\nup\nwait 30\n" + press(456, 24) +
	                           "wait 30\nshot " + game.path("pause.png") + "\n" + press(240, 226) + "wait 60\nshot " +
	                           game.path("replay.png") + "\nquit\n";
	ASSERT_TRUE(game.start(ENVIRONMENT + game.inputScript("replay.txt", script)));
	EXPECT_EQ(0, game.wait(180)) << game.log();
	ASSERT_NE(std::string::npos, game.log().find("screenshot " + game.path("replay.png"))) << game.log();
	EXPECT_EQ(troubleLines(game.log()), "");

	// The pause screen covers the park with its panel; the replay player lets the sky and the ground show.
	const int SKY[] = {110, 170, 235}, GROUND[] = {150, 150, 160};
	EXPECT_EQ(countNear(game.path("pause.png"), 0, 90, 100, 110, SKY[0], SKY[1], SKY[2], 30), 0) << "the pause panel";
	EXPECT_GT(countNear(game.path("replay.png"), 0, 90, 100, 110, SKY[0], SKY[1], SKY[2], 30), 100) << "the sky";
	EXPECT_GT(countNear(game.path("replay.png"), 0, 130, 100, 200, GROUND[0], GROUND[1], GROUND[2], 30), 100)
	    << "the ground";
	// The play and pause buttons carry their words in white.
	EXPECT_GT(countNear(game.path("replay.png"), 294, 254, 376, 276, 255, 255, 255, 30), 10) << "Play";
	EXPECT_GT(countNear(game.path("replay.png"), 200, 254, 282, 276, 255, 255, 255, 30), 10) << "Pause";
}
