// A language change on the real game, driven by an input script: the main menu's options keep the volumes and
// the Y inversion through all six languages (each field shows its value, and the values go on from where they
// were), as do the pause menu's, whose labels are also written again after a change, in the new language. Invert Y
// reads as an option's On or Off in the player's language, on one line.
#include "DemoDataGame.h"
#include "ScreenChecks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace
{
//! Which points of the rectangle are near white (text).
std::vector<bool> inkIn(const std::string& png, int x0, int y0, int x1, int y1)
{
	return whiteAt(png, grid(x0, y0, x1, y1));
}

//! How many columns of the rectangle's grid (every 2 pixels) hold ink: a word spans four or more, the digit "1"
//! one or two.
int inkColumns(const std::string& png, int x0, int y0, int x1, int y1)
{
	const std::vector<bool> ink = inkIn(png, x0, y0, x1, y1);
	const int columns = (x1 - x0 + 1) / 2;
	int inked = 0;
	for (int c = 0; c < columns; ++c)
		for (size_t at = size_t(c); at < ink.size(); at += size_t(columns))
			if (ink[at])
			{
				++inked;
				break;
			}
	return inked;
}

//! Invert Y's value is written as a word (an On or Off), and the French one is not the English one.
void expectInvertYWritten(const std::string& english, const std::string& french, int x0, int y0, int x1, int y1)
{
	EXPECT_GE(inkColumns(english, x0, y0, x1, y1), 4) << "Invert Y's value is a word, not a digit";
	EXPECT_GE(inkColumns(french, x0, y0, x1, y1), 4) << "and in French";
	EXPECT_NE(inkIn(english, x0, y0, x1, y1), inkIn(french, x0, y0, x1, y1)) << "in each language its own";
}

// The options screen: the effect and music volumes' fields, the Invert Y button, its language buttons.
struct Field
{
	const char* name;
	int x0, y0, x1, y1;
	//! Points of ink its value makes at the least: two digits, or one thin digit (the Japanese font's "1").
	int minInk;
};
const Field FIELDS[] = {{"sounds", 205, 104, 265, 128, 4}, {"music", 205, 154, 265, 178, 4},
                        {"invert Y", 160, 200, 200, 230, 1}};
const char* const LANGUAGES[] = {"FR", "DE", "SP", "IT", "JP", "EN"};
const std::string SOUNDS_PLUS = "tap 290 115\nwait 5\n", SOUNDS_MINUS = "tap 180 115\nwait 5\n";

std::string languageButton(int index)
{
	// EN to JP in two rows of three from (160, 42), each 100 x 24, 106 and 28 apart.
	const int order[] = {1, 2, 3, 4, 5, 0};
	return "tap " + std::to_string(210 + order[index] % 3 * 106) + " " + std::to_string(54 + order[index] / 3 * 28) + "\n";
}
} // namespace

TEST(LanguageChange, TheMainMenusOptionsKeepEveryValueThroughAllSixLanguages)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	std::string script = "wait 200\n"
	                     "tap 240 218         # options\n"
	                     "wait 10\n"
	                     "shot " + game.path("sounds-50.png") + "\n" + SOUNDS_PLUS +
	                     "tap 180 215         # Invert Y\n"
	                     "wait 5\n"
	                     "shot " + game.path("before.png") + "\n";
	for (int i = 0; i < 6; ++i)
		script += languageButton(i) + "wait 90\nshot " + game.path(std::string("in-") + LANGUAGES[i] + ".png") + "\n";
	script += SOUNDS_PLUS + SOUNDS_MINUS + SOUNDS_MINUS + "shot " + game.path("sounds-again.png") + "\nquit\n";
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 " +
	                       game.inputScript("options.txt", script)));
	EXPECT_EQ(0, game.wait(240)) << game.log();
	ASSERT_NE(std::string::npos, game.log().find("screenshot " + game.path("sounds-again.png"))) << game.log();

	const std::string before = game.path("before.png");
	for (const Field& f : FIELDS)
		ASSERT_GE(count(inkIn(before, f.x0, f.y0, f.x1, f.y1)), f.minInk) << f.name << " shows its value";
	// The toggle's value is one short line: nothing written in the button's lower third.
	EXPECT_EQ(count(inkIn(before, 160, 222, 200, 230)), 0) << "Invert Y's value on one line";
	for (const char* language : LANGUAGES)
		for (const Field& f : FIELDS)
			EXPECT_GE(count(inkIn(game.path(std::string("in-") + language + ".png"), f.x0, f.y0, f.x1, f.y1)), f.minInk)
			    << f.name << " in " << language;
	// Back in English every field shows what it showed before the first change.
	const std::string english = game.path("in-EN.png");
	for (const Field& f : FIELDS)
		EXPECT_EQ(inkIn(english, f.x0, f.y0, f.x1, f.y1), inkIn(before, f.x0, f.y0, f.x1, f.y1)) << f.name;
	const Field& invert = FIELDS[2];
	expectInvertYWritten(english, game.path("in-FR.png"), invert.x0, invert.y0, invert.x1, invert.y1);
	// And the volume goes on from its value: 60, up to 70, down twice to the 50 it started at.
	const Field& sounds = FIELDS[0];
	EXPECT_EQ(inkIn(game.path("sounds-again.png"), sounds.x0, sounds.y0, sounds.x1, sounds.y1),
	          inkIn(game.path("sounds-50.png"), sounds.x0, sounds.y0, sounds.x1, sounds.y1));
}

