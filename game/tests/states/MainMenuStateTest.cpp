// The main-menu state on the demo data: its 36-step load behind the loading screen, the tables it gives the
// movie, every command of the movie, the start of a run with what it saves, the textures it leaves behind,
// carousel counts it refuses, and the demo menu as drawn.
#include "menus/CarouselTestSupport.h"
#include "menus/MenuTestSupport.h"

#include "DemoContent.h"
#include "DemoFolder.h"
#include "audio/SoundManager.h"
#include "avm/as_value.h"
#include "core/Application.h"
#include "core/Random.h"
#include "data/FileManager.h"
#include "display/character.h"
#include "events/EventManager.h"
#include "events/GameEvents.h"
#include "fixtures/BdaeWriter.h"
#include "fixtures/EquipmentFileWriter.h"
#include "fixtures/ResourceMapWriter.h"
#include "fixtures/SyntheticLevelWriter.h"
#include "menus/LoadingMenu.h"
#include "menus/SwfMenu.h"
#include "platform/screen_turn.h"
#include "player/player_context.h"
#include "skate/GameProfile.h"
#include "skate/SkateInventoryConfiguration.h"
#include "skate/SkaterConfiguration.h"
#include "states/FlatMenuCarousel.h"
#include "states/GSMainMenu.h"
#include "states/StateMachine.h"
#include "states/WheelCarousel.h"
#include "support/QuietSoundManager.h"
#include "text/StringMgr.h"
#include "text/SwfHostHooks.h"
#include "text/bitmap_glyph_provider.h"
#include "text/glyph_provider.h"
#include "world/World.h"

#include "ITexture.h"
#include "IVideoDriver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{
//! Counts the language events the bus delivers.
class LanguageEvents : public IEventReceiver
{
public:
	bool onEvent(const IEvent* event, const EventManager*) override
	{
		languages.push_back(static_cast<const EvSetLanguageMainMenu*>(event)->m_lang);
		return false;
	}
	std::vector<int> languages;
};

//! The in-game state the menu switches to, writing down what it found when entered.
class InGameStandIn : public StateBase
{
public:
	void ctor(const StateMachine*) override
	{
		s_entered = true;
		s_character = World::GetInstance().m_character;
		s_gameType = World::GetInstance().m_gameType;
	}
	static bool s_entered;
	static int s_character;
	static int s_gameType;
};
bool InGameStandIn::s_entered = false;
int InGameStandIn::s_character = -1;
int InGameStandIn::s_gameType = -1;

//! A flat carousel whose rotation the test steers, writing down the spin inertia the menu gives it.
class SteeredCarousel : public FlatMenuCarousel
{
public:
	using FlatMenuCarousel::FlatMenuCarousel;

	static IMainMenuCarousel* Create(const char* description, const char* library)
	{
		std::unique_ptr<IMainMenuCarousel> flat(FlatMenuCarousel::Create(description, library));
		return flat ? new SteeredCarousel(flat->GetElementCount()) : nullptr;
	}

	Rotation GetRotation() const override { return steered; }
	void SetInertia(bool enabled, float baseSpinSpeed) override
	{
		inertia = enabled;
		spinSpeed = baseSpinSpeed;
	}

	Rotation steered = ROTATION_NONE;
	bool inertia = false;
	float spinSpeed = 0.0f;
};

//! Rows of the character table written for the tests: star ratings that tell the rows and fields apart.
fixtures::EquipmentFileWriter::PerformanceRow characterRow(int c)
{
	fixtures::EquipmentFileWriter::PerformanceRow row;
	row.name = "Skater " + std::to_string(c);
	row.jumpHeightStars = 10 * c + 1;
	row.hangTimeStars = 10 * c + 2;
	row.maxSpeedStars = 10 * c + 3;
	row.trickSpeedStars = 10 * c + 4;
	row.turnSpeedStars = 10 * c + 5;
	row.railStabilityStars = 10 * c + 6;
	row.lipStabilityStars = 10 * c + 7;
	row.manualStabilityStars = 10 * c + 8;
	return row;
}

class MainMenuState : public GameMenuTest
{
protected:
	void SetUp() override
	{
		GameMenuTest::SetUp();
		const DemoFolder demo = DemoContent::build();
		for (const auto& file : demo.files())
			app.write(file.first, file.second);
		app.write(FileManager::MAPPING_FILE, fixtures::ResourceMapWriter::fromFolder(app.path("")).bytes());
		FileManager::Init();
		RegisterSwfHostHooks();
		strings.SetLoadAllTable(true);
		ASSERT_TRUE(strings.SetLanguage(English));
		FileSystem->changeWorkingDirectoryTo(app.path("").c_str()); // the driver reads textures there
		Application& game = Application::GetInstance();
		saved = {game.m_eventManager, game.m_skaterInventoryConfiguration, Application::s_videoDriver, game.m_genericCharacters[0],
		         game.m_genericCharacters[1], game.m_gameLanguage};
		game.m_eventManager = &bus;
		game.m_gameLanguage = 0;
		catalogue = std::make_unique<SkateInventoryConfiguration>();
		game.m_skaterInventoryConfiguration = catalogue.get();
		Application::s_videoDriver = Driver;
		game.m_genericCharacters[0].m_status = Gear::GearElement::UNLOCKED;
		game.m_genericCharacters[1].m_status = Gear::GearElement::UNLOCKED;
		bus.attach(EventId::EvSetLanguageMainMenu, &languageEvents);
		// The state's own logic is tested over flat carousels, which settle each step at the next update.
		GSMainMenu::s_createCarousel = FlatMenuCarousel::Create;
	}

	void TearDown() override
	{
		if (menu)
			menu->dtor(nullptr);
		menu.reset();
		carouselScenes.reset();
		GSMainMenu::s_createCarousel = WheelCarousel::Create;
		GSMainMenu::s_createInGame = GSMainMenu::CreateRun;
		Application& game = Application::GetInstance();
		game.m_eventManager = saved.bus;
		game.m_skaterInventoryConfiguration = saved.catalogue;
		Application::s_videoDriver = saved.driver;
		game.m_genericCharacters[0] = saved.generic0;
		game.m_genericCharacters[1] = saved.generic1;
		game.m_gameLanguage = saved.language;
		game.SetKestraState(false);
		game.m_bTwitterIsLaunching = false;
		FileManager::Destroy();
		GameMenuTest::TearDown();
	}

	//! Enters the state and runs its load to the end.
	GSMainMenu& loadedMenu()
	{
		menu = std::make_unique<GSMainMenu>();
		menu->ctor(nullptr);
		for (int frame = 0; frame < 40 && !menu->m_isDoneLoading; ++frame)
			menu->update(nullptr);
		EXPECT_TRUE(menu->m_isDoneLoading);
		return *menu;
	}

	std::string member(const char* name)
	{
		swf::as_value value;
		return menu->getFlashVariable(name, &value) ? value.to_string() : "<absent>";
	}

	int intMember(const char* name) { return std::atoi(member(name).c_str()); }

	FlatMenuCarousel& carousel(int k) { return *static_cast<FlatMenuCarousel*>(menu->m_carousels[k]); }

