// What the menus lay over each other, through the real game on the demo data driven by input scripts: the main
// menu's notice of a damaged save stands on the title screen below its title and beside its buttons, goes at a
// tap on it, and lets the first tap on a button work; the HUD's notice, up at the start of a career with the
// intro's dialogue, leaves the dialogue's box as a run without the notice shows it; the character screen's
// arrows stand clear of the figures; the options name each language. Each picture is compared with the same road
// played on a folder without damage, or measured where its parts are.
#include "DemoDataGame.h"
#include "ScreenChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace
{
const std::string HEADLESS = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 ";

//! The whole picture, row by row; empty when it cannot be read.
std::vector<ScreenshotPixel> wholeScreen(const std::string& png)
{
	return screenshotArea(png, 0, 0, 480, 320);
}

ScreenshotPixel at(const std::vector<ScreenshotPixel>& screen, int x, int y)
{
	return screen[size_t(y) * 480 + size_t(x)];
}

bool isWhite(const ScreenshotPixel& p) { return p.r > 200 && p.g > 200 && p.b > 200; }

//! The last row of a screen's title: the first rows from the top that hold white ink between x 60 and 420, up to
//! the first row without any.
int titleBottom(const std::vector<ScreenshotPixel>& screen)
{
	bool begun = false;
	for (int y = 0; y < 320; ++y)
	{
		bool ink = false;
		for (int x = 60; x < 420 && !ink; ++x)
			ink = isWhite(at(screen, x, y));
		if (ink)
			begun = true;
		else if (begun)
			return y - 1;
	}
	return -1;
}

//! The first row in which the notice's dark red panel spans at least 100 pixels; -1 when it is not shown.
int noticeTop(const std::vector<ScreenshotPixel>& screen)
{
	for (int y = 0; y < 320; ++y)
	{
		int panel = 0;
		for (int x = 0; x < 480; ++x)
			panel += at(screen, x, y).near(150, 20, 20, 16);
		if (panel >= 100)
			return y;
	}
	return -1;
}

//! How many pixels of the rows y0 to y1 (inclusive) differ between two pictures by more than a few steps.
int differing(const std::vector<ScreenshotPixel>& a, const std::vector<ScreenshotPixel>& b, int y0, int y1)
{
	int n = 0;
	for (int y = y0; y <= y1; ++y)
		for (int x = 0; x < 480; ++x)
		{
			const ScreenshotPixel p = at(b, x, y);
			n += at(a, x, y).near(p.r, p.g, p.b, 6) ? 0 : 1;
		}
	return n;
}

//! Garbage in the profile and in the first character's record: the game keeps both aside and tells it.
void damageTheSaves(const DemoDataGame& game)
{
	std::ofstream(game.path("gameprofile.sav"), std::ios::binary) << std::string(690, 'g');
	std::ofstream(game.path("tatooguy.sav"), std::ios::binary) << std::string(492, '\x07');
}

//! Plays the script on a fresh demo folder, damaged or not; whether it ended well with every shot taken.
::testing::AssertionResult play(DemoDataGame& game, bool damaged, const std::string& script,
                                const std::vector<std::string>& shots)
{
	if (!game.makeFolder())
		return ::testing::AssertionFailure() << "no data folder";
	if (damaged)
		damageTheSaves(game);
	if (!game.start(HEADLESS + game.inputScript("road.txt", script)) || game.wait(240) != 0)
		return ::testing::AssertionFailure() << game.log();
	for (const std::string& shot : shots)
		if (game.log().find("screenshot " + game.path(shot)) == std::string::npos)
			return ::testing::AssertionFailure() << shot << " not taken\n" << game.log();
	return ::testing::AssertionSuccess();
}

// The screens of the main menu with a title, as the road visits them: the title screen, the character screen,
// the deck, truck and wheel screens and the options.
const char* const TITLED_SCREENS[] = {"title.png", "characters.png", "decks.png", "trucks.png", "wheels.png", "options.png"};

std::string everyTitledScreen(const std::string& folder)
{
	const auto shot = [&folder](const char* name) { return "shot " + folder + "/" + name + "\n"; };
	return "wait 200\n" + shot("title.png") +
	       "tap 240 118         # free ride\n"
	       "wait 10\n" + shot("characters.png") +
	       "tap 240 288         # decks\n"
	       "wait 40\n" + shot("decks.png") +
	       "tap 400 288         # next: trucks, wheels\n"
	       "wait 40\n" + shot("trucks.png") +
	       "tap 400 288\n"
	       "wait 40\n" + shot("wheels.png") +
	       "tap 400 288         # next: the characters again, then back to the title\n"
	       "wait 40\n"
	       "tap 80 288\n"
	       "wait 20\n"
	       "tap 240 218         # options\n"
	       "wait 10\n" + shot("options.png") + "quit\n";
}

//! The title screen's buttons: free ride, career, options, online, and extras at the bottom right.
const ScreenshotArea TITLE_BUTTONS[] = {{160, 100, 160, 36}, {160, 150, 160, 36}, {160, 200, 160, 36}, {160, 250, 160, 36},
                                        {370, 270, 96, 36}};

//! How many pixels of the area differ between two pictures by more than a few steps.
int differingIn(const std::vector<ScreenshotPixel>& a, const std::vector<ScreenshotPixel>& b, const ScreenshotArea& area)
{
	int n = 0;
	for (int y = area.y; y < area.y + area.height; ++y)
		for (int x = area.x; x < area.x + area.width; ++x)
		{
			const ScreenshotPixel p = at(b, x, y);
			n += at(a, x, y).near(p.r, p.g, p.b, 6) ? 0 : 1;
		}
	return n;
}
} // namespace

