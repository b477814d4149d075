// The pause menu over a movie that echoes its calls: options from the profile, the command table, the
// equipment carousels with locked items and the saved record, and the star statistics.
#include "menus/InGameMenuTestSupport.h"

#include "audio/SoundManager.h"
#include "data/FileManager.h"
#include "fixtures/ResourceMapWriter.h"
#include "events/EventManager.h"
#include "events/GameEvents.h"
#include "menus/SpinMenu.h"
#include "menus/SubSpinMenuFramework.h"
#include "skate/GameProfile.h"
#include "skate/SkaterConfiguration.h"
#include "support/NullSoundManager.h"
#include "support/QuietSoundManager.h"
#include "support/Python.h"

#include <gtest/gtest.h>

using namespace igm_test;

namespace
{
class LanguageEvents : public IEventReceiver
{
public:
	// The receiver is attached for EvSetLanguageInGame alone, which is what makes the unchecked
	// cast valid.
	bool onEvent(const IEvent* e, const EventManager*) override
	{
		languages.push_back(static_cast<const EvSetLanguageInGame*>(e)->m_lang);
		return true;
	}
	std::vector<int> languages;
};

// Adds to the base fixture the application settings that these tests change, so that one test's
// language, toggles or event bus do not carry over into the next.
class PauseMenu : public PauseMenuTest
{
protected:
	void SetUp() override
	{
		PauseMenuTest::SetUp();
		Application& game = Application::GetInstance();
		// The values are assigned by position and must follow the field order of the struct below.
		saved = {game.m_gameLanguage, game.m_balanceInvertY, game.m_isDPadLocked, Application::s_gameMusicUsed, game.m_eventManager};
	}
	void TearDown() override
	{
		// The base closes a menu that is still open, so the saved values go back only afterwards,
		// when the menu can no longer change them.
		PauseMenuTest::TearDown();
		Application& game = Application::GetInstance();
		game.m_gameLanguage = saved.language;
		game.m_balanceInvertY = saved.invertY;
		game.m_isDPadLocked = saved.dpadLocked;
		Application::s_gameMusicUsed = saved.musicUsed;
		game.m_eventManager = saved.bus;
	}

	//! Frames of 50 ms (the menu's update) until the current carousel rests.
	void settle(RecordingMenu& m)
	{
		// At most 60 frames, 3 seconds of menu time; a carousel that never rests ends the loop
		// without a failure, and the caller's own expectations have to notice.
		for (int i = 0; i < 60; ++i)
		{
			tick(50);
			m.Update();
			SpinMenu* s = m.m_spinMenus[m.m_currentSpinMenu]->m_spinMenu;
			// The test on i asks for at least two updates before rest is accepted, so a turn just
			// requested is not taken for a finished one.
			if (s->m_rotation == SpinMenu::ROTATION_NONE && s->m_currentRemainScolling <= 0 && i > 0)
				break;
		}
	}

	struct
	{
		int language;
		int invertY;
		bool dpadLocked;
		bool musicUsed;
		EventManager* bus;
	} saved;
};

// One start of the menu: the profile to store, then the text expected in each of the movie's
// variables.
struct ProfileCase
{
	const char* name;
	// When false no file is written, and the numbers that follow are not used.
	bool write;
	int language, sfx, music, invertY, toggle, musicType;
	// What the movie is told ("-" for nothing).
	const char* currentLanguage;
	const char* volumeSFX;
	const char* volumeMusic;
	const char* inverted;
	const char* flipped;
	const char* musicTypeShown;
};
} // namespace

