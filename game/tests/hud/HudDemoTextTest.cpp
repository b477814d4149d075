// The texts of the demo heads-up display, on the real HUD, player and renderer: the score, the combo, the
// alert, the dialogue, the tutorial's windows (their texts from the string table), the challenge list and the
// question whether to leave the tutorial are drawn where the player looks for them, and only while they are
// shown; the map button's icon gives way to the tutorial; a tapped trick line shows its keys; the tutorial's
// "Skip" and "?" buttons show when they may be used and pass their taps on; the trick list and the combo
// are drawn over the reward and trophy pop-ups.
#include "hud/HudTestSupport.h"

#include "DemoFolder.h"
#include "content/Content.h"
#include "fixtures/ResourceMapWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

using namespace hud_test;

namespace
{
//! A landscape rectangle of the screen, pixels.
struct Region
{
	int x0, y0, x1, y1;
};
// Where each text is drawn in the demo HUD.
const Region SCORE{8, 4, 188, 28};
const Region MOVE{90, 80, 390, 104};
const Region ALERT{90, 138, 390, 164};
const Region DIALOG{104, 220, 430, 300}; // right of the stick's knob
const Region TUTORIAL_TITLE{30, 92, 290, 116};
const Region TUTORIAL_TEXT{30, 124, 290, 184};
const Region LIST_ROW_1{66, 64, 306, 86};
const Region LIST_ROW_2{66, 108, 306, 130};
const Region LIST_DONE_1{376, 64, 426, 86};
const Region LIST_DONE_2{376, 108, 426, 130};
const Region LEAVE_QUESTION{150, 134, 370, 160};

std::string systemFont(const char* path)
{
	std::ifstream font(path, std::ios::binary);
	return std::string((std::istreambuf_iterator<char>(font)), std::istreambuf_iterator<char>());
}

class HudDemoText : public HudTest
{
protected:
	void SetUp() override
	{
		HudTest::SetUp();
		DemoFolder demo;
		addHudMovie(demo);
		addMenuTexts(demo);
		for (const auto& file : demo.files())
			app.write(file.first, file.second);
		app.write("francisc.ttf", systemFont("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"));
		FileManager::Destroy();
		app.write(FileManager::MAPPING_FILE, fixtures::ResourceMapWriter::fromFolder(app.path("")).bytes());
		FileManager::Init();
		ASSERT_TRUE(strings.SetLanguage(French)); // the demo's English strings in place of the stand-in's
		strings.SetLoadAllTable(true);
		ASSERT_TRUE(strings.SetLanguage(English));
		makeHud();
	}

	//! A frame of the HUD (its movie advances: the fields take their variables' values), then its picture.
	void draw(const zaz::video::SColor& background = zaz::video::SColor(255, 0, 0, 0))
	{
		touches->update(16);
		hud->Update();
		clearTo(background);
		hud->Render();
		frame();
	}
	//! Pixels of the region bright enough to be text (the panels' backings are dark over the black screen).
	int lit(const Region& r) const
	{
		int count = 0;
		for (int y = r.y0; y < r.y1; ++y)
			for (int x = r.x0; x < r.x1; ++x)
			{
				const zaz::test::Pixel p = at_window(x, y);
				count += p.R + p.G + p.B > 300 ? 1 : 0;
			}
		return count;
	}
	//! Pixels of the region in the key hints' green.
	int green(const Region& r) const
	{
		int count = 0;
		for (int y = r.y0; y < r.y1; ++y)
			for (int x = r.x0; x < r.x1; ++x)
			{
				const zaz::test::Pixel p = at_window(x, y);
				count += p.G > 150 && p.R < 150 && p.B < 150 ? 1 : 0;
			}
		return count;
	}
	std::string shown(const char* field) { return hud->m_swfMenu->m_menuFX->GetText(field) ? hud->m_swfMenu->m_menuFX->GetText(field) : "(none)"; }
};
} // namespace

TEST_F(HudDemoText, TheScoreAndTheComboAreDrawnAndHiddenWithTheirPanels)
{
	hud->HideScore();
	draw();
	EXPECT_EQ(lit(SCORE), 0);
	hud->ShowScore();
	draw();
	const int zero = lit(SCORE);
	EXPECT_GT(zero, 10) << "the score starts at 0";
	fake.skater.m_highestScore = 987654; // the free-ride best, which the score shows
	hud->Push_HighScore(0);
	draw();
	EXPECT_EQ(shown("txt_score"), "987,654");
	EXPECT_GT(lit(SCORE), 3 * zero) << "six digits take more room than one";

	EXPECT_EQ(lit(MOVE), 0) << "no combo yet";
	hud->Push_move(0x50006, 500, false);
	draw();
	EXPECT_EQ(shown("txt_move"), "Kickflip");
	EXPECT_GT(lit(MOVE), 50);
	hud->Bail();
	draw();
	EXPECT_EQ(lit(MOVE), 0);
}