TEST(MenuLayoutRoad, TheSaveNoticeStandsBelowEveryScreensTitleBesideTheButtonsAndGoesAtATap)
{
	DemoDataGame clean, damaged;
	std::vector<std::string> shots(std::begin(TITLED_SCREENS), std::end(TITLED_SCREENS));
	ASSERT_TRUE(play(clean, false, everyTitledScreen(clean.folder()), shots));
	const std::string script = "wait 200\n"
	                           "shot " + damaged.path("notice.png") + "\n"
	                           "tap 80 216          # OK\n"
	                           "wait 10\n"
	                           "shot " + damaged.path("read.png") + "\n"
	                           "quit\n";
	ASSERT_TRUE(play(damaged, true, script, {"notice.png", "read.png"}));

	const std::vector<ScreenshotPixel> notice = wholeScreen(damaged.path("notice.png"));
	const std::vector<ScreenshotPixel> title = wholeScreen(clean.path("title.png"));
	ASSERT_FALSE(notice.empty());
	ASSERT_FALSE(title.empty());
	const int top = noticeTop(notice);
	ASSERT_GT(top, 0) << "the notice is shown";
	int words = 0;
	for (int y = top; y < top + 60; ++y)
		for (int x = 0; x < 160; ++x)
			words += isWhite(at(notice, x, y));
	EXPECT_GT(words, 300) << "its words";

	// The notice starts below the title of every screen of the menu (it shows over the title screen and the options).
	for (const char* screen : TITLED_SCREENS)
	{
		const std::vector<ScreenshotPixel> shown = wholeScreen(clean.path(screen));
		ASSERT_FALSE(shown.empty()) << screen;
		const int bottom = titleBottom(shown);
		ASSERT_GT(bottom, 10) << screen << ": a title at the top";
		EXPECT_GT(top, bottom + 4) << "the notice over the title of " << screen;
	}
	// Over the title screen it leaves the title and every button as they are; a tap on it takes it away.
	EXPECT_EQ(differing(notice, title, 0, titleBottom(title) + 4), 0) << "the title under the notice";
	for (const ScreenshotArea& button : TITLE_BUTTONS)
		EXPECT_EQ(differingIn(notice, title, button), 0) << "the button at " << button.x << ", " << button.y;
	const std::vector<ScreenshotPixel> read = wholeScreen(damaged.path("read.png"));
	ASSERT_FALSE(read.empty());
	EXPECT_EQ(noticeTop(read), -1) << "gone at the tap";
	EXPECT_EQ(differing(read, title, 0, 319), 0) << "the title screen as it shows without a notice";
}