TEST_F(PauseMenu, InitShowsTheProfilesOptionsAndSkipsWhatIsOutOfRange)
{
	// An effect volume of 101 is out of range and shows as 50, while the music volume beside it
	// still counts. Language 6, inversion 5, toggle 2 and music type 7 are each skipped, leaving
	// their variables unset, without spoiling the valid volumes of 40.
	const ProfileCase cases[] = {
		{"valid", true, 3, 30, 70, 0, 1, 1, "SP", "30", "70", "1", "1", "1"},
		{"effect volume 101", true, 1, 101, 20, 1, 0, 0, "FR", "50", "20", "0", "0", "0"},
		{"language 6", true, 6, 40, 40, 5, 2, 7, "-", "40", "40", "-", "-", "-"},
		{"missing file", false, 0, 0, 0, 0, 0, 0, "-", "50", "50", "-", "-", "-"},
	};
	for (const ProfileCase& c : cases)
	{
		// Removes the previous case's profile, without which the last case would not find the file
		// missing.
		std::remove(app.path("gameprofile.sav").c_str());
		if (c.write)
		{
			GameProfile profile;
			profile.m_gameLanguage = c.language;
			profile.m_SFXVolume = c.sfx;
			profile.m_musicVolume = c.music;
			profile.m_invertY = c.invertY;
			profile.m_toggleControls = c.toggle;
			profile.m_musicType = c.musicType;
			ASSERT_TRUE(profile.Save("gameprofile.sav"));
		}
		Application& game = Application::GetInstance();
		// Known starting values, so that a skipped option can be seen to leave them alone.
		game.m_balanceInvertY = 1;
		game.m_isDPadLocked = false;
		RecordingMenu& m = open();
		EXPECT_EQ(m.member("currentLanguage"), c.currentLanguage) << c.name;
		EXPECT_EQ(m.member("volumeSFX"), c.volumeSFX) << c.name;
		EXPECT_EQ(m.member("volumeMusic"), c.volumeMusic) << c.name;
		EXPECT_EQ(m.member("isYAxisInverted"), c.inverted) << c.name;
		EXPECT_EQ(m.member("areControlsFlipped"), c.flipped) << c.name;
		EXPECT_EQ(m.member("musicType"), c.musicTypeShown) << c.name;
		EXPECT_EQ(m.member("isOS30available"), "0");
		// A stored inversion of 0 is shown as "1" and makes the factor -1; a stored 1 is shown as
		// "0" and keeps it at 1.
		EXPECT_EQ(game.m_balanceInvertY, std::string(c.inverted) == "1" ? -1 : 1) << c.name;
		EXPECT_EQ(game.m_isDPadLocked, std::string(c.flipped) == "1") << c.name;
		if (std::string(c.name) == "valid")
		{
			EXPECT_EQ(game.m_gameLanguage, 3);
			EXPECT_FALSE(Application::s_gameMusicUsed) << "music type 1: the player's music";
		}
		EXPECT_EQ(m.m_swfMenu->m_maxTouchInput, 1);
		// Each case closes its menu, as open() simply replaces the old object without calling
		// Deinit.
		menu->Deinit();
		menu.reset();
	}
}

TEST_F(PauseMenu, CommandsOfTheOptionsTheMenuAndTheBase)
{
	EventManager bus;
	LanguageEvents languages;
	bus.attach(EventId::EvSetLanguageInGame, &languages);
	Application::GetInstance().m_eventManager = &bus;
	RecordingMenu& m = open();

	// Command and argument are matched without regard to case: "sp" selects "SP", language 3.
	m.OnFSCommand("SETLANGUAGE", "sp");
	EXPECT_EQ(languages.languages, std::vector<int>{3});
	EXPECT_EQ(m.member("currentLanguage"), "SP");
	m.OnFSCommand("SetLanguage", "ES");
	EXPECT_EQ(languages.languages, std::vector<int>{3}) << "a code outside the list does nothing";

	// Builds the carousels, whose pointers the loop below follows.
	m.OnFSCommand("load3D", "trucks");
	// "TRUE" and "true" switch scrolling on; "1" and the empty text count as false.
	for (const char* argument : {"TRUE", "false", "1", "", "true"})
	{
		m.OnFSCommand("toggle3Dscrolling", argument);
		const bool expected = std::string(argument) == "TRUE" || std::string(argument) == "true";
		for (SubSpinMenuFramework* carousel : m.m_spinMenus)
			EXPECT_EQ(carousel->m_spinMenu->m_isEnabled, expected) << argument;
	}

	m.OnFSCommand("toUpper", "abc");
	EXPECT_EQ(m.member("tempo_text"), "ABC") << "a command of the base reaches it unchanged";

	const int invert = Application::GetInstance().m_balanceInvertY;
	m.OnFSCommand("toggleYInvert", "");
	EXPECT_EQ(Application::GetInstance().m_balanceInvertY, -invert);
	const bool locked = Application::GetInstance().m_isDPadLocked;
	m.OnFSCommand("toggleLeftHanded", "");
	EXPECT_EQ(Application::GetInstance().m_isDPadLocked, !locked);
	// Read back from disk into a fresh object, so the check covers what was stored and not just
	// the values in memory.
	GameProfile saved;
	ASSERT_TRUE(GameProfile::HoldsStoredProfile(saved.Load("gameprofile.sav")));
	EXPECT_EQ(saved.m_invertY, -invert) << "both toggles are saved";
	EXPECT_EQ(saved.m_toggleControls, locked ? 0 : 1);
	Application::GetInstance().m_isDPadLocked = locked;

	m.OnFSCommand("exitgame", "");
	EXPECT_EQ(controller.calls, std::vector<std::string>{"ShowMainMenu"});
	m.OnFSCommand("exitmenu", "");
	// The controller's calls add up, so the latest one is looked at.
	EXPECT_EQ(controller.calls.back(), "ShowMenu 0");
	EXPECT_FALSE(m.m_areSpinMenusBuilt) << "the carousels go with the menu";
	// The pointers are null from here on, and a carousel needs another load3D before it can be
	// used.
	EXPECT_EQ(m.m_spinMenus[0], nullptr);
}

