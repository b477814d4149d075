// The demo "in_game_menu.swf" on the real menu layer and renderer: the pause screen drawn, every screen
// reached by touches on its buttons, the statistics rows and the carousel drawn, and the resume and quit
// buttons reaching the in-game state.
#include "menus/InGameMenuTestSupport.h"

#include "data/FileManager.h"
#include "fixtures/ResourceMapWriter.h"
#include "menus/SpinMenu.h"
#include "menus/SubSpinMenuFramework.h"
#include "replay/ReplayManager.h"
#include "replay/ReplayProbe.h"
#include "skate/SkaterConfiguration.h"
#include "text/StringMgr.h"
#include "text/SwfHostHooks.h"

#include "avm/log_capture.h"
#include "base/rt_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace igm_test;

namespace
{
struct Rgb
{
	int r, g, b;
};
const Rgb BACKGROUND{20, 24, 48};
const Rgb BUTTON{60, 90, 170};
const Rgb STAR_OWN{250, 210, 40};
const Rgb STAR_ADDED{60, 220, 80};
const Rgb STAR_TAKEN{220, 50, 40};

class PauseMenuDemo : public PauseMenuTest
{
protected:
	void SetUp() override
	{
		PauseMenuTest::SetUp();
		DemoFolder demo;
		addPauseMenuMovie(demo);
		addMenuTexts(demo);
		for (const auto& file : demo.files())
			app.write(file.first, file.second);
		std::ifstream font("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
		app.write("Capture it.ttf", std::string((std::istreambuf_iterator<char>(font)), std::istreambuf_iterator<char>()));
		app.write(FileManager::MAPPING_FILE, fixtures::ResourceMapWriter::fromFolder(app.path("")).bytes());
		FileManager::Init();
		RegisterSwfHostHooks(); // fonts by the game's names from the application folder
		strings.SetLoadAllTable(true);
		ASSERT_TRUE(strings.SetLanguage(English));
		InGameMenu::s_replayManager = &replay;
		ASSERT_TRUE(replay.Init(nullptr));
		replay.Register(&probe);
		replay.SwitchState(ReplayManager::RECORD);
		for (int i = 0; i < 80; ++i)
			replay.update(0.1);
	}
	void TearDown() override
	{
		PauseMenuTest::TearDown();
		InGameMenu::s_replayManager = nullptr;
		swf::rt_file::set_open_func(nullptr);
		FileManager::Destroy();
	}

	//! The menu's frame and its picture.
	void show(RecordingMenu& m)
	{
		tick(33);
		// The in-game state advances the replay before the menu, as in the game's frame.
		replay.update(0.033);
		m.Update();
		clearTo(zaz::video::SColor(255, 0, 0, 0));
		m.Render();
		frame();
	}
	//! A tap on the landscape point, then two frames.
	void tap(RecordingMenu& m, short x, short y)
	{
		press(0, x, y);
		show(m);
		lift(0);
		show(m);
		show(m);
	}
	zaz::test::Pixel at(int x, int y) const { return pixel(320 - 1 - y, x); }
	bool is(int x, int y, Rgb c) const { return near(at(x, y), c.r, c.g, c.b); }

	StringMgr strings;
	ReplayManager replay;
	ReplayProbe probe{32, false, 0x42};
};
} // namespace

TEST_F(PauseMenuDemo, EveryScreenIsReachedByItsButtonsAndResumeAndQuitReachTheGame)
{
	RecordingMenu& m = open();
	m.SetEnabled(true);
	show(m);
	show(m);
	// The pause screen: six buttons 200 pixels wide from x 140, 45 pixels apart from y 30 (probed right of
	// their labels).
	EXPECT_TRUE(is(320, 58, BUTTON)) << at(320, 58);
	EXPECT_TRUE(is(320, 283, BUTTON)) << "quit " << at(320, 283);
	EXPECT_TRUE(is(100, 40, BACKGROUND)) << at(100, 40);
	EXPECT_TRUE(is(150, 66, BACKGROUND)) << "between two buttons " << at(150, 66);
	// Each label comes from the string table into its button's field.
	swf::as_value label;
	swf::character* resume = m.m_swfMenu->m_menuFX->Find("scr_main.btn_resume");
	ASSERT_NE(resume, nullptr);
	ASSERT_TRUE(resume->get_member("label", &label));
	EXPECT_EQ(std::string(label.to_string()), "Resume");

	// Options: the languages in rows of three, 130 wide and 5 apart, where the pause screen has one button.
	tap(m, 240, 90);
	EXPECT_TRUE(is(50, 40, BUTTON)) << at(50, 40);
	EXPECT_TRUE(is(172, 40, BACKGROUND)) << at(172, 40);
	const int invert = Application::GetInstance().m_balanceInvertY;
	tap(m, 100, 205);
	EXPECT_EQ(Application::GetInstance().m_balanceInvertY, -invert) << "the invert button";
	tap(m, 240, 270); // back
	EXPECT_TRUE(is(320, 58, BUTTON));

	// Statistics: Rock Girl's jump row: eight stars of her own, of which her Sunrise deck takes the last away.
	tap(m, 240, 180);
	EXPECT_TRUE(is(168, 28, STAR_OWN)) << at(168, 28);
	EXPECT_TRUE(is(168 + 6 * 20, 28, STAR_OWN)) << at(168 + 6 * 20, 28);
	EXPECT_TRUE(is(168 + 7 * 20, 28, STAR_TAKEN)) << at(168 + 7 * 20, 28);
	tap(m, 240, 290); // back

	// Equipment: the carousels are built and draw the boards through their clip.
	tap(m, 240, 135);
	ASSERT_TRUE(m.m_areSpinMenusBuilt);
	EXPECT_EQ(m.m_currentSpinMenu, InGameMenu::SPINMENU_DECKS);
	int drawn = 0;
	for (int x = 0; x < 480; x += 4)
		drawn += !is(x, 160, BACKGROUND) && !is(x, 160, Rgb{0, 0, 0});
	EXPECT_GT(drawn, 10) << "boards across the middle";
	tap(m, 240, 35); // trucks
	EXPECT_EQ(m.m_currentSpinMenu, InGameMenu::SPINMENU_TRUCKS);
	tap(m, 390, 270); // back: the gear is stored
	EXPECT_TRUE(is(320, 58, BUTTON));

	// Replay: the player opens with its controls along the bottom.
	tap(m, 240, 225);
	EXPECT_EQ(m.m_replayState, InGameMenu::REPLAY_PLAYER);
	EXPECT_TRUE(is(90, 278, BUTTON)) << at(90, 278);
	tap(m, 330, 265); // play
	EXPECT_EQ(replay.m_playbackRate, 1.0f);
	tap(m, 400, 25); // upload: an 8-second window opens the login form
	EXPECT_EQ(m.m_replayState, InGameMenu::REPLAY_LOGIN);
	EXPECT_TRUE(is(45, 70, Rgb{40, 44, 70})) << "the form's field " << at(45, 70);
	tap(m, 300, 215); // cancel
	EXPECT_EQ(m.m_replayState, InGameMenu::REPLAY_PLAYER);
	tap(m, 400, 70); // back
	EXPECT_EQ(m.m_replayState, InGameMenu::REPLAY_NONE);
	EXPECT_TRUE(is(320, 58, BUTTON));

	tap(m, 240, 45); // resume
	tap(m, 240, 270); // quit
	EXPECT_EQ(controller.calls, (std::vector<std::string>{"ShowMenu 0", "ShowMainMenu"}));
}

namespace
{
//! Fills the statistics' rows through the movie's own functions, as the menu does, then sums them.
void fillStatistics(RecordingMenu& m, const std::vector<std::vector<int>>& rows)
{
	for (size_t row = 0; row < rows.size(); ++row)
	{
		m.SetFlashVariableInt("array_index", int(row));
		for (size_t cell = 0; cell < rows[row].size(); ++cell)
			m.SetFlashVariableInt(("array_" + std::to_string(cell)).c_str(), rows[row][cell]);
		m.CallFlashFunction("FillArray_CharProfiles");
	}
	m.CallFlashFunction("LoadStatsChar");
}

std::string summary(RecordingMenu& m)
{
	swf::as_value text;
	return m.getFlashVariable("t_stats_total", &text) ? std::string(text.to_string()) : "(none)";
}
} // namespace

// The movie's script sums the stars of the statistics' rows (the skater's own and those the board adds, not those
// it takes away), as a share of the cells, names the best row (the first of equal ones) by the first word of its
// label in capitals, and points the blinking marker at it; summed again, it starts from nothing.
TEST_F(PauseMenuDemo, TheStatisticsAreSummedUnderTheirRowsAndTheBestRowIsMarked)
{
	swf_test::log_capture log;
	RecordingMenu& m = open();
	m.SetEnabled(true);
	show(m);
	show(m);
	tap(m, 240, 180); // statistics
	fillStatistics(m, {{1, 1, 0, 0, 0, 0, 0, 0},
	                   {1, 1, 1, 2, 2, 0, 0, 0},
	                   {1, 1, 1, 1, 3, 3, 0, 0},
	                   {1, 1, 1, 1, 1, 1, 1, 1},
	                   {1, 1, 1, 1, 1, 1, 3, 3},
	                   {0, 0, 0, 0, 0, 0, 0, 0},
	                   {1, 1, 1, 1, 1, 0, 0, 0},
	                   {1, 1, 1, 1, 1, 1, 1, 0}});
	// 2 + 3 + 6 + 8 + 8 + 0 + 5 + 7 = 39 of 64: 60.9 %.
	EXPECT_EQ(summary(m), "39/64 (61%)  TRICK");
	const Rgb MARKER{60, 220, 240};
	show(m);
	const bool blinkedOn = is(153, 118, MARKER);
	show(m);
	EXPECT_NE(is(153, 118, MARKER), blinkedOn) << "the marker blinks";
	for (int frame = 0; frame < 10; ++frame)
		show(m);
	for (int frame = 0; frame < 3; ++frame)
	{
		show(m);
		EXPECT_TRUE(is(153, 118, MARKER)) << "the marker stays at the fourth row " << at(153, 118);
	}
	EXPECT_FALSE(is(153, 28, MARKER)) << "and not at the first " << at(153, 28);

	fillStatistics(m, std::vector<std::vector<int>>(8, {1, 0, 0, 0, 0, 0, 0, 0}));
	EXPECT_EQ(summary(m), "8/64 (13%)  JUMP") << "12.5 % rounds up";
	for (int frame = 0; frame < 10; ++frame)
		show(m);
	EXPECT_TRUE(is(153, 28, MARKER)) << at(153, 28);
	EXPECT_EQ(log.get(), std::vector<std::string>{}) << "no script error";
}

// In French the labels keep their accents, and Invert Y reads as the option's "Non" or "Oui", which its button
// turns from one to the other.
TEST_F(PauseMenuDemo, TheFrenchOptionsKeepTheirAccentsAndWriteInvertYAsAWord)
{
	strings.SetLoadAllTable(true);
	ASSERT_TRUE(strings.SetLanguage(French));
	RecordingMenu& m = open();
	m.SetEnabled(true);
	show(m);
	show(m);
	const auto label = [&m](const char* button) {
		swf::as_value text;
		swf::character* clip = m.m_swfMenu->m_menuFX->Find(button);
		return clip != nullptr && clip->get_member("label", &text) ? std::string(text.to_string()) : std::string("(none)");
	};
	EXPECT_EQ(label("scr_main.btn_equipment"), "\xC3\x89quipement");
	tap(m, 240, 90); // options
	EXPECT_EQ(label("scr_options.btn_lang_FR"), "Fran\xC3\xA7" "ais");
	const bool inverted = m.member("isYAxisInverted") == "1"; // the 0 or 1 the game sets
	EXPECT_EQ(m.member("invert_text"), inverted ? "Oui" : "Non");
	tap(m, 100, 205); // Invert Y
	EXPECT_EQ(m.member("invert_text"), inverted ? "Non" : "Oui");
	tap(m, 100, 205);
	EXPECT_EQ(m.member("invert_text"), inverted ? "Oui" : "Non");
}

// Leaving the equipment screen takes the parts in front as the choice: with a locked deck in front the movie
// hides the buttons that leave it, and a tap where "Back" was keeps the screen; turned on, they show again.
TEST_F(PauseMenuDemo, ALockedDeckInFrontHidesTheWaysOutOfTheEquipmentScreen)
{
	RecordingMenu& m = open();
	m.SetEnabled(true);
	show(m);
	tap(m, 240, 135); // equipment
	ASSERT_TRUE(m.m_areSpinMenusBuilt);
	auto turn = [&](bool ccw) {
		SubSpinMenuFramework& decks = *m.m_spinMenus[0];
		ccw ? decks.m_spinMenu->RotateCCW() : decks.m_spinMenu->RotateCW();
		for (int i = 0; i < 60; ++i)
			show(m);
	};
	// Rock Girl's decks: Sunrise, Plank, then Harbour, locked.
	turn(true);
	EXPECT_EQ(m.member("isLocked"), "0");
	EXPECT_TRUE(is(450, 270, BUTTON)) << "back, right of its label " << at(450, 270);
	turn(true);
	ASSERT_EQ(m.member("isLocked"), "1");
	EXPECT_FALSE(is(450, 270, BUTTON)) << at(450, 270);
	EXPECT_FALSE(is(130, 35, BUTTON)) << "the decks button " << at(130, 35);
	tap(m, 395, 271);
	EXPECT_EQ(m.m_currentSpinMenu, InGameMenu::SPINMENU_DECKS);
	EXPECT_FALSE(is(320, 58, BUTTON)) << "still on the equipment screen";
	turn(false);
	EXPECT_TRUE(is(450, 270, BUTTON)) << at(450, 270);
	tap(m, 395, 271);
	EXPECT_TRUE(is(320, 58, BUTTON)) << "back on the pause screen";
	EXPECT_EQ(m.m_skaterConfiguration->m_gear.m_currentId[0], 1) << "Plank, owned, the choice";
}