// With a damaged save the first tap on Career, beside the notice, starts a career: past the character screen,
// which the notice leaves to the title screen, the run opens with the intro's dialogue.
TEST(MenuLayoutRoad, TheFirstTapOnCareerBesideTheSaveNoticeStartsACareer)
{
	DemoDataGame damaged;
	const std::string script = "wait 200\n"
	                           "shot " + damaged.path("notice.png") + "\n"
	                           "tap 240 168         # career\n"
	                           "wait 10\n"
	                           "shot " + damaged.path("characters.png") + "\n"
	                           "tap 400 288         # start\n"
	                           "wait 130\n"
	                           "shot " + damaged.path("run.png") + "\n"
	                           "quit\n";
	ASSERT_TRUE(play(damaged, true, script, {"notice.png", "characters.png", "run.png"}));
	const std::vector<ScreenshotPixel> notice = wholeScreen(damaged.path("notice.png")),
	                                   characters = wholeScreen(damaged.path("characters.png"));
	ASSERT_FALSE(notice.empty());
	ASSERT_FALSE(characters.empty());
	EXPECT_GT(noticeTop(notice), 0) << "the notice over the title screen";
	EXPECT_GT(countNear(damaged.path("characters.png"), 140, 50, 340, 210, 60, 64, 90, 8), 2000)
	    << "the character screen's carousel panel";
	EXPECT_EQ(noticeTop(characters), -1) << "no notice over the character screen";
	EXPECT_GT(white(damaged.path("run.png"), 50, 220, 430, 244), 15) << "the career's dialogue";
}

// The character screen's arrows stand clear of the carousel's outer figures, which show beside its panel: the
// first character's brown trousers on the left, the fifth's black ones and purple shirt on the right.
TEST(MenuLayoutRoad, TheCharacterArrowsLeaveTheOuterFiguresInSight)
{
	DemoDataGame game;
	const std::string script = "wait 200\n"
	                           "tap 240 118         # free ride\n"
	                           "wait 10\n"
	                           "shot " + game.path("characters.png") + "\n"
	                           "quit\n";
	ASSERT_TRUE(play(game, false, script, {"characters.png"}));
	const std::string shown = game.path("characters.png");
	EXPECT_GT(countNear(shown, 80, 110, 120, 150, 60, 50, 40, 12), 40) << "the left figure's trousers";
	EXPECT_GT(countNear(shown, 360, 110, 400, 150, 20, 20, 20, 12), 40) << "the right figure's trousers";
	EXPECT_GT(countNear(shown, 360, 80, 400, 120, 120, 40, 160, 12), 15) << "the right figure's shirt";
	// The arrows are still there, beside the figures.
	const auto arrowBlue = [&shown](int x0, int x1) { return countNear(shown, x0, 50, x1, 210, 70, 110, 200, 12); };
	EXPECT_GT(arrowBlue(0, 80), 200) << "the left arrow";
	EXPECT_GT(arrowBlue(400, 480), 200) << "the right arrow";
}