TEST_F(PauseMenu, TurningToALockedDeckShowsItLockedAndOnlyLeavingTheScreenEquipsAndSavesIt)
{
	RecordingMenu& m = open();
	// Drops what Init echoed, so the counts below belong to load3D.
	m.take();
	m.OnFSCommand("load3D", "decks");
	// Rock Girl's decks: Sunrise (library 1, her default), Plank (0), then Harbour (2) and Comet (3), locked.
	const std::vector<std::string> fill = m.takeOf("FillArray_Inventory");
	// One call for each type: 0 for decks, 1 for trucks and 2 for wheels. The compared prefixes
	// stop where an older, longer list may show through.
	ASSERT_EQ(fill.size(), 3u);
	// The character, the type, then the items' library indexes (later cells hold older values).
	EXPECT_EQ(fill[0].substr(0, 33), "FillArray_Inventory: 1 [0,1,0,2,3");
	EXPECT_EQ(fill[2].substr(0, 32), "FillArray_Inventory: 1 [2,2,0,1,");
	// Maps a carousel position to a library index: position 0 holds library deck 1.
	EXPECT_EQ(m.m_spinMenus[0]->m_arrangementMap, (std::vector<unsigned>{1, 0, 2, 3}));
	m.OnFSCommand("load3D", "decks");
	const std::vector<std::string> load = m.takeOf("LoadBoard");
	// The earlier takeOf() also threw away the echoes it did not return, so this one call comes
	// from the second load3D.
	ASSERT_EQ(load.size(), 1u);
	EXPECT_EQ(load[0].substr(0, 13), "LoadBoard: 0 ") << "the chosen position";
	EXPECT_EQ(m.member("isLocked"), "0");
	EXPECT_EQ(m.member("carousselMenu"), "1");

	// A turn onto Plank, then onto Harbour.
	SubSpinMenuFramework& decks = *m.m_spinMenus[0];
	decks.m_spinMenu->RotateCCW();
	settle(m);
	EXPECT_EQ(m.member("isLocked"), "0");
	// The stored choice is a carousel position, not a library index: Plank is library deck 0 but
	// sits at position 1.
	EXPECT_EQ(m.m_skaterConfiguration->m_gear.m_currentId[0], 1) << "an unlocked item is chosen at once";
	decks.m_spinMenu->RotateCCW();
	settle(m);
	EXPECT_EQ(decks.m_currentElement, 2u);
	EXPECT_EQ(m.member("isLocked"), "1");
	EXPECT_EQ(m.m_skaterConfiguration->m_gear.m_currentId[0], 1) << "a locked item is not";
	// Still set from the turn onto Plank, since nothing has saved the gear yet.
	EXPECT_TRUE(m.m_isGearChanged);

	// Leaving the screen takes the position where the carousel rests, 2, refreshes the skater's
	// equipment once, writes the record and clears the flag.
	m.OnFSCommand("updateIGMstats", "");
	EXPECT_FALSE(m.m_isGearChanged);
	EXPECT_EQ(fakeGame.calls, std::vector<std::string>{"RefreshSkaterEquipment"});
	ASSERT_TRUE(app.exists("rockgirl.sav"));
	// Little-endian integers are read at fixed offsets: the size at 16, the character at 20, three
	// counts from 408 and three choices from 420. Deck statuses lie 8 bytes apart from 24; the
	// fifth one read is past the four decks and must be 0. A change to the record's layout has to
	// be followed here.
	const std::string bytes = pythonOutput(
		"import struct\n"
		"d = open(\"" + app.path("rockgirl.sav") + "\", \"rb\").read()\n"
		"print(len(d), struct.unpack_from(\"<i\", d, 16)[0], struct.unpack_from(\"<i\", d, 20)[0],"
		" list(struct.unpack_from(\"<3i\", d, 408)), list(struct.unpack_from(\"<3i\", d, 420)),"
		" [struct.unpack_from(\"<i\", d, 24 + 8 * p)[0] for p in range(5)])");
	// 492 bytes, stored size 492, character 1, 4 decks / 3 trucks / 3 wheels, Harbour the choice where the
	// carousel rests, locked as it is: the decks' statuses stay two unlocked (2), two locked (0).
	EXPECT_EQ(bytes, "492 492 1 [4, 0, 0] [2, 0, 0] [2, 2, 0, 0, 0]\n");
	EXPECT_EQ(m.m_skaterConfiguration->m_gear.m_currentId[0], 2);
}