TEST(LanguageChange, ThePauseMenusLabelsAreWrittenAgainAfterALanguageChange)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	// The pause menu's options: the language buttons at the top, English and French first; back at the bottom.
	const std::string script = std::string(TO_A_FREE_RIDE) +
	                           "tap 456 24          # pause\n"
	                           "wait 20\n"
	                           "shot " + game.path("main.png") + "\n"
	                           "tap 240 91          # options\n"
	                           "wait 10\n"
	                           "shot " + game.path("options.png") + "\n"
	                           "tap 240 36          # French\n"
	                           "wait 90\n"
	                           "shot " + game.path("options-fr.png") + "\n"
	                           "tap 105 36          # English\n"
	                           "wait 90\n"
	                           "shot " + game.path("options-en.png") + "\n"
	                           "tap 240 271         # back\n"
	                           "wait 10\n"
	                           "shot " + game.path("main-en.png") + "\n"
	                           "quit\n";
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 " +
	                       game.inputScript("pause.txt", script)));
	EXPECT_EQ(0, game.wait(240)) << game.log();
	ASSERT_NE(std::string::npos, game.log().find("screenshot " + game.path("main-en.png"))) << game.log();

	// The labels' rows: the options screen's language, volume and toggle buttons; the main screen's six buttons.
	auto optionLabels = [](const std::string& png) { return count(inkIn(png, 40, 20, 440, 190)); };
	auto mainLabels = [](const std::string& png) { return count(inkIn(png, 140, 30, 340, 287)); };
	ASSERT_GT(optionLabels(game.path("options.png")), 100);
	ASSERT_GT(mainLabels(game.path("main.png")), 100);
	EXPECT_GT(optionLabels(game.path("options-fr.png")), 100) << "the labels in French";
	EXPECT_NE(inkIn(game.path("options-fr.png"), 40, 20, 440, 190), inkIn(game.path("options.png"), 40, 20, 440, 190))
	    << "French labels in place of the English ones";
	EXPECT_EQ(inkIn(game.path("options-en.png"), 40, 20, 440, 190), inkIn(game.path("options.png"), 40, 20, 440, 190))
	    << "the English labels again";
	EXPECT_EQ(inkIn(game.path("main-en.png"), 140, 30, 340, 287), inkIn(game.path("main.png"), 140, 30, 340, 287))
	    << "the main screen's labels";
}

namespace
{
// The pause menu's options: six language buttons in two rows of three, 130 wide (EN FR DE above, SP IT JP
// below), each volume's value between its - and + buttons, Invert Y's value beside its button.
const Field PAUSE_FIELDS[] = {{"sounds", 205, 107, 265, 131, 4}, {"music", 205, 147, 265, 171, 4},
                              {"invert Y", 205, 192, 265, 216, 1}};
const std::string PAUSE_SOUNDS_PLUS = "tap 370 121\nwait 5\n";

std::string pauseLanguageButton(int index)
{
	// FR DE SP IT JP EN: columns from x 40, 135 apart; rows at y 20 and 58, 32 high.
	const int column[] = {1, 2, 0, 1, 2, 0}, row[] = {0, 0, 1, 1, 1, 0};
	return "tap " + std::to_string(105 + 135 * column[index]) + " " + std::to_string(36 + 38 * row[index]) + "\n";
}

//! The effect volume the game saved in its profile (a little-endian int at byte 40), -1 without one.
int savedEffectVolume(const std::string& profile)
{
	std::ifstream in(profile, std::ios::binary);
	unsigned char bytes[44];
	if (!in.read(reinterpret_cast<char*>(bytes), sizeof bytes))
		return -1;
	return int(uint32_t(bytes[40]) | uint32_t(bytes[41]) << 8 | uint32_t(bytes[42]) << 16 | uint32_t(bytes[43]) << 24);
}
} // namespace