TEST(MenuLayoutRoad, TheHudsSaveNoticeLeavesTheIntrosDialogueBoxAlone)
{
	// A first career: the intro's dialogue comes up at the start of the run, with the notice of the saves that
	// the menu read damaged. The tap that reads the menu's notice falls on no button of a title screen without
	// one.
	const auto script = [](const DemoDataGame& game) {
		return "wait 200\n"
		       "tap 80 216          # the menu's notice read\n"
		       "wait 10\n"
		       "tap 240 168         # career\n"
		       "wait 10\n"
		       "tap 400 288         # start\n"
		       "wait 130\n"
		       "shot " + game.path("run.png") + "\n"
		       "quit\n";
	};
	DemoDataGame clean, damaged;
	ASSERT_TRUE(play(clean, false, script(clean), {"run.png"}));
	ASSERT_TRUE(play(damaged, true, script(damaged), {"run.png"}));
	const std::string told = damaged.path("run.png"), untold = clean.path("run.png");

	const auto orange = [](const std::string& png) { return countNear(png, 8, 100, 472, 196, 255, 120, 60, 40); };
	EXPECT_GT(orange(told), 200) << "the notice in the damaged run";
	EXPECT_EQ(orange(untold), 0) << "none without damage";
	EXPECT_GT(white(told, 50, 220, 430, 244), 15) << "the dialogue's first line";
	// From the row under the notice's box to the dialogue's bottom, the run with the notice shows what the run
	// without it shows: the notice touches neither the dialogue's box nor the words in it.
	const std::vector<ScreenshotPixel> withNotice = wholeScreen(told), without = wholeScreen(untold);
	ASSERT_FALSE(withNotice.empty());
	ASSERT_FALSE(without.empty());
	EXPECT_EQ(differing(withNotice, without, 194, 304), 0);
}

//! Where a button's label has its ink (light strokes over the button's blue), column by column of the area.
std::vector<bool> labelColumns(const std::string& png, const ScreenshotArea& area)
{
	std::vector<bool> inked(size_t(area.width), false);
	const std::vector<ScreenshotPixel> pixels = screenshotArea(png, area.x, area.y, area.width, area.height);
	for (size_t i = 0; i < pixels.size(); ++i)
		if (pixels[i].r > 150 && pixels[i].g > 150)
			inked[i % size_t(area.width)] = true;
	return inked;
}

//! The columns from a label's first ink to its last, and the widest run of empty columns between them: one word
//! spans without a gap wider than a letter's.
void measureLabel(const std::vector<bool>& inked, int& span, int& widestGap)
{
	int first = -1, last = -1, gap = 0;
	widestGap = 0;
	for (int x = 0; x < int(inked.size()); ++x)
		if (inked[size_t(x)])
		{
			if (first < 0)
				first = x;
			last = x;
			widestGap = std::max(widestGap, gap);
			gap = 0;
		}
		else if (first >= 0)
			++gap;
	span = first < 0 ? 0 : last - first + 1;
}

// The options screen names its six languages, each by one word in the player's language: in English, then in
// Spanish.
TEST(MenuLayoutRoad, TheOptionsNameEveryLanguage)
{
	DemoDataGame game;
	const std::string script = "wait 200\n"
	                           "tap 240 218         # options\n"
	                           "wait 10\n"
	                           "shot " + game.path("english.png") + "\n"
	                           "tap 210 82          # Spanish\n"
	                           "wait 90\n"
	                           "shot " + game.path("spanish.png") + "\n"
	                           "quit\n";
	ASSERT_TRUE(play(game, false, script, {"english.png", "spanish.png"}));
	// The buttons, in two rows of three: English, French, German; Spanish, Italian, Japanese.
	std::vector<std::vector<bool>> english, spanish;
	for (int i = 0; i < 6; ++i)
	{
		const ScreenshotArea label{160 + 106 * (i % 3) + 2, 42 + 28 * (i / 3) + 2, 96, 20};
		english.push_back(labelColumns(game.path("english.png"), label));
		spanish.push_back(labelColumns(game.path("spanish.png"), label));
	}
	for (int i = 0; i < 6; ++i)
		for (const auto* shown : {&english, &spanish})
		{
			// A two-letter code spans about 16 columns; a name 30 or more.
			int span = 0, gap = 0;
			measureLabel((*shown)[size_t(i)], span, gap);
			EXPECT_GE(span, 30) << "language " << i << (shown == &english ? " in English" : " in Spanish");
			EXPECT_LE(gap, 6) << "language " << i << ": one word";
		}
	for (int i = 0; i < 6; ++i)
		for (int j = 0; j < i; ++j)
			EXPECT_NE(english[size_t(i)], english[size_t(j)]) << "languages " << j << " and " << i;
	// "Italian" becomes "Italiano", "English" "Ingl\xC3\xA9s": the names follow the language.
	EXPECT_NE(english[0], spanish[0]);
	EXPECT_NE(english[4], spanish[4]);
}