TEST_F(PauseMenu, OnlyTheLockedDecksShowTheirLockMark)
{
	// Has to come before load3D, which loads the deck carousel.
	carousel_test::writeDeckCarouselWithLockMarks(app);
	RecordingMenu& m = open();
	m.OnFSCommand("load3D", "decks");
	// Rock Girl's decks in her order: Sunrise (item 1, blue) at the front, Plank (item 0, red) right of it,
	// then Harbour and Comet, locked: Comet (item 3, magenta) left of the front.
	m.m_spinMenus[0]->Update();
	m.m_spinMenus[0]->m_spinMenu->Render();
	frame();
	// The frame is stored in portrait, 320 pixels wide, so landscape (x, y) is read at (319 - y,
	// x): the front deck's (228, 140) is pixel (179, 228).
	const auto landscape = [this](carousel_test::LockMarkAt at) { return pixel(320 - 1 - at.y, at.x); };
	// Slot -1 wraps round to position 3, Comet. Its mark must show in its own colour, while slots
	// 0 and 1, both unlocked, stay black at theirs.
	EXPECT_TRUE(near(landscape(carousel_test::lockMarkOfSlot(-1)), 255, 0, 255)) << landscape(carousel_test::lockMarkOfSlot(-1));
	EXPECT_TRUE(near(landscape(carousel_test::lockMarkOfSlot(0)), 0, 0, 0)) << landscape(carousel_test::lockMarkOfSlot(0));
	EXPECT_TRUE(near(landscape(carousel_test::lockMarkOfSlot(1)), 0, 0, 0)) << landscape(carousel_test::lockMarkOfSlot(1));
	EXPECT_TRUE(near(pixel(320 - 1 - 140, 228), 0, 0, 255)) << "the front deck is drawn";
}

TEST_F(PauseMenu, LeavingTheMenuSavesTheGearChangedInItAndFitsItToTheSkater)
{
	RecordingMenu& m = open();
	m.OnFSCommand("load3D", "decks");
	m.OnFSCommand("load3D", "decks");
	m.m_spinMenus[0]->m_spinMenu->RotateCCW(); // onto Plank
	settle(m);
	ASSERT_TRUE(m.m_isGearChanged);
	// Choosing Plank changes the gear in memory only; the file must not appear until the menu is
	// left.
	ASSERT_FALSE(app.exists("rockgirl.sav"));
	// The fake controller merely records the request to hide the menu, so the reference stays
	// valid for the checks that follow.
	m.OnFSCommand("exitmenu", "");
	EXPECT_FALSE(m.m_isGearChanged);
	EXPECT_EQ(fakeGame.calls, std::vector<std::string>{"RefreshSkaterEquipment"});
	ASSERT_TRUE(app.exists("rockgirl.sav"));
	// Offset 420 holds the chosen deck's position, and 1 is Plank.
	const std::string chosen = pythonOutput("import struct\n"
	                                        "d = open(\"" + app.path("rockgirl.sav") + "\", \"rb\").read()\n"
	                                        "print(struct.unpack_from(\"<i\", d, 420)[0])");
	EXPECT_EQ(chosen, "1\n") << "Plank is the deck saved";
}

TEST_F(PauseMenu, CarouselIdleIsToldOnChangesOnly)
{
	RecordingMenu& m = open();
	m.OnFSCommand("load3D", "wheels");
	// Clears the echoes of opening and loading, so the count below covers just the three updates.
	m.take();
	for (int i = 0; i < 3; ++i)
	{
		tick(50);
		m.Update();
	}
	EXPECT_EQ(m.takeOf("UnlockCarousselMenu").size(), 1u) << "once at rest, not every frame";
	// Wheels are carousel 2, the current one since load3D, and so the one that settle() waits for.
	m.m_spinMenus[2]->m_spinMenu->RotateCW();
	tick(50);
	m.Update();
	EXPECT_EQ(m.member("is_idle"), "0");
	settle(m);
	const std::vector<std::string> calls = m.take();
	// The colon is part of the echo; nothing follows it because the function is called without
	// arguments and is not one of the list functions.
	EXPECT_EQ(std::count(calls.begin(), calls.end(), std::string("UnlockCarousselMenu:")), 1);
	EXPECT_EQ(m.member("is_idle"), "1");
}