	//! The bytes of a file of the app folder as python3 reads them: little-endian 32-bit words at the offsets.
	std::vector<long> wordsReadByPython(const std::string& name, const std::vector<int>& offsets)
	{
		std::string program = "import struct,sys; d=open(sys.argv[1],'rb').read(); print(len(d)";
		for (int offset : offsets)
			program += ", struct.unpack_from('<i', d, " + std::to_string(offset) + ")[0]";
		program += ")";
		const std::string command = "python3 -c \"" + program + "\" '" + app.path(name) + "'";
		FILE* pipe = popen(command.c_str(), "r");
		std::vector<long> values;
		long value = 0;
		while (pipe && std::fscanf(pipe, "%ld", &value) == 1)
			values.push_back(value);
		if (pipe)
			pclose(pipe);
		return values;
	}

	StringMgr strings;
	EventManager bus;
	LanguageEvents languageEvents;
	std::unique_ptr<SkateInventoryConfiguration> catalogue;
	std::unique_ptr<GSMainMenu> menu;
	//! Set by a test whose carousels are built from scene files.
	std::unique_ptr<carousel_test::CarouselScenes> carouselScenes;
	struct
	{
		EventManager* bus;
		SkateInventoryConfiguration* catalogue;
		zaz::video::IVideoDriver* driver;
		Gear::GearElement generic0, generic1;
		int language;
	} saved{};
};
} // namespace

TEST_F(MainMenuState, TheLoadTakesThirtySixStepsAndShowsStepTimes100Over19)
{
	menu = std::make_unique<GSMainMenu>();
	menu->ctor(nullptr);
	EXPECT_EQ(menu->m_step, 1) << "entering runs step 0 at once";
	for (int step = 1; step < GSMainMenu::LOAD_STEPS; ++step)
	{
		ASSERT_FALSE(menu->m_isDoneLoading) << step;
		ASSERT_NE(menu->m_loadingMenu, nullptr);
		menu->update(nullptr);
		// The loading screen's clip shows frame p of the bar, p = step x 100 / 19 held to 2..100.
		swf::character* bar = menu->m_loadingMenu->m_swfMenu->m_menuFX->Find("mc_anim_loading");
		ASSERT_NE(bar, nullptr);
		const int percent = std::min(100, std::max(2, step * 100 / 19));
		EXPECT_EQ(bar->get_current_frame(), percent) << "step " << step;
	}
	EXPECT_FALSE(menu->m_isDoneLoading);
	menu->update(nullptr);
	EXPECT_TRUE(menu->m_isDoneLoading);
	EXPECT_EQ(menu->m_loadingMenu, nullptr);
	EXPECT_EQ(menu->m_loadingImage, nullptr);
	EXPECT_EQ(intMember("carousselMenu"), 0) << "no carousel chosen yet";
	EXPECT_EQ(member("currentLanguage"), "EN");
	EXPECT_EQ(intMember("volumeSFX"), 50) << "no profile: the default volumes";
	EXPECT_EQ(intMember("volumeMusic"), 50);
	// Every table reached the movie: 8 character rows, every shop row, 3 lists per character.
	EXPECT_EQ(intMember("profileRows"), 8);
	EXPECT_EQ(intMember("shopRows"), int(catalogue->m_skateboardDeckPerformanceArray.m_num + catalogue->m_skateboardTruckPerformanceArray.m_num +
	                                     catalogue->m_skateboardWheelPerformanceArray.m_num));
	EXPECT_EQ(intMember("inventoryRows"), 24);
}

TEST_F(MainMenuState, ItsMovieGetsADeviceFontAtlasAndNoBitmapFontAtlas)
{
	GSMainMenu& loaded = loadedMenu();
	ASSERT_NE(loaded.m_swfMenu, nullptr);
	const swf::player_context* context = loaded.m_swfMenu->m_menuFX->GetContext();
	ASSERT_NE(context, nullptr) << "the menu's movie has a context of its own";
	ASSERT_NE(context->get_glyph_provider(), nullptr);
	EXPECT_NE(context->get_glyph_provider()->get_texture_cache(), nullptr);
	// The bitmap-font provider is there for its font table, without an atlas to draw from.
	ASSERT_NE(context->get_bitmap_glyph_provider(), nullptr);
	EXPECT_EQ(context->get_bitmap_glyph_provider()->get_texture_cache(), nullptr);
}

TEST_F(MainMenuState, TheLoadingScreenIsDrawnOverItsBackground)
{
	menu = std::make_unique<GSMainMenu>();
	menu->ctor(nullptr);
	ASSERT_NE(menu->m_loadingImage, nullptr);
	clearTo(zaz::video::SColor(255, 0, 0, 0));
	menu->draw(nullptr);
	frame();
	// Every background has a red block in its top-left corner and a green bar along its bottom.
	EXPECT_TRUE(near(at_window(10, 10), 255, 0, 0)) << at_window(10, 10);
	EXPECT_TRUE(near(at_window(470, 314), 0, 255, 0)) << at_window(470, 314);
	EXPECT_FALSE(near(at_window(470, 10), 255, 0, 0)) << "upright, not mirrored " << at_window(470, 10);
	// Over it the loading movie's bar: its grey track runs from 40 to 440 across, 280 to 292 down.
	EXPECT_TRUE(near(at_window(240, 286), 64, 64, 80)) << at_window(240, 286);

	// Without its background nothing of the loading screen is drawn, the bar neither.
	Driver->removeTexture(menu->m_loadingImage);
	menu->m_loadingImage = nullptr;
	clearTo(zaz::video::SColor(255, 0, 0, 255));
	menu->draw(nullptr);
	frame();
	for (const auto& at : {std::make_pair(10, 10), std::make_pair(240, 286), std::make_pair(470, 314)})
		EXPECT_TRUE(near(at_window(at.first, at.second), 0, 0, 255)) << at.first << "," << at.second;
}

