// Japanese in the real game: with a Japanese LANG every movie font but "Arial" is drawn with the Japanese font
// the demo data holds, so the main menu's labels show in kana and the HUD's dialogue is written.
#include "DemoDataGame.h"
#include "ScreenshotPixels.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
//! How many points of the rectangle, every other pixel, are near white.
int whiteCount(const std::string& png, int x0, int y0, int x1, int y1)
{
	std::vector<std::pair<int, int>> points;
	for (int y = y0; y < y1; y += 2)
		for (int x = x0; x < x1; x += 2)
			points.push_back({x, y});
	int n = 0;
	for (const ScreenshotPixel& p : screenshotPixels(png, points))
		n += p.near(255, 255, 255, 60) ? 1 : 0;
	return n;
}

//! Plays the script in Japanese; the screenshot it took.
std::string playInJapanese(DemoDataGame& game, const std::string& environment, const std::string& wait)
{
	EXPECT_TRUE(game.makeFolder());
	const std::string shot = game.path("japanese.png");
	EXPECT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=ja_JP.UTF-8 " + environment + " " +
	                       game.inputScript("ja.txt", "wait " + wait + "\nshot " + shot + "\nquit\n")));
	EXPECT_EQ(0, game.wait(120)) << game.log();
	// Without the font every kana would be drawn as a box, each reported as a missing glyph.
	EXPECT_EQ(std::string::npos, game.log().find("missing glyph")) << game.log();
	EXPECT_EQ("", troubleLines(game.log()));
	return shot;
}

TEST(JapaneseText, TheTitleScreensLabelsAreWrittenInKana)
{
	DemoDataGame game;
	const std::string title = playInJapanese(game, "", "200");
	// The free ride button's label, and the orange of the button around it.
	EXPECT_GT(whiteCount(title, 180, 104, 300, 132), 10) << "the label's strokes";
	EXPECT_LT(whiteCount(title, 180, 104, 300, 132), 200) << "a label, not a white box";
	EXPECT_EQ(whiteCount(title, 162, 102, 178, 134), 0) << "the button's edge, left of the label";
}

TEST(JapaneseText, TheHudsDialogueIsWritten)
{
	DemoDataGame game;
	const std::string park = playInJapanese(game, "SKATE_START=park", "320");
	EXPECT_GT(whiteCount(park, 50, 215, 300, 240), 10) << "the tutorial's first line";
}
} // namespace
