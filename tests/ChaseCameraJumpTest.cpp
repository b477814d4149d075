// The chase camera through an ollie in the real game: the camera holds its height while the skater jumps, so its
// view must leave room above the skater for the jump. Screenshots from take-off to landing each show the first
// character (its head, or its shirt where a trick's pose hides the head) on the picture's middle column, below
// the top edge.
#include "DemoDataGame.h"
#include "ScreenChecks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(ChaseCameraJump, TheSkaterStaysInTheFrameThroughAnOllie)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	// L is the A button; the flight lasts about fifty frames.
	std::string script = std::string(TO_A_FREE_RIDE) + "shot " + game.path("standing.png") + "\nkeydown l\nwait 3\nkeyup l\n";
	std::vector<std::string> shots;
	for (int i = 0; i < 8; ++i)
	{
		shots.push_back(game.path("air" + std::to_string(i) + ".png"));
		script += "wait 6\nshot " + shots.back() + "\n";
	}
	script += "quit\n";
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 " +
	                       game.inputScript("jump.txt", script)));
	EXPECT_EQ(0, game.wait(180)) << game.log();
	ASSERT_NE(std::string::npos, game.log().find("screenshot " + shots.back())) << game.log();

	const int standing = skaterTop(game.path("standing.png"));
	ASSERT_GT(standing, 0) << "the head of the skater standing";
	int highest = standing;
	for (const std::string& shot : shots)
	{
		// A skater cut by the top edge starts on row 0; a lost one is not found at all.
		const int top = skaterTop(shot);
		EXPECT_GT(top, 8) << "the skater's top in " << shot;
		if (top > 0 && top < highest)
			highest = top;
	}
	EXPECT_LT(highest, standing - 40) << "the skater jumped: its head rose on the screen";
}