TEST_F(MainMenuState, TheStoredProfileSetsTheMenusOptionsAndWithoutOneTheMusicPlaysAtFullVolume)
{
	test_support::QuietSoundManager quiet;
	SoundManager& sounds = quiet.sounds();
	Application& game = Application::GetInstance();
	const struct
	{
		int invertY;
		bool dPadLocked, gameMusic;
	} before{game.m_balanceInvertY, game.m_isDPadLocked, Application::s_gameMusicUsed};

	struct Case
	{
		bool stored;
		const char* language;
		int sfx, music;
		float sfxVolume, musicVolume;
		int inverted, flipped, musicType, genericStatus;
	};
	const Case cases[] = {
		{true, "FR", 30, 70, 0.3f, 0.7f, 1, 1, 1, Gear::GearElement::UNLOCKED_NEW},
		{false, "EN", 50, 50, 0.5f, 1.0f, 0, 0, 0, Gear::GearElement::UNLOCKED},
	};
	for (const Case& c : cases)
	{
		std::remove(app.path("gameprofile.sav").c_str());
		if (c.stored)
		{
			GameProfile profile;
			profile.m_gameLanguage = 1;
			profile.m_SFXVolume = 30;
			profile.m_musicVolume = 70;
			profile.m_invertY = -1;
			profile.m_toggleControls = 1;
			profile.m_musicType = 1;
			profile.m_genericCharacters[1].m_status = Gear::GearElement::UNLOCKED_NEW;
			ASSERT_TRUE(profile.Save("gameprofile.sav"));
		}
		game.m_gameLanguage = 0;
		game.m_balanceInvertY = 1;
		game.m_isDPadLocked = false;
		Application::s_gameMusicUsed = true;
		game.m_genericCharacters[1].m_status = Gear::GearElement::UNLOCKED;
		if (menu)
			menu->dtor(nullptr);
		loadedMenu();
		EXPECT_EQ(member("currentLanguage"), c.language) << c.stored;
		EXPECT_EQ(game.m_gameLanguage, c.stored ? 1 : 0);
		EXPECT_EQ(intMember("volumeSFX"), c.sfx);
		EXPECT_FLOAT_EQ(sounds.m_sfxVolume, c.sfxVolume) << c.stored;
		EXPECT_EQ(intMember("volumeMusic"), c.music);
		EXPECT_FLOAT_EQ(sounds.m_musicVolume, c.musicVolume) << c.stored;
		EXPECT_EQ(intMember("isYAxisInverted"), c.inverted);
		EXPECT_EQ(game.m_balanceInvertY, c.inverted ? -1 : 1);
		EXPECT_EQ(intMember("areControlsFlipped"), c.flipped);
		EXPECT_EQ(game.m_isDPadLocked, c.flipped == 1);
		EXPECT_EQ(intMember("musicType"), c.musicType);
		EXPECT_EQ(Application::s_gameMusicUsed, c.musicType == 0) << "music type 1 is the player's own music";
		EXPECT_EQ(game.m_genericCharacters[1].m_status, c.genericStatus);
	}
	std::remove(app.path("gameprofile.sav").c_str());
	game.m_balanceInvertY = before.invertY;
	game.m_isDPadLocked = before.dPadLocked;
	Application::s_gameMusicUsed = before.gameMusic;
}

TEST_F(MainMenuState, OnlyTheEquipmentCarouselsSpinOnWithInertia)
{
	GSMainMenu::s_createCarousel = SteeredCarousel::Create;
	GSMainMenu& m = loadedMenu();
	const auto& characters = *static_cast<SteeredCarousel*>(m.m_carousels[0]);
	EXPECT_FALSE(characters.inertia);
	EXPECT_EQ(characters.spinSpeed, 0.0f);
	for (int k = 1; k < GSMainMenu::CAROUSEL_COUNT; ++k)
	{
		const auto& equipment = *static_cast<SteeredCarousel*>(m.m_carousels[k]);
		EXPECT_TRUE(equipment.inertia) << k;
		EXPECT_FLOAT_EQ(equipment.spinSpeed, 1.5f) << k;
	}
}

// The movie's "ScrollLeft" and "ScrollRight" each flip their arrow ("leftArrow", "rightArrow", 0 at first, then
// the negation of the last value): each value seen below tells whether the frame made an odd number of calls.
TEST_F(MainMenuState, TheScrollArrowsFollowTheSpinAndRotateSilencesThemUntilTheCarouselRests)
{
	GSMainMenu::s_createCarousel = SteeredCarousel::Create;
	GSMainMenu& m = loadedMenu();
	m.OnFSCommand("load3D", "char_select");
	auto& wheel = *static_cast<SteeredCarousel*>(m.m_carousels[0]);
	const auto shown = [this](const char* arrow) { return member(arrow) == "true"; };
	struct Step
	{
		IMainMenuCarousel::Rotation rotation;
		bool left, right;
	};
	const Step steps[] = {
		{IMainMenuCarousel::ROTATION_NONE, false, false},     {IMainMenuCarousel::ROTATION_CW_FORTH, true, false},
		{IMainMenuCarousel::ROTATION_CW, true, false},        {IMainMenuCarousel::ROTATION_CW_BACK, true, false},
		{IMainMenuCarousel::ROTATION_CCW_BACK, false, true},  {IMainMenuCarousel::ROTATION_CCW_FORTH, false, true},
		{IMainMenuCarousel::ROTATION_NONE, false, false},     {IMainMenuCarousel::ROTATION_CCW, false, true},
		{IMainMenuCarousel::ROTATION_CW, true, false},        {IMainMenuCarousel::ROTATION_NONE, false, false},
	};
	for (const Step& step : steps)
	{
		wheel.steered = step.rotation;
		m.update(nullptr);
		EXPECT_EQ(shown("leftArrow"), step.left) << "rotation " << step.rotation;
		EXPECT_EQ(shown("rightArrow"), step.right) << "rotation " << step.rotation;
	}
	// A spin asked for by "rotate" shows no arrow until the carousel has come to rest.
	m.OnFSCommand("rotate", "ccw");
	wheel.steered = IMainMenuCarousel::ROTATION_CCW;
	m.update(nullptr);
	wheel.steered = IMainMenuCarousel::ROTATION_CW_BACK;
	m.update(nullptr);
	EXPECT_FALSE(shown("leftArrow"));
	EXPECT_FALSE(shown("rightArrow"));
	wheel.steered = IMainMenuCarousel::ROTATION_NONE;
	m.update(nullptr);
	wheel.steered = IMainMenuCarousel::ROTATION_CCW;
	m.update(nullptr);
	EXPECT_TRUE(shown("rightArrow")) << "at rest the arrows follow the spin again";
}

TEST_F(MainMenuState, CharacterRowsComeFromTheWrittenTableAndTheRecord)
{
	std::vector<fixtures::EquipmentFileWriter::PerformanceRow> rows;
	for (int c = 0; c < 8; ++c)
		rows.push_back(characterRow(c));
	app.write("SkaterPerformanceProfile.gmap", fixtures::EquipmentFileWriter::performanceTable(rows));
	GSMainMenu& m = loadedMenu();
	struct Case
	{
		int character;
		int completed; // challenges 1..completed done
		bool goofy;
		int completion;
	} cases[] = {{0, 0, false, 0}, {2, 9, true, 25}, {5, 36, false, 100}, {7, 45, true, 100}};
	for (const Case& c : cases)
	{
		SkaterConfiguration& record = *m.m_skaterConfigs[c.character];
		for (int k = 0; k < SkaterConfiguration::MAX_CHALLENGES; ++k)
			record.m_isChallengeCompleted[k] = k >= 1 && k <= c.completed;
		record.m_isChallengeCompleted[0] = true; // never counted
		record.m_isGoofy = c.goofy;
		m.ResetPlayerSWF(c.character);
		SCOPED_TRACE(c.character);
		EXPECT_EQ(intMember("array_index"), c.character);
		EXPECT_EQ(intMember("array_0"), c.completion);
		EXPECT_EQ(intMember("array_1"), c.goofy ? 0 : 1);
		for (int field = 2; field <= 9; ++field)
			EXPECT_EQ(intMember(("array_" + std::to_string(field)).c_str()), 10 * c.character + field - 1) << field;
	}
	// The names went to the movie, and into the character table.
	m.OnFSCommand("load3D", "char_select");
	EXPECT_EQ(member("t_character"), "Skater 0");
}