TEST_F(HudDemoText, TheAlertShowsItsTextOnlyWhileUp)
{
	hud->UpdateAlert("Back in 9 s!");
	draw();
	EXPECT_EQ(lit(ALERT), 0) << "set but not shown";
	hud->ShowAlert();
	draw();
	EXPECT_EQ(shown("txt_alert"), "Back in 9 s!");
	EXPECT_GT(lit(ALERT), 50);
	hud->HideAlert();
	draw();
	EXPECT_EQ(lit(ALERT), 0);
	// The skater's alerts are the first table's entries 25 (the countdown) and 26.
	ASSERT_NE(strings.GetString(25), nullptr);
	EXPECT_NE(std::string(strings.GetString(25)).find("%d"), std::string::npos);
	hud->UpdateAlert(strings.GetString(26));
	hud->ShowAlert();
	draw();
	EXPECT_EQ(shown("txt_alert"), "Challenge aborted");
}

TEST_F(HudDemoText, TheDialogueIsDrawnInItsWindow)
{
	draw();
	EXPECT_EQ(lit(DIALOG), 0);
	hud->ShowChallengeHud();
	hud->ShowChallengeText("Welcome to the park!", 6, false, false);
	draw();
	EXPECT_EQ(shown("txt_dialog"), "Welcome to the park!");
	EXPECT_GT(lit(DIALOG), 100);
	hud->HideChallengeHud();
	draw();
	EXPECT_EQ(lit(DIALOG), 0);
}

TEST_F(HudDemoText, EachTutorialWindowShowsItsTitleAndTextFromTheStringTable)
{
	const struct
	{
		int window;
		const char* title;
		const char* text;
	} cases[] = {{1, "Jump", "Ollie to jump."}, {4, "Manuals", "Hold a nose manual."}, {6, "Grinds", "Grind the rail."},
	             {7, "The map", "The map button shows the park from above: tap a place to go there."}};
	for (const auto& c : cases)
	{
		hud->ShowTutorialText(c.window, nullptr, nullptr, 1, false, false);
		draw();
		EXPECT_EQ(shown("txt_tut_title"), c.title) << c.window;
		EXPECT_EQ(shown("txt_tut_text"), c.text) << c.window;
		EXPECT_GT(lit(TUTORIAL_TITLE), 30) << c.window;
		EXPECT_GT(lit(TUTORIAL_TEXT), 50) << c.window;
	}
	// While the window's challenge runs only the title stays; then the window goes.
	hud->ReduceTutorialHud();
	draw();
	EXPECT_GT(lit(TUTORIAL_TITLE), 30);
	EXPECT_EQ(lit(TUTORIAL_TEXT), 0);
	hud->HideTutorialHud();
	draw();
	EXPECT_EQ(lit(TUTORIAL_TITLE), 0);
}

// The labels, the speaker's name and the challenge list's levels come from the HUD's string table in the player's
// language, taken again after a change of language as the game asks ("localizedText").
TEST_F(HudDemoText, TheLabelsSpeakersAndLevelsAreWrittenInThePlayersLanguage)
{
	const struct
	{
		TypeLanguage language;
		const char* music;
		const char* skip;
		const char* speaker;
		const char* easy;
	} cases[] = {{English, "Music", "Skip", "Ryan", "easy"},
	             {Japanese, "\xE9\x9F\xB3\xE6\xA5\xBD", "\xE3\x82\xB9\xE3\x82\xAD\xE3\x83\x83\xE3\x83\x97",
	              "\xE3\x83\xA9\xE3\x82\xA4\xE3\x82\xA2\xE3\x83\xB3", "\xE3\x81\x8B\xE3\x82\x93\xE3\x81\x9F\xE3\x82\x93"},
	             {French, "Musique", "Passer", "Ryan", "facile"}};
	int titles[4] = {0x30000, 0, 0, 0};
	int difficulties[4] = {0, 0, 0, 0};
	bool done[4] = {false, false, false, false};
	int ids[4] = {1, -1, -1, -1};
	for (const auto& c : cases)
	{
		strings.SetLoadAllTable(true);
		ASSERT_TRUE(strings.SetLanguage(c.language));
		hud->CallFlashFunction("localizedText");
		hud->ShowSkipTutorial();
		hud->ShowChallengeHud();
		hud->SetDialogImage(6); // the tutor's picture
		hud->ShowChallengeText("...", 6, false, false);
		hud->ShowChallenge(0x30000, titles, difficulties, done, ids);
		draw();
		EXPECT_EQ(shown("mc_music_button.btn_music.txt_label"), c.music) << c.language;
		EXPECT_EQ(shown("mc_skip.btn_skip.txt_label"), c.skip) << c.language;
		EXPECT_EQ(hud->member("speaker"), c.speaker) << c.language;
		EXPECT_EQ(hud->member("chal_diff1"), c.easy) << c.language;
		hud->HideChallengeWindow();
		hud->HideChallengeHud();
	}
}

