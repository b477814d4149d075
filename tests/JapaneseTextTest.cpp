// Japanese in the real game: with a Japanese LANG every movie font but "Arial" is drawn with the Japanese font
// the demo data holds, so the main menu's labels show in kana, each a full em wide (a Latin face draws kana as
// its narrower empty box, and the player, whose log the game leaves off, says nothing of it), and the HUD's
// dialogue is written.
#include "DemoDataGame.h"
#include "ScreenChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace
{
//! Plays the script in Japanese; the screenshot it took.
std::string playInJapanese(DemoDataGame& game, const std::string& environment, const std::string& wait)
{
	EXPECT_TRUE(game.makeFolder());
	const std::string shot = game.path("japanese.png");
	EXPECT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=ja_JP.UTF-8 " + environment + " " +
	                       game.inputScript("ja.txt", "wait " + wait + "\nshot " + shot + "\nquit\n")));
	EXPECT_EQ(0, game.wait(120)) << game.log();
	EXPECT_EQ("", troubleLines(game.log()));
	return shot;
}

//! The pixels from the leftmost to the rightmost white one of the area; -1 when it has none or cannot be read.
int whiteSpan(const std::string& png, const ScreenshotArea& a)
{
	const std::vector<ScreenshotPixel> pixels = screenshotArea(png, a.x, a.y, a.width, a.height);
	int left = a.width, right = -1;
	for (size_t i = 0; i < pixels.size(); ++i)
		if (pixels[i].near(255, 255, 255, 60))
		{
			left = std::min(left, int(i % size_t(a.width)));
			right = std::max(right, int(i % size_t(a.width)));
		}
	return right >= left ? right - left : -1;
}

TEST(JapaneseText, TheTitleScreensLabelsAreWrittenInKana)
{
	DemoDataGame game;
	const std::string title = playInJapanese(game, "", "200");
	// The four buttons' labels inside the buttons, free ride, career, options and online in 3, 4, 5 and 5 kana:
	// kana a full em of the labels' 16 pixels wide span more than 12 pixels a character, a Latin face's empty
	// boxes about 9.
	const struct
	{
		int y, characters;
	} labels[] = {{102, 3}, {152, 4}, {202, 5}, {252, 5}};
	for (const auto& label : labels)
		EXPECT_GT(whiteSpan(title, {162, label.y, 156, 32}), 12 * label.characters) << "the label at y " << label.y;
	// The free ride button's label, and the orange of the button around it.
	EXPECT_GT(countNear(title, 180, 104, 300, 132, 255, 255, 255, 60), 10) << "the label's strokes";
	EXPECT_LT(countNear(title, 180, 104, 300, 132, 255, 255, 255, 60), 200) << "a label, not a white box";
	EXPECT_EQ(countNear(title, 162, 102, 178, 134, 255, 255, 255, 60), 0) << "the button's edge, left of the label";
}

TEST(JapaneseText, TheHudsDialogueIsWritten)
{
	DemoDataGame game;
	const std::string park = playInJapanese(game, "SKATE_START=park", "320");
	EXPECT_GT(countNear(park, 50, 215, 300, 240, 255, 255, 255, 60), 10) << "the tutorial's first line";
}
} // namespace