TEST_F(MainMenuState, CommandsMatchWithoutCase)
{
	GSMainMenu& m = loadedMenu();
	m.OnFSCommand("LOAD3D", "Char_Select");
	EXPECT_EQ(m.m_currentCarousel, 1);
	EXPECT_EQ(intMember("carousselMenu"), 0);
	EXPECT_EQ(member("t_character"), "Tattoo Guy");
	m.update(nullptr);
	EXPECT_EQ(intMember("is_idle"), 1) << "at rest: the menu is unlocked";

	m.OnFSCommand("Rotate", "CCW");
	m.update(nullptr);
	EXPECT_EQ(intMember("is_idle"), 0) << "spinning: the menu is locked";
	EXPECT_EQ(intMember("carouselLocked"), 1);
	m.update(nullptr);
	EXPECT_EQ(m.CurrentCharacter(), 1);
	EXPECT_EQ(member("t_character"), "Rock Girl") << "the front element changed: LoadCharacter";
	m.update(nullptr);
	EXPECT_EQ(intMember("is_idle"), 1);
	EXPECT_EQ(intMember("carouselLocked"), 0);
	m.OnFSCommand("rotate", "");
	m.update(nullptr);
	m.update(nullptr);
	EXPECT_EQ(m.CurrentCharacter(), 0) << "anything but ccw turns clockwise";

	m.OnFSCommand("STANCE", "Goofy");
	EXPECT_TRUE(m.m_skaterConfigs[0]->m_isGoofy);
	m.OnFSCommand("stance", "regular");
	EXPECT_FALSE(m.m_skaterConfigs[0]->m_isGoofy);

	m.OnFSCommand("TWITTER", "");
	EXPECT_TRUE(Application::GetInstance().m_bTwitterIsLaunching);

	m.OnFSCommand("loadtxtmenuvalue", "5");
	EXPECT_EQ(m.m_numTextMenus, 5);
	m.OnFSCommand("LoadTxtMenuValue", "many");
	EXPECT_EQ(m.m_numTextMenus, 0);

	m.OnFSCommand("Toggle3DScrolling", "FALSE");
	EXPECT_FALSE(carousel(0).IsEnabled());
	m.OnFSCommand("toggle3dscrolling", "True");
	EXPECT_TRUE(carousel(0).IsEnabled() && carousel(3).IsEnabled());

	const int seed = Random::s_seed;
	m.OnFSCommand("playcharvoice", "");
	EXPECT_NE(Random::s_seed, seed) << "a voice line is drawn for a character with voices";

	m.OnFSCommand("PLAYCHARANIM", "");
	EXPECT_TRUE(m.m_isPlayingSelectAnim);
	EXPECT_FALSE(carousel(0).IsEnabled());
	m.OnFSCommand("rotate", "ccw");
	m.update(nullptr);
	m.update(nullptr);
	EXPECT_EQ(m.CurrentCharacter(), 0) << "no turn while the select animation plays";

	m.OnFSCommand("load3d", "DECKS");
	EXPECT_EQ(m.m_currentCarousel, 2);
	EXPECT_EQ(intMember("carousselMenu"), 1);
	EXPECT_EQ(carousel(1).GetElementCount(), catalogue->GetSkaterInventory(0)->GetItems(0).m_num)
	    << "the character's own decks";
	m.OnFSCommand("load3D", "somewhere");
	EXPECT_EQ(intMember("carousselMenu"), 1) << "an unknown screen refreshes the variable only";
	m.OnFSCommand("load3D", "TITLE");
	EXPECT_EQ(intMember("carousselMenu"), -1);

	m.OnFSCommand("preloadGLYPHS", "");

	m.OnFSCommand("launchkestra", "");
	EXPECT_TRUE(Application::GetInstance().GetKestraState());

	m.OnFSCommand("StartGame", "Career");
	EXPECT_TRUE(m.m_startGameRequested);
	EXPECT_EQ(World::GetInstance().m_gameType, 2);
	// Any other argument keeps the game type the last start chose.
	for (const char* mode : {"tutorial", "", "free_ride", "freeride"})
		m.OnFSCommand("startGame", mode);
	EXPECT_EQ(World::GetInstance().m_gameType, 1);
	m.OnFSCommand("startGame", "career ");
	EXPECT_EQ(World::GetInstance().m_gameType, 1) << "the whole argument is compared";
}

// The character carousel is held still by its own switch during the select animation; the equipment
// carousels are not, so only the menu's own refusal keeps a deck from turning then.
TEST_F(MainMenuState, RotateTurnsNoCarouselFromTheSelectAnimationToTheNextCharacterScreen)
{
	GSMainMenu& m = loadedMenu();
	m.OnFSCommand("load3D", "char_select");
	m.OnFSCommand("playCharAnim", "");
	m.OnFSCommand("load3D", "decks");
	ASSERT_TRUE(carousel(1).IsEnabled());
	const unsigned front = carousel(1).GetCurrentElement();
	m.OnFSCommand("rotate", "ccw");
	m.update(nullptr);
	m.update(nullptr);
	EXPECT_EQ(carousel(1).GetCurrentElement(), front) << "the deck stays while the character's select animation plays";

	m.OnFSCommand("load3D", "char_select");
	m.OnFSCommand("load3D", "decks");
	m.OnFSCommand("rotate", "ccw");
	m.update(nullptr);
	m.update(nullptr);
	EXPECT_EQ(carousel(1).GetCurrentElement(), (front + 1) % carousel(1).GetElementCount()) << "back on the character screen it turns";
}

// A character row of 250,000 voices (over a megabyte): each draw walks the list once to its field.
TEST_F(MainMenuState, AVoiceIsDrawnFromAMegabyteListInOnePass)
{
	std::vector<fixtures::EquipmentFileWriter::PerformanceRow> rows;
	for (int c = 0; c < 8; ++c)
		rows.push_back(characterRow(c));
	for (int v = 0; v < 250000; ++v)
		rows[0].characterVoices += "voice_" + std::to_string(v % 10) + ";";
	rows[0].numCharacterVoice = 250000;
	ASSERT_GT(rows[0].characterVoices.size(), 1024u * 1024u);
	app.write("SkaterPerformanceProfile.gmap", fixtures::EquipmentFileWriter::performanceTable(rows));
	GSMainMenu& m = loadedMenu();
	for (int draw = 0; draw < 20; ++draw)
	{
		const int seed = Random::s_seed;
		m.OnFSCommand("PlayCharVoice", "");
		EXPECT_NE(Random::s_seed, seed);
	}
}