TEST(LanguageChange, ThePauseMenusOptionsKeepEveryValueThroughAllSixLanguages)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	std::string script = std::string(TO_A_FREE_RIDE) +
	                     "tap 456 24          # pause\n"
	                     "wait 20\n"
	                     "tap 240 91          # options\n"
	                     "wait 10\n"
	                     "shot " + game.path("sounds-50.png") + "\n" + PAUSE_SOUNDS_PLUS +
	                     "tap 110 206         # Invert Y\n"
	                     "wait 5\n"
	                     "shot " + game.path("before.png") + "\n";
	for (int i = 0; i < 6; ++i)
		script += pauseLanguageButton(i) + "wait 2\nshot " + game.path(std::string("loading-") + LANGUAGES[i] + ".png") +
		          "\nwait 88\nshot " + game.path(std::string("in-") + LANGUAGES[i] + ".png") + "\n";
	script += PAUSE_SOUNDS_PLUS + "shot " + game.path("sounds-70.png") + "\nquit\n";
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 " +
	                       game.inputScript("pause-options.txt", script)));
	EXPECT_EQ(0, game.wait(240)) << game.log();
	ASSERT_NE(std::string::npos, game.log().find("screenshot " + game.path("sounds-70.png"))) << game.log();

	const std::string first = game.path("sounds-50.png"), before = game.path("before.png");
	for (const Field& f : PAUSE_FIELDS)
		ASSERT_GE(count(inkIn(before, f.x0, f.y0, f.x1, f.y1)), f.minInk) << f.name << " shows its value";
	for (const Field& f : {PAUSE_FIELDS[0], PAUSE_FIELDS[2]})
		ASSERT_NE(inkIn(before, f.x0, f.y0, f.x1, f.y1), inkIn(first, f.x0, f.y0, f.x1, f.y1)) << f.name << " changed";
	auto labels = [](const std::string& png) { return count(inkIn(png, 40, 20, 440, 190)); };
	// The language buttons' blue, which the loading screen of a language change hides.
	auto languageButtons = [](const std::string& png) { return countNear(png, 40, 20, 440, 90, 60, 90, 170, 30); };
	ASSERT_GT(languageButtons(before), 1000);
	for (const char* language : LANGUAGES)
	{
		EXPECT_LT(languageButtons(game.path(std::string("loading-") + language + ".png")), 100)
		    << "the change to " << language << " reloads the texts";
		const std::string shot = game.path(std::string("in-") + language + ".png");
		for (const Field& f : PAUSE_FIELDS)
			EXPECT_GE(count(inkIn(shot, f.x0, f.y0, f.x1, f.y1)), f.minInk) << f.name << " in " << language;
		EXPECT_GT(labels(shot), 100) << "the labels in " << language;
	}
	// Back in English every field shows what it showed before the first change.
	for (const Field& f : PAUSE_FIELDS)
		EXPECT_EQ(inkIn(game.path("in-EN.png"), f.x0, f.y0, f.x1, f.y1), inkIn(before, f.x0, f.y0, f.x1, f.y1)) << f.name;
	const Field& invert = PAUSE_FIELDS[2];
	expectInvertYWritten(game.path("in-EN.png"), game.path("in-FR.png"), invert.x0, invert.y0, invert.x1, invert.y1);
	// The labels follow the language: the back button's is a word of its own in each of the six, and English again
	// at the end.
	auto backLabel = [&](const char* language) {
		return inkIn(game.path(std::string("in-") + language + ".png"), 140, 255, 340, 287);
	};
	for (int i = 0; i < 6; ++i)
		for (int j = i + 1; j < 6; ++j)
			EXPECT_NE(backLabel(LANGUAGES[i]), backLabel(LANGUAGES[j])) << LANGUAGES[i] << " and " << LANGUAGES[j];
	EXPECT_EQ(backLabel("EN"), inkIn(before, 140, 255, 340, 287));
	// The volume goes on from the kept 60 to 70, on the screen and in the game, which saves what it plays at.
	const Field& sounds = PAUSE_FIELDS[0];
	const std::string seventy = game.path("sounds-70.png");
	EXPECT_GE(count(inkIn(seventy, sounds.x0, sounds.y0, sounds.x1, sounds.y1)), sounds.minInk);
	EXPECT_NE(inkIn(seventy, sounds.x0, sounds.y0, sounds.x1, sounds.y1), inkIn(before, sounds.x0, sounds.y0, sounds.x1, sounds.y1));
	EXPECT_EQ(70, savedEffectVolume(game.path("gameprofile.sav")));
}