TEST_F(PauseMenu, StatisticsRowsShowOwnTakenAndAddedStars)
{
	using W = fixtures::EquipmentFileWriter;
	// Row 1 of the skater table belongs to Rock Girl, character 1, so her stars are placed after
	// an empty row.
	W::PerformanceRow own, nothing, parts;
	own.jumpHeightStars = 3;
	own.hangTimeStars = 3;
	own.maxSpeedStars = 5;
	own.trickSpeedStars = 8;
	parts.jumpHeightStars = 2;
	parts.hangTimeStars = -2;
	parts.maxSpeedStars = 4;
	parts.trickSpeedStars = 1;
	app.write("SkaterPerformanceProfile.gmap", W::performanceTable({nothing, own}));
	// Rock Girl's chosen deck is library deck 1; the other parts add nothing.
	app.write("SkateboardDeckPerformanceProfile.gmap", W::performanceTable({nothing, parts, nothing, nothing}));
	app.write("SkateboardTruckPerformanceProfile.gmap", W::performanceTable({nothing, nothing, nothing}));
	app.write("SkateboardWheelPerformanceProfile.gmap", W::performanceTable({nothing, nothing, nothing}));
	// Opening the menu sends the statistics rows, so the tables have to be written before this.
	RecordingMenu& m = open();
	(void)m;
	// The echoes are copied, not taken, because the shop rows are still needed from the same
	// record further down.
	std::vector<std::string> rows;
	for (const std::string& e : menu->echoes)
		if (e.rfind("FillArray_CharProfiles", 0) == 0)
			rows.push_back(e);
	ASSERT_EQ(rows.size(), 8u);
	// Cells read 1 for an own star, 2 for one taken away, 3 for one added and 0 for none. There
	// are eight cells; the ninth variable was never set, hence "-".
	EXPECT_EQ(rows[0], "FillArray_CharProfiles: 0 [1,1,1,3,3,0,0,0,-]") << "3 own, 2 added";
	EXPECT_EQ(rows[1], "FillArray_CharProfiles: 1 [1,2,2,0,0,0,0,0,-]") << "3 own, 2 taken";
	EXPECT_EQ(rows[2], "FillArray_CharProfiles: 2 [1,1,1,1,1,3,3,3,-]") << "5 own, 4 added: the ninth not shown";
	EXPECT_EQ(rows[3], "FillArray_CharProfiles: 3 [1,1,1,1,1,1,1,1,-]") << "8 own, the added one not shown";
	EXPECT_EQ(rows[4], "FillArray_CharProfiles: 4 [0,0,0,0,0,0,0,0,-]");
	const std::vector<std::string> shop = menu->takeOf("FillArray_ShopBoards");
	ASSERT_EQ(shop.size(), 4u);
	// The shop shows the deck's own changes as plain numbers, the negative one included, not as
	// star cells.
	EXPECT_EQ(shop[1], "FillArray_ShopBoards: 1 [2,-2,4,1,0,0,0,0,-]");
}

TEST_F(PauseMenu, VolumesReachTheSoundManagerAndAreHeldToTheirRange)
{
	test_support::QuietSoundManager quiet;
	SoundManager& sounds = quiet.sounds();
	GameProfile profile;
	profile.m_SFXVolume = 101;
	profile.m_musicVolume = 30;
	ASSERT_TRUE(profile.Save("gameprofile.sav"));
	RecordingMenu& m = open();
	// Falls back to 50 of 100, while the valid music volume of 30 is applied.
	EXPECT_FLOAT_EQ(sounds.m_sfxVolume, 0.5f) << "a stored 101 is not a volume";
	EXPECT_FLOAT_EQ(sounds.m_musicVolume, 0.3f);

	struct Case
	{
		const char* argument;
		float volume;
	};
	// Digits are read up to the first other character, and no digits give 0. The last two are 2^32
	// + 50 and -2^32 + 50: cut to 32 bits both would be 50, so they show that the value is held to
	// its range before it could wrap.
	for (const Case& c : {Case{"75abc", 0.75f}, Case{"", 0.0f}, Case{" +40", 0.4f}, Case{"250", 1.0f}, Case{"-5", 0.0f},
	                      Case{"4294967346", 1.0f}, Case{"-4294967246", 0.0f}})
	{
		m.OnFSCommand("setVolume_Music", c.argument);
		EXPECT_FLOAT_EQ(sounds.m_musicVolume, c.volume) << "'" << c.argument << "'";
	}
	GameProfile saved;
	saved.Load("gameprofile.sav");
	// The last command gave a large negative number, which is held to 0.
	EXPECT_EQ(saved.m_musicVolume, 0) << "the last volume is saved";
	m.OnFSCommand("vol_slider", "90");
	m.OnFSCommand("Release_setVolume_Music", "90");
	EXPECT_FLOAT_EQ(sounds.m_musicVolume, 0.0f) << "the slider's own commands change nothing";
	// Closed here and not in TearDown, because the sound manager is local and would be gone by
	// then.
	menu->Deinit();
	menu.reset();
}