TEST_F(MainMenuState, ResetProfileGivesTheCharacterItsDefaultsBackAndSavesThem)
{
	GSMainMenu& m = loadedMenu();
	m.OnFSCommand("load3D", "char_select");
	SkaterConfiguration& record = *m.m_skaterConfigs[0];
	record.m_isGoofy = true;
	record.m_hasShownIntro = true;
	record.m_gear.m_currentId[0] = 3;
	m.OnFSCommand("RESETPROFILE", "");
	const SkaterConfiguration defaults(0, *catalogue);
	EXPECT_FALSE(record.m_isGoofy);
	EXPECT_FALSE(record.m_hasShownIntro);
	EXPECT_EQ(record.m_gear.m_currentId[0], defaults.m_gear.m_currentId[0]);
	const std::vector<long> saved = wordsReadByPython("tatooguy.sav", {20, 420});
	ASSERT_EQ(saved.size(), 3u);
	EXPECT_EQ(saved[0], 492);
	EXPECT_EQ(saved[1], 0) << "character 0";
	EXPECT_EQ(saved[2], defaults.m_gear.m_currentId[0]);
}

TEST_F(MainMenuState, SetLanguageFrRaisesItsEventAndReloadsTheTexts)
{
	GSMainMenu& m = loadedMenu();
	EXPECT_EQ(member("t_free_ride"), "Free ride");
	m.OnFSCommand("SetLanguage", "fr");
	EXPECT_EQ(languageEvents.languages, std::vector<int>{1});
	EXPECT_TRUE(m.m_isLoadingNewTxt) << "the reload starts within the command";
	EXPECT_EQ(member("currentLanguage"), "FR");
	for (int frame = 0; frame < 60 && m.m_isLoadingNewTxt; ++frame)
		m.update(nullptr);
	EXPECT_TRUE(m.m_isDoneLoading);
	EXPECT_EQ(Application::GetInstance().m_gameLanguage, 1);
	EXPECT_EQ(member("t_free_ride"), "Ride libre");
	EXPECT_EQ(member("t_back"), "Retour");
	m.OnFSCommand("SetLanguage", "xx");
	EXPECT_EQ(languageEvents.languages.size(), 1u) << "an unknown code changes nothing";
	EXPECT_FALSE(m.m_isLoadingNewTxt);
}

TEST_F(MainMenuState, StartGameSavesTheChoicesAndTheNextUpdateStartsTheRun)
{
	Application& game = Application::GetInstance();
	game.m_orientationStyle = Application::ORI_STYLE_NORMAL;
	game.m_balanceInvertY = -1;
	GSMainMenu& m = loadedMenu();
	m.OnFSCommand("load3D", "char_select");
	m.OnFSCommand("rotate", "ccw");
	m.update(nullptr);
	m.update(nullptr);
	m.OnFSCommand("stance", "goofy");
	m.OnFSCommand("load3D", "decks");
	const int decks = int(carousel(1).GetElementCount());
	ASSERT_GT(decks, 1);
	// Turn to a deck the character owns.
	int chosen = -1;
	for (int turn = 0; turn < decks && chosen < 0; ++turn)
	{
		m.OnFSCommand("rotate", "ccw");
		m.update(nullptr);
		m.update(nullptr);
		const int front = int(carousel(1).GetCurrentElement());
		if (m.m_skaterConfigs[1]->m_gear.m_elements[0][front].m_status != Gear::GearElement::LOCKED && front != 0)
			chosen = front;
	}
	ASSERT_GE(chosen, 0) << "the demo character owns a second deck";
	m.OnFSCommand("startGame", "free_ride");
	EXPECT_EQ(World::GetInstance().m_character, 1);
	EXPECT_TRUE(World::GetInstance().m_goofiness);

	// The record: size, character 1, chosen deck at 420, goofy byte at 432; the profile: orientation 0 at 20,
	// language 0 at 24, invert Y -1 at 28.
	// The element counts at 408: the carousels' counts.
	const std::vector<long> record = wordsReadByPython("rockgirl.sav", {20, 420, 432, 408, 412, 416});
	ASSERT_EQ(record.size(), 7u);
	EXPECT_EQ(record[0], 492);
	EXPECT_EQ(record[1], 1);
	EXPECT_EQ(record[2], chosen);
	EXPECT_EQ(record[3] & 0xFF, 1);
	for (int k = 0; k < 3; ++k)
		EXPECT_EQ(record[size_t(4 + k)], long(carousel(k + 1).GetElementCount())) << "kind " << k;
	EXPECT_EQ(record[4], decks);
	const std::vector<long> profile = wordsReadByPython("gameprofile.sav", {20, 24, 28});
	ASSERT_EQ(profile.size(), 4u);
	EXPECT_EQ(profile[0], 500);
	EXPECT_EQ(profile[1], 0);
	EXPECT_EQ(profile[2], 0);
	EXPECT_EQ(profile[3], -1);

	GSMainMenu::s_createInGame = [] { return static_cast<StateBase*>(new InGameStandIn()); };
	StateMachine machine;
	InGameStandIn::s_entered = false;
	m.update(&machine);
	EXPECT_TRUE(InGameStandIn::s_entered);
	EXPECT_EQ(InGameStandIn::s_character, 1);
	EXPECT_EQ(InGameStandIn::s_gameType, 1);
}

TEST_F(MainMenuState, ALockedDeckTurnedToShowsItsLockAndStartingInFrontOfItTakesIt)
{
	GSMainMenu& m = loadedMenu();
	m.OnFSCommand("load3D", "char_select");
	m.OnFSCommand("rotate", "ccw");
	m.update(nullptr);
	m.update(nullptr);
	ASSERT_EQ(m.CurrentCharacter(), 1);
	// As the menu's Decks button does: the character is chosen, then its decks are shown.
	m.OnFSCommand("playCharAnim", "");
	m.OnFSCommand("load3D", "decks");
	const Gear& gear = m.m_skaterConfigs[1]->m_gear;
	int chosen = gear.m_currentId[0];
	int locked = -1;
	for (int turn = 0; turn < int(carousel(1).GetElementCount()) && locked < 0; ++turn)
	{
		// Turned by a swipe: the menu's rotate command is refused once the character is chosen.
		carousel(1).RotateCCW();
		m.update(nullptr);
		m.update(nullptr);
		const int front = int(carousel(1).GetCurrentElement());
		const bool isLocked = gear.m_elements[0][front].m_status == Gear::GearElement::LOCKED;
		EXPECT_EQ(intMember("isLocked"), isLocked ? 1 : 0) << "deck " << front;
		// The demo movie keeps the ways out of the screen hidden while a locked deck is in front.
		for (const char* way : {"mc_decks.btn_next", "mc_decks.btn_back"})
		{
			const swf::character* button = m.m_swfMenu->m_menuFX->Find(way);
			ASSERT_NE(button, nullptr) << way;
			EXPECT_EQ(button->get_visible(), !isLocked) << way << ", deck " << front;
		}
		if (isLocked)
			locked = front;
		else
			chosen = front;
	}
	ASSERT_GE(locked, 0) << "the demo character has a locked deck";
	EXPECT_EQ(gear.m_currentId[0], chosen) << "the last deck owned stays the choice while the locked one shows";
	// Starting takes the carousel's front as the choice, whatever its lock: the menu's movie decides whether
	// a locked item may be started with.
	ASSERT_EQ(int(carousel(1).GetCurrentElement()), locked);
	m.OnFSCommand("startGame", "free_ride");
	const std::vector<long> record = wordsReadByPython("rockgirl.sav", {420});
	ASSERT_EQ(record.size(), 2u);
	EXPECT_EQ(record[1], locked);
}

