// The road through the real game in each of its six languages, driven by an input script: the title, free ride,
// the park, the pause menu and back. The log says each thing once: no line stands in it twice (a font the
// language asks for and the data folder lacks is told once, not at every glyph). Back at the title, its Latin
// "SKATE" is written in letters in every language, not in the empty boxes of glyphs a font cannot give (the
// player's own reports of them never reach the game's log, which leaves the player's log off; the demo movies'
// letters are checked with it on in tools/demodata/tests).
#include "DemoDataGame.h"
#include "ScreenChecks.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

namespace
{
//! Said at each visit of the main menu, which the road makes twice.
const char* const MENU_LOADED = "Main menu loaded";

//! The lines of the log that stand in it more than once, with their count; the script's own lines and the
//! main menu's visits aside.
std::string repeatedLines(const std::string& log)
{
	std::map<std::string, int> counts;
	std::istringstream lines(log);
	std::string line;
	while (std::getline(lines, line))
		if (line.rfind("input script:", 0) != 0 && line != MENU_LOADED)
			++counts[line];
	std::string repeated;
	for (const auto& entry : counts)
		if (entry.second > 1)
			repeated += std::to_string(entry.second) + " x " + entry.first + "\n";
	return repeated;
}

//! The road, ending with a picture of the title it comes back to.
std::string road(const std::string& shot)
{
	return std::string(TO_A_FREE_RIDE) +
	       "tap 456 24          # pause\n"
	       "wait 20\n"
	       "tap 240 271         # quit to the main menu\n"
	       "wait 200\n"
	       "shot " + shot + "\n"
	       "quit\n";
}

//! The points of a grid over the title's "SKATE" (every 2 pixels of 180 x 47) that are white: its 40-pixel
//! capitals' strokes cover about 250 of the 2,160 in the thinnest of the menus' fonts, the outlines of the boxes
//! drawn for glyphs a font cannot give about 110.
int titleStrokes(const std::string& png)
{
	return white(png, 150, 15, 330, 62);
}
const int TITLE_STROKES_AT_LEAST = 170;
} // namespace

TEST(LanguageRoadLog, EachLanguagesRoadSaysEveryThingOnceAndWritesTheTitleInLetters)
{
	for (const char* language : {"en_US", "fr_FR", "de_DE", "es_ES", "it_IT", "ja_JP"})
	{
		DemoDataGame game;
		ASSERT_TRUE(game.makeFolder());
		const std::string title = game.path("title.png");
		ASSERT_TRUE(game.start(std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=") + language + ".UTF-8 " +
		                       game.inputScript("road.txt", road(title))));
		EXPECT_EQ(0, game.wait(180)) << language << "\n" << game.log();
		const std::string log = game.log();
		EXPECT_EQ(2u, [&] {
			size_t n = 0;
			for (size_t at = log.find(MENU_LOADED); at != std::string::npos; at = log.find(MENU_LOADED, at + 1))
				++n;
			return n;
		}()) << language << ": the road went to the park and back\n" << log;
		EXPECT_EQ("", repeatedLines(log)) << language;
		EXPECT_GT(titleStrokes(title), TITLE_STROKES_AT_LEAST) << language;
	}
}