TEST_F(HudDemoText, TheChallengeListShowsItsRowsAndWhichAreDone)
{
	int titles[4] = {0x30000, 0x30005, 0, 0}; // "High score", "Lap of the park"
	int difficulties[4] = {0, 2, 0, 0};
	bool done[4] = {false, true, false, false};
	int ids[4] = {1, 2, -1, -1};
	hud->ShowChallenge(0x30000, titles, difficulties, done, ids);
	draw();
	EXPECT_EQ(shown("txt_chal_row1"), "High score");
	EXPECT_EQ(shown("txt_chal_row2"), "Lap of the park");
	EXPECT_EQ(shown("txt_chal_row3"), "");
	EXPECT_GT(lit(LIST_ROW_1), 50);
	EXPECT_GT(lit(LIST_ROW_2), 50);
	EXPECT_EQ(lit(LIST_DONE_1), 0);
	EXPECT_GT(lit(LIST_DONE_2), 20) << "the second is done";
	// A tap on the second row chooses it and closes the list.
	fake.skater.m_selectedCallengeId = -1;
	press(0, 185, 118);
	draw();
	lift(0);
	for (int i = 0; i < 3; ++i) // the button's release plays, then it counts as a tap
		draw();
	EXPECT_EQ(fake.skater.m_selectedCallengeId, 1);
	EXPECT_EQ(lit(LIST_ROW_1), 0);
}

TEST_F(HudDemoText, ATrickListShowsItsLinesBesideTheTutorialWindow)
{
	const char tricks[HudMenu::TRICK_ROWS][HudMenu::TRICK_ROW_SIZE] = {"Ollie", "Kickflip", "", "", ""};
	hud->ShowTutorialText(1, nullptr, nullptr, 1, false, false);
	hud->ShowChallengeTricks(tricks, false);
	draw();
	EXPECT_EQ(shown("txt_trick_line1"), "Ollie");
	EXPECT_EQ(shown("txt_trick_line2"), "Kickflip");
	EXPECT_EQ(shown("txt_trick_line3"), "");
	const Region firstLine{312, 94, 472, 112}, thirdLine{312, 134, 472, 152};
	EXPECT_GT(lit(firstLine), 30);
	EXPECT_EQ(lit(thirdLine), 0);
	EXPECT_GT(lit(TUTORIAL_TEXT), 50) << "the window and the list side by side";
	hud->HideChallengeTricks();
	draw();
	EXPECT_EQ(lit(firstLine), 0);
}

TEST_F(HudDemoText, TheLeaveQuestionHoldsTheGameUntilItIsAnswered)
{
	const struct
	{
		int x; // the answer's button
		const char* call;
	} answers[] = {{200, "LeaveTutorial 1"}, {320, "LeaveTutorial 0"}};
	for (const auto& answer : answers)
	{
		draw();
		EXPECT_EQ(lit(LEAVE_QUESTION), 0) << answer.call;
		fake.skater.m_bNeedDisplayLeaveTutorial = true;
		draw();
		EXPECT_EQ(shown("txt_leave_tutorial"), "Leave the tutorial?");
		EXPECT_GT(lit(LEAVE_QUESTION), 100) << answer.call;
		EXPECT_TRUE(hud->m_isPaused) << "the game holds still while the question is up";
		EXPECT_TRUE(fake.skater.m_bDisplayingLeaveTutorial);
		EXPECT_FALSE(fake.skater.m_bNeedDisplayLeaveTutorial);
		fake.take();
		press(0, answer.x, 196);
		draw();
		lift(0);
		for (int i = 0; i < 3; ++i)
			draw();
		const std::vector<std::string> calls = fake.take();
		EXPECT_NE(std::find(calls.begin(), calls.end(), answer.call), calls.end()) << answer.call;
		EXPECT_EQ(lit(LEAVE_QUESTION), 0) << answer.call << ": the question has gone";
		EXPECT_FALSE(hud->m_isPaused) << answer.call;
	}
}