TEST_F(MainMenuState, OnlyTheLockedDecksOnTheWheelShowTheirLockMark)
{
	carousel_test::writeDeckCarouselWithLockMarks(app);
	app.write(FileManager::MAPPING_FILE, fixtures::ResourceMapWriter::fromFolder(app.path("")).bytes());
	FileManager::Destroy();
	FileManager::Init();
	carouselScenes = std::make_unique<carousel_test::CarouselScenes>(Driver, FileSystem, app.path(""));
	GSMainMenu::s_createCarousel = WheelCarousel::Create;
	GSMainMenu& m = loadedMenu();
	ASSERT_EQ(m.CurrentCharacter(), 0);
	m.OnFSCommand("load3D", "char_select");
	m.OnFSCommand("playCharAnim", ""); // Tattoo Guy chosen: his equipment order
	m.OnFSCommand("load3D", "decks");
	// Tattoo Guy's decks in his order: Harbour (item 2, yellow) at the front, Plank (item 0, red) right of it,
	// Sunrise, then Comet, the one locked (item 3, magenta), left of the front.
	ASSERT_NE(dynamic_cast<WheelCarousel*>(m.m_carousels[1]), nullptr);
	m.m_carousels[1]->Update();
	clearTo(zaz::video::SColor(255, 0, 0, 0));
	m.m_carousels[1]->Render();
	frame();
	const auto landscape = [this](carousel_test::LockMarkAt at) { return pixel(320 - 1 - at.y, at.x); };
	EXPECT_TRUE(near(landscape(carousel_test::lockMarkOfSlot(-1)), 255, 0, 255)) << landscape(carousel_test::lockMarkOfSlot(-1));
	EXPECT_TRUE(near(landscape(carousel_test::lockMarkOfSlot(0)), 0, 0, 0)) << landscape(carousel_test::lockMarkOfSlot(0));
	EXPECT_TRUE(near(landscape(carousel_test::lockMarkOfSlot(1)), 0, 0, 0)) << landscape(carousel_test::lockMarkOfSlot(1));
	EXPECT_TRUE(near(pixel(320 - 1 - 140, 228), 255, 255, 0)) << "the front deck is drawn " << pixel(320 - 1 - 140, 228);
}

TEST_F(MainMenuState, EveryBoardWearsTheTexturesItsEquipmentIsNamedAfter)
{
	// The texture field of every library item names a file that does not exist: the boards are dressed by
	// the items' names alone.
	for (SimpleAnimatedObjectDescriptorArray* library : {&catalogue->m_skateboardDeckDescriptorArray,
	         &catalogue->m_skateboardTruckDescriptorArray, &catalogue->m_skateboardWheelDescriptorArray})
		for (auto& item : library->m_simpleAnimatedObjectDescriptor)
			item->extraInfo1 = "no_such_texture.tga";
	GSMainMenu& m = loadedMenu();
	for (int c = 0; c < 6; ++c)
		for (int kind = 0; kind < 3; ++kind)
		{
			const int item = catalogue->GetMapId(c, kind, m.m_skaterConfigs[c]->m_gear.m_currentId[kind]);
			const std::string name = catalogue->GetLibrary(kind).Get(item)->name;
			ASSERT_NE(m.m_boardTextures[c][kind], nullptr) << c << " " << kind;
			const std::string worn = m.m_boardTextures[c][kind]->getName().c_str();
			EXPECT_EQ(worn.substr(worn.size() - std::min(worn.size(), name.size())), name) << c << " " << kind;
		}
	// Tattoo Guy rides his favourite deck, Harbour.
	EXPECT_NE(std::string(m.m_boardTextures[0][0]->getName().c_str()).find("deck_harbour.tga"), std::string::npos);

	// Leaving unloads the textures by the same names.
	m.dtor(nullptr);
	menu.reset();
	for (zaz::u32 i = 0; i < Driver->getTextureCount(); ++i)
		EXPECT_EQ(std::string(Driver->getTextureByIndex(i)->getName().c_str()).find("deck_"), std::string::npos)
			<< Driver->getTextureByIndex(i)->getName().c_str();
}

TEST_F(MainMenuState, AChangedBoardWearsTheTexturesTheLibraryFilesNameNow)
{
	GSMainMenu& m = loadedMenu();
	const int c = 0;
	// What the library files name for the character's current equipment, as the catalogue read them at start-up;
	// then the catalogue in memory is made to name other textures than the files.
	std::string onDisk[3];
	for (int kind = 0; kind < 3; ++kind)
		onDisk[kind] = catalogue->GetLibrary(kind).Get(catalogue->GetMapId(c, kind, m.m_skaterConfigs[c]->m_gear.m_currentId[kind]))->name;
	ASSERT_EQ(onDisk[0], "deck_harbour.tga") << "Tattoo Guy rides his favourite deck";
	for (SimpleAnimatedObjectDescriptorArray* library : {&catalogue->m_skateboardDeckDescriptorArray,
	         &catalogue->m_skateboardTruckDescriptorArray, &catalogue->m_skateboardWheelDescriptorArray})
		for (auto& item : library->m_simpleAnimatedObjectDescriptor)
			item->name = "stale_" + item->name;

	m.OnFSCommand("load3D", "char_select");
	ASSERT_EQ(m.CurrentCharacter(), c);
	for (int kind = 0; kind < 3; ++kind)
	{
		ASSERT_NE(m.m_boardTextures[c][kind], nullptr) << kind;
		const std::string worn = m.m_boardTextures[c][kind]->getName().c_str();
		EXPECT_EQ(worn.substr(worn.size() - std::min(worn.size(), onDisk[kind].size())), onDisk[kind]) << kind;
		EXPECT_EQ(worn.find("stale_"), std::string::npos) << worn;
	}
}

