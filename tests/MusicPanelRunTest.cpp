// The HUD's music panel on the real game, driven by an input script: its button opens it with the playing
// song's title, its forward button steps to the next song's title, and its list button opens the pause menu's
// playlist page.
#include "DemoDataGame.h"
#include "ScreenChecks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::string press(int x, int y)
{
	return "down " + std::to_string(x) + " " + std::to_string(y) + "\nwait 3\nup\nwait 20\n";
}

//! Which points of the panel's title line show the title's yellow.
std::vector<bool> titleInk(const std::string& png)
{
	std::vector<bool> ink;
	for (const ScreenshotPixel& p : screenshotPixels(png, grid(130, 152, 350, 172, 1)))
		ink.push_back(p.near(255, 220, 60, 60));
	return ink;
}
} // namespace

TEST(MusicPanelRun, TheHudsPanelShowsTheSongStepsOnAndOpensThePlaylist)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	const std::string closed = game.path("closed.png"), open = game.path("open.png"), next = game.path("next.png"),
	                  list = game.path("list.png");
	const std::string script = std::string(TO_A_FREE_RIDE) + "shot " + closed + "\n" + press(440, 60) + // Music
	                           "shot " + open + "\n" + press(286, 202) +                                   // >>
	                           "shot " + next + "\n" + press(332, 202) +                                   // List
	                           "shot " + list + "\nquit\n";
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 " +
	                       game.inputScript("music.txt", script)));
	EXPECT_EQ(0, game.wait(180)) << game.log();
	ASSERT_NE(std::string::npos, game.log().find("screenshot " + list)) << game.log();
	EXPECT_EQ(troubleLines(game.log()), "");

	// Closed, the panel shows no title; open, a title; the next song's title differs from it.
	EXPECT_EQ(count(titleInk(closed)), 0);
	const std::vector<bool> first = titleInk(open), second = titleInk(next);
	EXPECT_GT(count(first), 40) << "the song's title";
	EXPECT_GT(count(second), 40) << "the next song's title";
	EXPECT_NE(first, second) << "forward steps to another song";
	EXPECT_GT(count(whiteAt(open, grid(130, 190, 350, 212))), 20) << "the panel's buttons carry their words";

	// The list button: the pause menu on its playlist page, its add-all button labelled.
	EXPECT_GT(count(whiteAt(list, grid(24, 8, 200, 26))), 10) << "Add all songs";
}
