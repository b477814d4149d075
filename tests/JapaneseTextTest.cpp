// Japanese in the real game: with a Japanese LANG every movie font but "Arial" is drawn with the Japanese font
// the demo data holds, so the main menu's labels show in kana and the HUD's dialogue is written.
#include "DemoDataGame.h"
#include "ScreenChecks.h"

#include <gtest/gtest.h>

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