// The menu's board wears its equipment in place of the placeholder textures its model names; a board changed twice
// wears the second choice only, the first found by its name and put back to the placeholder before.
TEST_F(MainMenuState, ABoardChangedTwiceWearsTheSecondDeckOnly)
{
	// A board model of one deck (large, to be seen on the wheel) whose material names the deck's placeholder.
	namespace bdae = fixtures::bdae;
	bdae::Scene board;
	bdae::Image image;
	image.id = image.name = "image-deck";
	image.path = "skateboard_viz_deck.tga";
	board.images.push_back(image);
	bdae::Effect effect;
	effect.id = "effect-deck";
	effect.samplers = {0};
	effect.surfaces = {0};
	effect.diffuse.isTexture = true;
	effect.diffuse.textures = {bdae::TextureRef()};
	board.effects.push_back(effect);
	bdae::Material material;
	material.id = "material-deck";
	material.effectUrl = "#effect-deck";
	board.materials.push_back(material);
	const bdae::Box deckBox{{-30, -60, 8}, {30, 60, 14}};
	board.geometries.push_back(fixtures::level::boxGeometry("deck-mesh", deckBox, {0, 0, 11}, true));
	bdae::Node deck, root;
	deck.id = deck.name = "skateboard";
	deck.position = {0, 0, 11};
	bdae::Instance instance = bdae::Instance::of(bdae::IT_GEOMETRY, "#deck-mesh");
	instance.materials = {{"", "#material-deck", 0, 0, 0}};
	deck.instances = {instance};
	root.id = root.name = "root";
	root.children = {deck};
	board.visualScenes = {{"board", "board", {root}}};
	board.sceneInstances = {bdae::Instance::of(bdae::IT_VISUAL_SCENE, "#board")};
	app.write("GENERIC_SKATEBOARD.bdae", bdae::writeBdae(board));
	carouselScenes = std::make_unique<carousel_test::CarouselScenes>(Driver, FileSystem, app.path(""));
	GSMainMenu::s_createCarousel = WheelCarousel::Create;
	GSMainMenu& m = loadedMenu();
	ASSERT_TRUE(m.m_swfMenu->m_menuFX->InvokeASCallback("_root", "show_char", nullptr, 0));
	m.OnFSCommand("load3D", "char_select");
	m.update(nullptr);
	m.update(nullptr);
	ASSERT_EQ(m.CurrentCharacter(), 0);
	// Tattoo Guy stands in front, his board across the middle of the wheel; its deck's top, seen from the camera,
	// covers this strip of the landscape screen (his neighbours' boards begin right and left of it).
	const auto deckPixels = [&](int r, int g, int b) {
		clearTo(zaz::video::SColor(255, 0, 0, 0));
		m.draw(nullptr);
		frame();
		std::vector<uint8_t> landscape(size_t(platform::landscapeWidth * platform::landscapeHeight * 4));
		platform::turnFrameToLandscape(Frame, landscape.data());
		int count = 0;
		for (int y = 149; y <= 157; ++y)
			for (int x = 215; x <= 265; ++x)
			{
				const uint8_t* p = &landscape[size_t((y * platform::landscapeWidth + x) * 4)];
				count += near(zaz::test::Pixel{p[0], p[1], p[2]}, r, g, b, 12) ? 1 : 0;
			}
		return count;
	};
	// The demo decks' colours: Harbour, his own, blue; Sunrise orange; Comet purple.
	const int harbour[3] = {40, 110, 200}, sunrise[3] = {240, 150, 40}, comet[3] = {150, 60, 190};
	const auto shown = [&](const int (&colour)[3]) { return deckPixels(colour[0], colour[1], colour[2]); };
	EXPECT_GT(shown(harbour), 100);
	EXPECT_EQ(shown(sunrise), 0);

	SkaterConfiguration& record = *m.m_skaterConfigs[0];
	const auto choiceOf = [&](const std::string& texture) {
		for (unsigned k = 0; k < catalogue->GetSkaterInventory(0)->GetItems(0).m_num; ++k)
			if (catalogue->GetLibrary(0).Get(catalogue->GetMapId(0, 0, int(k)))->name == texture)
				return int(k);
		return -1;
	};
	record.m_gear.m_currentId[0] = choiceOf("deck_sunrise.tga");
	m.ChangeSkateboard(0);
	EXPECT_GT(shown(sunrise), 100);
	EXPECT_EQ(shown(harbour), 0);
	record.m_gear.m_currentId[0] = choiceOf("deck_comet.tga");
	m.ChangeSkateboard(0);
	EXPECT_GT(shown(comet), 100);
	EXPECT_EQ(shown(sunrise), 0);
	EXPECT_EQ(shown(harbour), 0);
}

TEST_F(MainMenuState, LeavingRemovesEveryEquipmentTextureAndLockedCharactersWearBlack)
{
	Application::GetInstance().m_genericCharacters[1].m_status = Gear::GearElement::LOCKED;
	GSMainMenu& m = loadedMenu();
	ASSERT_NE(m.m_lockedTexture, nullptr);
	EXPECT_STREQ(m.m_lockedTexture->getName().c_str(), "char_select_black.tga");
	for (zaz::video::ITexture* texture : m.m_boardTextures[7])
		EXPECT_EQ(texture, m.m_lockedTexture);
	for (zaz::video::ITexture* texture : m.m_boardTextures[6])
		EXPECT_NE(texture, m.m_lockedTexture) << "Ryan is unlocked";
	m.OnFSCommand("load3D", "char_select");
	m.OnFSCommand("rotate", "");
	m.update(nullptr);
	m.update(nullptr);
	EXPECT_EQ(m.CurrentCharacter(), 7);
	EXPECT_EQ(intMember("isLocked"), 1);

	auto loadedEquipment = [&] {
		std::vector<std::string> names;
		for (zaz::u32 i = 0; i < Driver->getTextureCount(); ++i)
		{
			const std::string name = Driver->getTextureByIndex(i)->getName().c_str();
			for (int kind = 0; kind < 3; ++kind)
				for (unsigned k = 0; k < catalogue->GetLibrary(kind).m_num; ++k)
					if (name.find(catalogue->GetLibrary(kind).Get(int(k))->name) != std::string::npos)
						names.push_back(name);
		}
		return names;
	};
	EXPECT_FALSE(loadedEquipment().empty()) << "the boards wear their textures";
	m.dtor(nullptr);
	menu.reset();
	EXPECT_EQ(loadedEquipment(), std::vector<std::string>{});
	for (zaz::u32 i = 0; i < Driver->getTextureCount(); ++i)
		EXPECT_STRNE(Driver->getTextureByIndex(i)->getName().c_str(), "char_select_black.tga");
}

TEST_F(MainMenuState, CarouselsOfNoElementOrMoreThanEightCharactersAreRefused)
{
	for (unsigned count : {0u, 9u})
	{
		static unsigned s_count;
		s_count = count;
		GSMainMenu::s_createCarousel = [](const char* description, const char* library) -> IMainMenuCarousel* {
			if (std::string(library) == "SkaterLibrary.gmap")
				return new FlatMenuCarousel(s_count);
			return FlatMenuCarousel::Create(description, library);
		};
		GSMainMenu& m = loadedMenu();
		EXPECT_EQ(m.m_carousels[0], nullptr) << count;
		m.OnFSCommand("load3D", "char_select");
		m.OnFSCommand("rotate", "ccw");
		m.update(nullptr);
		m.OnFSCommand("load3D", "decks");
		m.OnFSCommand("startGame", "free_ride");
		EXPECT_EQ(World::GetInstance().m_character, 0);
		m.dtor(nullptr);
		menu.reset();
	}
}