TEST_F(PauseMenu, ALibraryLargerThanTheSaveRecordIsHeldToItsSixteenItems)
{
	std::vector<fixtures::EquipmentFileWriter::LibraryItem> decks;
	for (int i = 0; i < 20; ++i)
		decks.push_back({"ANIM_SKATEBOARD.bdae", "", "GENERIC_SKATEBOARD.bdae", "deck" + std::to_string(i), i, {}});
	// Twenty decks replace the demo's library before the menu opens, four more than the record can
	// hold.
	app.write("SkateboardDeckLibrary.gmap", fixtures::EquipmentFileWriter::library(decks));
	RecordingMenu& m = open();
	testing::internal::CaptureStderr();
	m.OnFSCommand("load3D", "decks");
	const std::string log = testing::internal::GetCapturedStderr();
	EXPECT_NE(log.find("the save record keeps the first 16"), std::string::npos) << log;
	// The carousel still shows all 20; only the record stops at 16.
	ASSERT_EQ(m.m_spinMenus[0]->m_numElements, 20u);
	EXPECT_EQ(m.m_skaterConfiguration->m_gear.m_nbElements[0], 16);
	// A carousel position past the record's items wraps into them instead of indexing past the record.
	m.m_spinMenus[0]->SetCurrentItem(18);
	m.take();
	m.OnFSCommand("load3D", "decks");
	// Position 18 wraps by the record's 16 items to 2.
	EXPECT_EQ(m.member("array_index"), "2");
}

namespace
{
class CountingSounds : public test_support::NullSoundManager
{
public:
	// Records the sound's id and plays nothing, so the test needs no audio device.
	int playEx(int id, const zaz::core::vector3df*, bool, float, int, float, void (*)()) override
	{
		played.push_back(id);
		return 0;
	}
	std::vector<int> played;
};
} // namespace

TEST_F(PauseMenu, TheSlideSoundPlaysForEachStepOfTheFingerNotForAJump)
{
	// The content does not matter as nothing decodes it; the file exists so that the resource map
	// gives its name an id.
	app.write("mem_sfx_character_select_slide.wav", "RIFF");
	app.write(FileManager::MAPPING_FILE, fixtures::ResourceMapWriter::fromFolder(app.path("")).bytes());
	FileManager::Init();
	const int slide = FileManager::s_mgr->_GetId("mem_sfx_character_select_slide.wav");
	ASSERT_GE(slide, 0);
	CountingSounds sounds;
	GameMenu::s_soundManager = &sounds;
	RecordingMenu& m = open();
	m.OnFSCommand("load3D", "decks");
	// Sets the position directly, without a finger, and must not make a sound.
	m.m_spinMenus[0]->SetCurrentItem(2);
	tick(50);
	m.Update();
	EXPECT_TRUE(sounds.played.empty()) << "a jump is silent";

	press(0, 240, 160); // inside the demo carousels' band
	// A drag of 40 pixels to the left, enough for one step of the carousel.
	moveFinger(0, 200, 160);
	tick(50);
	m.Update();
	EXPECT_EQ(sounds.played, std::vector<int>{slide});
	// The finger is still down but has not moved, so a further update must not repeat the sound.
	tick(50);
	m.Update();
	EXPECT_EQ(sounds.played.size(), 1u) << "once per step";
	lift(0);
	// The static points at a local object and must be cleared before the test returns; the menu is
	// closed here too, ahead of FileManager::Destroy.
	GameMenu::s_soundManager = nullptr;
	menu->Deinit();
	menu.reset();
	FileManager::Destroy();
}