TEST_F(HudDemoText, TheMapIconIsHiddenWhileTheTutorialRuns)
{
	// The icon, a white square, in the middle of the map button (grey).
	const auto icon = [this] {
		draw();
		const zaz::test::Pixel p = at_window(416, 24);
		return p.R > 200 && p.G > 200 && p.B > 200;
	};
	EXPECT_TRUE(icon());
	hud->MapHide();
	EXPECT_FALSE(icon());
	const zaz::test::Pixel button = at_window(416, 24);
	EXPECT_GT(button.R + button.G + button.B, 200) << "the button stays";
	hud->MapShow();
	EXPECT_TRUE(icon());
}

TEST_F(HudDemoText, ATappedTrickLineAsksForItsKeysWhichShowInItsPlaceUntilTappedAgain)
{
	const char tricks[HudMenu::TRICK_ROWS][HudMenu::TRICK_ROW_SIZE] = {"Shuv-it", "Nose grab", "", "", ""};
	fake.challenge = IHudGame::TYPE_TUTORIAL;
	fake.completed[0] = true; // the shuv-it is done: its line gives no hint
	hud->ShowChallengeTricks(tricks, false);
	const Region firstLine{312, 94, 472, 112}, secondLine{312, 114, 472, 132};
	for (int line : {1, 2})
	{
		press(0, 390, 84 + 20 * line);
		draw();
		lift(0);
		for (int i = 0; i < 3; ++i)
			draw();
	}
	EXPECT_EQ(fake.take(), std::vector<std::string>{"SetChallengeTrickDesc 2"});

	// The game answers with the nose grab's keys (stick up and B): they replace its name, in green.
	draw();
	const int name = lit(secondLine);
	ASSERT_GT(name, 30);
	EXPECT_EQ(green(secondLine), 0);
	hud->ShowInitChallengeControls(2, "up", "b", "Grab the nose in the air");
	draw();
	EXPECT_GT(green(secondLine), 30) << "Keys: up + b";
	EXPECT_EQ(green(firstLine), 0) << "the other line keeps its name";
	EXPECT_GT(lit(firstLine), 30);
	// A one-key trick's hint is shorter: no " + " and no second key.
	hud->ShowInitChallengeControls(1, "a", "", "Jump");
	draw();
	EXPECT_GT(green(firstLine), 10);
	EXPECT_LT(green(firstLine), green(secondLine)) << "\"Keys: a\" is shorter than \"Keys: up + b\"";
	// Asked again, the line shows its trick's name once more.
	hud->ShowInitChallengeControls(2, "up", "b", "Grab the nose in the air");
	draw();
	EXPECT_EQ(green(secondLine), 0);
	EXPECT_EQ(lit(secondLine), name);
}

TEST_F(HudDemoText, SkipShowsWhenOfferedAndTheQuestionButtonWhileTheTutorialRuns)
{
	// The buttons' blue, at their left edges: "Skip" at 284, 8 and "?" at 356, 8.
	const auto blue = [this](int x, int y) {
		const zaz::test::Pixel p = at_window(x, y);
		return p.B > 120 && p.R < 100;
	};
	const auto tap = [this](int x, int y) {
		press(0, x, y);
		draw();
		lift(0);
		for (int i = 0; i < 3; ++i)
			draw();
	};
	draw();
	EXPECT_FALSE(blue(288, 12)) << "no Skip until offered";
	EXPECT_FALSE(blue(360, 12)) << "no \"?\" outside the tutorial";
	hud->ShowSkipTutorial();
	draw();
	EXPECT_TRUE(blue(288, 12));
	fake.take();
	tap(300, 22);
	EXPECT_EQ(fake.take(), std::vector<std::string>{"SkipTutorial"});
	hud->HideSkipTutorial();
	draw();
	EXPECT_FALSE(blue(288, 12));

	hud->MapHide(); // the tutorial runs
	draw();
	EXPECT_TRUE(blue(360, 12));
	tap(372, 24);
	const std::vector<std::string> calls = fake.take();
	EXPECT_NE(std::find(calls.begin(), calls.end(), "goToFirstTutorialBox"), calls.end());
	EXPECT_TRUE(fake.skater.m_isTutorialPaused);
	hud->MapShow();
	draw();
	EXPECT_FALSE(blue(360, 12));
}

