// The road through the real game in each of its six languages, driven by an input script: the title, free ride,
// the park, the pause menu and back. The log says each thing once: no line stands in it twice (a font the
// language asks for and the data folder lacks is reported once, not at every glyph), and no Latin letter lacks
// its glyph (the menus' "EN", "FR" ... are drawn in every language).
#include "DemoDataGame.h"
#include "ScreenChecks.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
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

//! The lines that report a missing glyph of a Latin character (below 256).
std::string missingLatinGlyphs(const std::string& log)
{
	std::string found;
	const std::regex missing("missing glyph for char (\\d+)");
	std::istringstream lines(log);
	std::string line;
	std::smatch match;
	while (std::getline(lines, line))
		if (std::regex_search(line, match, missing) && std::stoi(match[1]) < 256)
			found += line + "\n";
	return found;
}

const std::string ROAD = std::string(TO_A_FREE_RIDE) +
                         "tap 456 24          # pause\n"
                         "wait 20\n"
                         "tap 240 271         # quit to the main menu\n"
                         "wait 200\n"
                         "quit\n";
} // namespace

TEST(LanguageRoadLog, EachLanguagesRoadSaysEveryThingOnceAndMissesNoGlyph)
{
	for (const char* language : {"en_US", "fr_FR", "de_DE", "es_ES", "it_IT", "ja_JP"})
	{
		DemoDataGame game;
		ASSERT_TRUE(game.makeFolder());
		ASSERT_TRUE(game.start(std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=") + language + ".UTF-8 " +
		                       game.inputScript("road.txt", ROAD)));
		EXPECT_EQ(0, game.wait(180)) << language << "\n" << game.log();
		const std::string log = game.log();
		EXPECT_EQ(2u, [&] {
			size_t n = 0;
			for (size_t at = log.find(MENU_LOADED); at != std::string::npos; at = log.find(MENU_LOADED, at + 1))
				++n;
			return n;
		}()) << language << ": the road went to the park and back\n" << log;
		EXPECT_EQ("", repeatedLines(log)) << language;
		EXPECT_EQ("", missingLatinGlyphs(log)) << language;
	}
}