TEST_F(MainMenuState, RecordCountsAboveSixteenAreRefused)
{
	SkaterConfiguration damaged(0, *catalogue);
	damaged.m_gear.m_nbElements[0] = 40;
	damaged.m_gear.m_currentId[1] = 99;
	ASSERT_TRUE(damaged.Save("tatooguy.sav"));
	GSMainMenu& m = loadedMenu();
	EXPECT_LE(m.m_skaterConfigs[0]->m_gear.m_nbElements[0], Gear::MAX_ELEMENTS);
	EXPECT_LT(m.m_skaterConfigs[0]->m_gear.m_currentId[1], Gear::MAX_ELEMENTS);
	m.OnFSCommand("load3D", "char_select");
	m.OnFSCommand("load3D", "decks");
	m.OnFSCommand("rotate", "ccw");
	m.update(nullptr);
	m.update(nullptr);
	EXPECT_GT(carousel(1).GetElementCount(), 0u);
}

TEST_F(MainMenuState, TheDemoMenuDrawsItsTitleScreen)
{
	GSMainMenu& m = loadedMenu();
	clearTo(zaz::video::SColor(255, 0, 0, 0));
	m.draw(nullptr);
	frame();
	std::vector<uint8_t> landscape(size_t(platform::landscapeWidth * platform::landscapeHeight * 4));
	platform::turnFrameToLandscape(Frame, landscape.data());
	auto at = [&](int x, int y) {
		const uint8_t* p = &landscape[size_t((y * platform::landscapeWidth + x) * 4)];
		return zaz::test::Pixel{p[0], p[1], p[2]};
	};
	EXPECT_TRUE(near(at(20, 300), 24, 28, 48)) << "background " << at(20, 300);
	EXPECT_TRUE(near(at(165, 104), 230, 120, 20)) << "free ride button " << at(165, 104);
	EXPECT_TRUE(near(at(165, 254), 230, 120, 20)) << "online button " << at(165, 254);
	EXPECT_TRUE(near(at(100, 118), 24, 28, 48)) << "left of the buttons " << at(100, 118);
	// The label: some white in the middle of the free ride button.
	int white = 0;
	for (int y = 100; y < 136; ++y)
		for (int x = 180; x < 300; ++x)
			white += near(at(x, y), 255, 255, 255, 40) ? 1 : 0;
	EXPECT_GT(white, 20) << "the label \"Free ride\" is drawn";
}

// The character screen of the demo menu, its wheel on the scene files: the characters stand in their slots in their
// own colours, drawn where the movie's clip stands among its drawings (over the panel behind them, under the arrows
// in front of them), and nothing is drawn there once no carousel is current.
TEST_F(MainMenuState, TheDemoCarouselsAreWheelsAndTheCharactersAreDrawnInTheirClip)
{
	carouselScenes = std::make_unique<carousel_test::CarouselScenes>(Driver, FileSystem, app.path(""));
	GSMainMenu::s_createCarousel = WheelCarousel::Create;
	GSMainMenu& m = loadedMenu();
	for (IMainMenuCarousel* carousel : m.m_carousels)
		EXPECT_NE(dynamic_cast<WheelCarousel*>(carousel), nullptr);
	EXPECT_EQ(m.m_carousels[0]->GetElementCount(), 8u);
	ASSERT_TRUE(m.m_swfMenu->m_menuFX->InvokeASCallback("_root", "show_char", nullptr, 0));
	m.OnFSCommand("load3D", "char_select");
	m.update(nullptr);
	m.update(nullptr);
	std::vector<uint8_t> landscape(size_t(platform::landscapeWidth * platform::landscapeHeight * 4));
	const auto draw = [&] {
		clearTo(zaz::video::SColor(255, 0, 0, 0));
		m.draw(nullptr);
		frame();
		platform::turnFrameToLandscape(Frame, landscape.data());
	};
	// The pixels of a colour in a rectangle of the landscape screen, its corners included.
	const auto pixelsOf = [&](int x0, int y0, int x1, int y1, int r, int g, int b) {
		int count = 0;
		for (int y = y0; y <= y1; ++y)
			for (int x = x0; x <= x1; ++x)
			{
				const uint8_t* p = &landscape[size_t((y * platform::landscapeWidth + x) * 4)];
				count += near(zaz::test::Pixel{p[0], p[1], p[2]}, r, g, b) ? 1 : 0;
			}
		return count;
	};
	draw();
	// Over the clip's grey panel, Tattoo Guy in front: his red shirt over his dark blue trousers; on his left Jenny,
	// the last character, orange over blue; on his right Rock Girl's dark red trousers. Each figure is 10 to 14
	// pixels wide, its shirt 36 rows high, its trousers 36 rows under it.
	const auto tattooGuysShirt = [&] { return pixelsOf(235, 84, 244, 115, 200, 40, 40); };
	EXPECT_GT(tattooGuysShirt(), 250);
	EXPECT_GT(pixelsOf(237, 122, 242, 152, 50, 60, 110), 150) << "his trousers";
	EXPECT_GT(pixelsOf(167, 84, 176, 115, 240, 120, 40), 250) << "Jenny's shirt, left of him";
	EXPECT_GT(pixelsOf(170, 122, 175, 152, 40, 70, 140), 150) << "her trousers";
	EXPECT_GT(pixelsOf(304, 122, 309, 152, 120, 20, 40), 150) << "Rock Girl's trousers, right of him";
	// Emo, outside the panel on the right, shows his purple shirt and his black trousers; the right arrow stands
	// at the screen's edge, clear of him.
	EXPECT_GT(pixelsOf(371, 85, 381, 107, 120, 40, 160), 150) << "Emo's shirt";
	EXPECT_GT(pixelsOf(365, 122, 395, 152, 20, 20, 20), 150) << "Emo's trousers, clear of the arrow";
	EXPECT_EQ(pixelsOf(365, 115, 395, 145, 70, 110, 200), 0) << "no arrow over Emo";
	EXPECT_GT(pixelsOf(425, 100, 455, 130, 70, 110, 200), 300) << "the arrow at the edge";

	// No carousel current: the clip draws nothing; the panel shows where Tattoo Guy stood.
	m.OnFSCommand("load3D", "title");
	draw();
	EXPECT_EQ(tattooGuysShirt(), 0);
	EXPECT_EQ(pixelsOf(235, 84, 244, 152, 60, 64, 90), 10 * 69) << "the panel";
}

TEST_F(MainMenuState, InventoryRowsKeepTheTailOfALongerEarlierList)
{
	GSMainMenu& m = loadedMenu();
	// The last row sent is character 7's wheels: its items, then what a longer list sent before left there.
	const InventoryItemDescriptorArray& wheels = catalogue->GetSkaterInventory(7)->GetItems(2);
	const InventoryItemDescriptorArray& decks = catalogue->GetSkaterInventory(7)->GetItems(0);
	ASSERT_LT(wheels.m_num, decks.m_num) << "the fixture needs a longer list before the last one";
	m.InitPlayerSWF();
	EXPECT_EQ(intMember("array_0"), 2) << "wheels";
	for (unsigned k = 0; k < wheels.m_num; ++k)
		EXPECT_EQ(intMember(("array_" + std::to_string(k + 1)).c_str()), wheels.Get(int(k))->m_index) << k;
	for (unsigned k = wheels.m_num; k < decks.m_num; ++k)
		EXPECT_NE(member(("array_" + std::to_string(k + 1)).c_str()), "") << "kept from an earlier list: " << k;
}