//! A pop-up of the HUD.
struct PopUp
{
	const char* name;
	void (*show)(HudMenu&);
};
void PrintTo(const PopUp& popUp, std::ostream* out) { *out << popUp.name; }
const PopUp POP_UPS[] = {
	{"reward", [](HudMenu& h) { h.ShowUnlockedItem(-1, 0); }},
	{"trophy", [](HudMenu& h) { h.ShowUnlockedTrophy(3); }},
};

class HudDemoPopUp : public HudDemoText, public ::testing::WithParamInterface<PopUp>
{
protected:
	//! The whole window's colours, pixel by pixel.
	std::vector<int> screen() const
	{
		std::vector<int> colours;
		for (int y = 0; y < 320; ++y)
			for (int x = 0; x < 480; ++x)
			{
				const zaz::test::Pixel p = at_window(x, y);
				colours.push_back(p.R | p.G << 8 | p.B << 16);
			}
		return colours;
	}
	//! Every panel of text that may be up with a pop-up, each with long texts: the trick list, a combo's move and
	//! points, the alert and the music panel's title.
	void fillThePanelsThatStayUp()
	{
		const char tricks[HudMenu::TRICK_ROWS][HudMenu::TRICK_ROW_SIZE] = {"Kickflip Kickflip", "Ollie Ollie Ollie",
		                                                                  "Nose grab Nose grab", "Shuv-it Shuv-it", "Nose manual"};
		hud->ShowChallengeTricks(tricks, false);
		hud->Push_move(0x50006, 500, false);
		hud->UpdateAlert("Cheat activated: Unlock All. Cheat activated: Unlock All. Cheat activated: Unlock All.");
		hud->ShowAlert();
		hud->SetFlashVariable("songInfo", "A song with a long title");
		hud->CallFlashFunction("pushMusic");
	}
	//! A grey world, so that a box under a see-through pop-up would darken it.
	const zaz::video::SColor world{255, 90, 120, 160};
};

// Texts are drawn after the whole movie, over any box: a pop-up sits where none of the panels that stay up with
// it writes. The pop-up is the part of the screen its showing turns black; the panels' texts change none of it.
TEST_P(HudDemoPopUp, NoTextOfThePanelsThatStayUpIsDrawnOverIt)
{
	draw(world);
	draw(world);
	const std::vector<int> before = screen();
	GetParam().show(*hud);
	draw(world);
	draw(world);
	const std::vector<int> withPopUp = screen();
	// Its box is black; what else its showing changes (the touch controls go with a reward) is not the pop-up.
	std::vector<size_t> box;
	for (size_t i = 0; i < withPopUp.size(); ++i)
		if (withPopUp[i] != before[i] && withPopUp[i] == 0)
			box.push_back(i);
	ASSERT_GT(box.size(), 5000u) << "the pop-up";

	fillThePanelsThatStayUp();
	draw(world);
	draw(world);
	EXPECT_EQ(shown("txt_move"), "Kickflip");
	EXPECT_EQ(shown("txt_trick_line1"), "Kickflip Kickflip");
	EXPECT_GT(lit({40, 128, 440, 224}), 30) << "the alert";
	const std::vector<int> withPanels = screen();
	size_t written = 0;
	for (size_t i : box)
		written += withPanels[i] != withPopUp[i] ? 1 : 0;
	EXPECT_EQ(written, 0u) << "pixels of the pop-up written over by the panels";
}

// The game shows a pop-up from an event of the run's update, after the HUD's own advance: the frame drawn then,
// before the movie advances again, already carries the pop-up's heading and line, not an empty black box.
TEST_P(HudDemoPopUp, ItsWordsAreInTheFirstFrameItIsUp)
{
	draw(world);
	draw(world);
	GetParam().show(*hud);
	clearTo(world);
	hud->Render();
	frame();
	EXPECT_GT(lit({140, 240, 334, 288}), 30) << "the heading and the line inside the box";
}

INSTANTIATE_TEST_SUITE_P(RewardAndTrophy, HudDemoPopUp, ::testing::ValuesIn(POP_UPS),
                         [](const ::testing::TestParamInfo<PopUp>& info) { return std::string(info.param.name); });
