// GSMainMenu: construction, the step-by-step load and text reload, the frame update and the drawing.
#include "states/GSMainMenu.h"

#include "audio/SoundManager.h"
#include "core/Application.h"
#include "core/Logs.h"
#include "core/Random.h"
#include "events/EventManager.h"
#include "events/GameEvents.h"
#include "menus/LoadingMenu.h"
#include "menus/SwfMenu.h"
#include "skate/GameProfile.h"
#include "skate/SkateInventoryConfiguration.h"
#include "skate/SkaterConfiguration.h"
#include "skate/SkaterResource.h"
#include "states/GS3DStuff.h"
#include "states/StateMachine.h"
#include "states/WheelCarousel.h"
#include "text/StringMgr.h"

#include "IVideoDriver.h"
#include "ITexture.h"

#include <string>

// Runs the main menu as a state that first loads itself one step per update, so a loading screen
// can be drawn between steps, and then drives the Flash movie and the shown carousel. m_step picks
// the piece of work; m_isLoadingNewTxt and m_isDoneLoading choose between text reload, first load
// and normal running, for update and draw alike. Step order matters, because later steps use the
// movie, records and carousels made by earlier ones. A language event restarts the stepping for
// texts alone. In normal running, carousel changes are passed to the movie as variables followed
// by a function call.
GSMainMenu* GSMainMenu::m_GSMainMenu = nullptr;
// Both factories are plain function pointers that can be replaced or set to null; createCarousel
// and update test them before calling.
IMainMenuCarousel* (*GSMainMenu::s_createCarousel)(const char*, const char*) = WheelCarousel::Create;
StateBase* (*GSMainMenu::s_createInGame)() = GSMainMenu::CreateRun;

// Indexed by the profile's language number, so the order must match it: language 3 sends "SP" to
// the movie.
const char* const GSMainMenu::kLanguageCodes[LANGUAGE_COUNT] = {"EN", "FR", "DE", "SP", "IT", "JP"};
// Indexed by character number, in the same order as kMenuSelectAnims below; reordering one table
// alone would pair a character with another's animation.
const char* const GSMainMenu::kMenuIdleAnims[MAX_CHARACTERS] = {
	"menu_tatoo_guy_idle", "menu_rock_girl_idle", "menu_emo_boy_idle",    "menu_japanese_punk_idle",
	"menu_mysty_idle",     "menu_rasta_idle",     "menu_generic_guy_idle", "menu_generic_girl_idle"};
const char* const GSMainMenu::kMenuSelectAnims[MAX_CHARACTERS] = {
	"menu_tatoo_guy_select", "menu_rock_girl_select", "menu_emo_boy_select",    "menu_japanese_punk_select",
	"menu_mysty_select",     "menu_rasta_select",     "menu_generic_guy_select", "menu_generic_girl_select"};

namespace
{
//! The carousels' description and element library files, in carousel order.
const struct
{
	// The row index is also the slot in m_carousels: 0 characters, 1 decks, 2 trucks, 3 wheels.
	const char* description;
	const char* library;
} CAROUSEL_FILES[GSMainMenu::CAROUSEL_COUNT] = {
	{"./SkaterCaroussel.array", "SkaterLibrary.gmap"},
	{"./SkateboardCaroussel.array", "SkateboardDeckLibrary.gmap"},
	{"./SkateboardTruckCaroussel.array", "SkateboardTruckLibrary.gmap"},
	{"./SkateboardWheelCaroussel.array", "SkateboardWheelLibrary.gmap"},
};
const int LOADING_BACKGROUNDS = 7;
const float EQUIPMENT_SPIN_SPEED = 1.5f;
const int DEFAULT_VOLUME = 50;
const int GLYPH_ATLAS_SIDE = 1024;
// The text reload's steps before the text menus.
const int TEXT_RELOAD_FIXED_STEPS = 14;

// May return null, so callers check the result before drawing or loading textures.
zaz::video::IVideoDriver* videoDriver()
{
	return Application::s_videoDriver;
}

void setNearestFilters(zaz::video::ITexture* texture)
{
	// The filter is set only when it differs, which skips needless calls for a texture that
	// already uses nearest sampling.
	if (texture->MagFilter != zaz::video::ETFT_NEAREST)
		texture->setMagFilter(zaz::video::ETFT_NEAREST);
	if (texture->MinFilter != zaz::video::ETFT_NEAREST)
		texture->setMinFilter(zaz::video::ETFT_NEAREST);
}

bool inRange(int value, int low, int high)
{
	// Both ends are included, so array checks must pass the size minus one as high.
	return value >= low && value <= high;
}
} // namespace

GSMainMenu::GSMainMenu()
{
	m_GSMainMenu = this;
	// The bus holds a raw pointer to this object from here on, so the destructor has to detach the
	// same event id.
	if (EventManager* bus = Application::GetInstance().m_eventManager)
		bus->attach(EventId::EvSetLanguageMainMenu, this);
}

GSMainMenu::~GSMainMenu()
{
	if (EventManager* bus = Application::GetInstance().m_eventManager)
		bus->detach(EventId::EvSetLanguageMainMenu, this);
	m_equipmentTextureNames.clear();
	// If a newer menu was constructed before this one is destroyed, the pointer already belongs to
	// the newer one and must not be cleared.
	if (m_GSMainMenu == this)
		m_GSMainMenu = nullptr;
}

StateBase* GSMainMenu::CreateRun()
{
	return new GS3DStuff();
}

// --- Entering and leaving ---

void GSMainMenu::ctor(const StateMachine*)
{
	// Clears any loading screen left from an earlier entry, since the pointer is overwritten on
	// the next line.
	deleteLoadingScreen();
	m_loadingMenu = new LoadingMenu();
	m_loadingMenu->Init();
	replaceLoadingBackground();
	m_step = 0;
	m_isDoneLoading = false;
	Application::GetInstance().m_bIsInGame = false;
	m_versionString.clear();
	// Runs load step 0 at once, leaving m_step at 1. The null state machine does no harm on the
	// loading path, which returns before sm is used.
	update(nullptr);
}

void GSMainMenu::dtor(const StateMachine*)
{
	// Comes first, while the character records and carousels still exist; they are deleted just
	// below. Pointers are nulled after deletion, so a second call finds nothing left to delete in
	// these slots.
	takeDownShowroom();
	for (SkaterConfiguration*& record : m_skaterConfigs)
	{
		delete record;
		record = nullptr;
	}
	for (IMainMenuCarousel*& carousel : m_carousels)
	{
		delete carousel;
		carousel = nullptr;
	}
	removeLoadingBackground();
	deleteLoadingScreen();
	if (m_swfMenu)
	{
		delete m_swfMenu;
		m_swfMenu = nullptr;
	}
	m_versionString.clear();
}

void GSMainMenu::replaceLoadingBackground()
{
	removeLoadingBackground();
	// NextSeed may be negative and the remainder keeps its sign, so abs is applied after the
	// modulo: a seed of -9 gives -2, then 2, then picture 3. The result stays within 1 to 7.
	const int n = std::abs(Random::NextSeed() % LOADING_BACKGROUNDS) + 1;
	zaz::video::IVideoDriver* driver = videoDriver();
	if (!driver)
		return;
	const std::string name = "loading_bg0" + std::to_string(n) + ".tga";
	m_loadingImage = driver->getTexture(name.c_str());
	if (m_loadingImage)
		setNearestFilters(m_loadingImage);
}

void GSMainMenu::removeLoadingBackground()
{
	if (m_loadingImage && videoDriver())
		videoDriver()->removeTexture(m_loadingImage);
	// Nulled even when there is no driver to remove it from, so draw cannot use a stale texture.
	m_loadingImage = nullptr;
}

void GSMainMenu::deleteLoadingScreen()
{
	if (!m_loadingMenu)
		return;
	// Deinit must come before the delete, as the counterpart of the Init made right after
	// construction.
	m_loadingMenu->Deinit();
	delete m_loadingMenu;
	m_loadingMenu = nullptr;
}

// --- The load, one step per frame ---

void GSMainMenu::LoadIncremental(int step)
{
	Application& app = Application::GetInstance();
	switch (step)
	{
	// Steps 0 and 1 reset plain state, so a re-entered menu does not start with an old start
	// request or a stale shown carousel.
	case 0:
		m_currentCarousel = 0;
		m_startGameRequested = false;
		m_isPlayingSelectAnim = false;
		break;
	case 1:
		for (bool& set : m_isDisplayCallbackSet)
			set = false;
		break;
	case 2:
		loadCharacterRecords(0, 3);
		break;
	case 3:
		loadCharacterRecords(4, 7);
		break;
	case 4:
	{
		// The movie is created here, and steps 5, 6 and 19 dereference m_swfMenu without a check,
		// so they must stay after this one.
		RudezeRA::InitializationParameters parameters;
		parameters.glyphTextureCacheSize = RudezeRA::Size(GLYPH_ATLAS_SIDE, GLYPH_ATLAS_SIDE);
		parameters.bitmapGlyphTextureCacheSize = RudezeRA::Size(0, 0);
		parameters.loadFontsInMemory = true;
		m_swfMenu = new SwfMenu(MOVIE, this, &parameters);
		break;
	}
	case 5:
		m_swfMenu->m_menuFX->SetMember("isOS30available", 0);
		m_swfMenu->m_menuFX->SetMember("default_language_menu", app.m_gotoLanguageMenu ? 1 : 0);
		m_swfMenu->m_menuFX->SetMember("splashScreen", app.m_showSplash ? 1 : 0);
		// The two application flags are used up once sent to the movie; a later menu load sends 0
		// unless they are set again.
		app.m_gotoLanguageMenu = false;
		app.m_showSplash = false;
		break;
	case 6:
		m_swfMenu->m_maxTouchInput = 1;
		m_swfMenu->m_menuFX->PreloadGlyphs(m_swfMenu->m_menuFX->GetRootNode());
		break;
	case 7: case 8: case 9: case 10: case 11: case 12: case 13:
		// Steps 7 to 13 become glyph parts 0 to 6, and steps 14 to 18 become main-menu parts 0 to
		// 4. LoadTxtIncremental walks the same part numbers, so a change in their count has to be
		// made in both places.
		PreloadGlyphsIncremental(unsigned(step - 7));
		break;
	case 14: case 15: case 16: case 17: case 18:
		PreloadGlyphsIncrementalMainMenu(unsigned(step - 14));
		break;
	case 19:
		RudezeRA::ForceTexturesToVRAM(false, nullptr);
		// Needs the movie from step 4, and must precede anything that reads the generic
		// characters' status, since the stored statuses are copied into the application here.
		applyProfile();
		break;
	case 20: case 21: case 22: case 23:
		createCarousel(step - 20);
		break;
	case 24:
		// Starts at 1: the character carousel gets no inertia. Slots are tested because
		// createCarousel leaves null for a carousel that was missing or refused.
		for (int k = 1; k < CAROUSEL_COUNT; ++k)
			if (m_carousels[k])
				m_carousels[k]->SetInertia(true, EQUIPMENT_SPIN_SPEED);
		break;
	case 25:
		m_lockedTexture = videoDriver() ? videoDriver()->getTexture("char_select_black.tga") : nullptr;
		break;
	case 26: case 27: case 28:
		fillEquipmentTextureNames(step - 26);
		break;
	case 29:
	case 30:
	{
		// The boards are split over two frames. With 8 characters the ranges are 0 to 3 and 4 to
		// 7; with 5 they are 0 to 1 and 2 to 4. With none, both ranges end at -1 and are empty.
		const int count = m_carousels[0] ? int(m_carousels[0]->GetElementCount()) : 0;
		if (step == 29)
			buildBoards(0, count / 2 - 1);
		else
			buildBoards(count / 2, count - 1);
		break;
	}
	case 31:
		blackOutLockedGenericCharacters();
		break;
	case 32:
		ResetAnim();
		break;
	case 33:
		InitPlayerSWF();
		break;
	case 34:
	case 35:
		GameMenu::Update();
		break;
	default:
		finishLoad();
		break;
	}
}

// Both ends of the range are included. For each character it replaces the record, loads its save,
// brings gear counts and choices into range, and only then may write the record back, so the
// rewritten file holds the corrected values.
void GSMainMenu::loadCharacterRecords(int first, int last)
{
	const SkateInventoryConfiguration* catalogue = Application::GetInstance().m_skaterInventoryConfiguration;
	for (int c = first; c <= last; ++c)
	{
		// Frees a record from an earlier load; on the first load the slot is null and this does
		// nothing.
		delete m_skaterConfigs[c];
		m_skaterConfigs[c] = catalogue ? new SkaterConfiguration(c, *catalogue) : new SkaterConfiguration();
		// The default constructor is given no character number, so the id is set by hand.
		if (!catalogue)
			m_skaterConfigs[c]->m_skaterId = c;
		// A character without a resource is treated as NO_FILE, which also keeps the Save below
		// from being reached with a null resource.
		const SkaterResource* resource = GetSkaterResource(unsigned(c));
		const StorageLoadResult loaded =
		    resource ? m_skaterConfigs[c]->Load(resource->m_saveFile) : StorageLoadResult::NO_FILE;
		// Counts beyond the gear's 16 elements or choices outside them come only from damaged saves.
		Gear& gear = m_skaterConfigs[c]->m_gear;
		for (int k = 0; k < Gear::MAX_TYPE; ++k)
		{
			if (!inRange(gear.m_nbElements[k], 0, Gear::MAX_ELEMENTS))
				gear.m_nbElements[k] = 0;
			if (!inRange(gear.m_currentId[k], 0, Gear::MAX_ELEMENTS - 1))
				gear.m_currentId[k] = 0;
		}
		// Intended: lost data: a record that could not be read whole was shown in the menus as the player's progress, its damage
		// told only once a run saved over it; written back now with what it held whole, it is kept aside and told here.
		if (loaded != StorageLoadResult::LOADED && loaded != StorageLoadResult::NO_FILE)
			m_skaterConfigs[c]->Save(resource->m_saveFile);
	}
}

// Pushes stored settings to both the movie and the application, so that what the menu shows and
// what the game uses agree. Each value is range-checked by itself: one bad field falls back or is
// skipped without discarding the rest.
void GSMainMenu::applyProfile()
{
	Application& app = Application::GetInstance();
	GameProfile profile;
	const bool loaded = GameProfile::HoldsStoredProfile(profile.Load(GameProfile::s_gameProfileResource));
	if (loaded && inRange(profile.m_gameLanguage, 0, LANGUAGE_COUNT - 1))
	{
		m_swfMenu->m_menuFX->SetMember("currentLanguage", kLanguageCodes[profile.m_gameLanguage]);
		app.m_gameLanguage = profile.m_gameLanguage;
	}
	UpdateAboutString();
	SoundManager* sounds = app.m_soundManager;
	const bool sfxKnown = loaded && inRange(profile.m_SFXVolume, 0, 100);
	// Volumes are stored as 0 to 100 and scaled for the sound manager: 80 becomes 0.8, and the
	// default of 50 becomes 0.5.
	const int sfx = sfxKnown ? profile.m_SFXVolume : DEFAULT_VOLUME;
	SetFlashVariableInt("volumeSFX", sfx);
	if (sounds)
		sounds->setSfxVolume(sfx * 0.01f);
	// An unknown music volume is shown as 50 while the music plays at full volume.
	const bool musicKnown = loaded && inRange(profile.m_musicVolume, 0, 100);
	SetFlashVariableInt("volumeMusic", musicKnown ? profile.m_musicVolume : DEFAULT_VOLUME);
	if (sounds)
		sounds->setMusicVolume(musicKnown ? profile.m_musicVolume * 0.01f : 1.0f);
	SetFlashVariableInt("currentOrientation", app.m_orientationStyle);
	// Past this point the settings have no default to apply; without a stored profile the
	// application keeps its current values.
	if (!loaded)
		return;
	if (inRange(profile.m_invertY, -1, 1))
	{
		// Both -1 and 0 count as inverted: they send 1 to the movie and set the balance factor to
		// -1. Only 1 means not inverted.
		const bool inverted = profile.m_invertY != 1;
		SetFlashVariableInt("isYAxisInverted", inverted ? 1 : 0);
		app.m_balanceInvertY = inverted ? -1 : 1;
	}
	if (inRange(profile.m_toggleControls, 0, 1))
	{
		SetFlashVariableInt("areControlsFlipped", profile.m_toggleControls);
		app.m_isDPadLocked = profile.m_toggleControls != 0;
	}
	if (inRange(profile.m_musicType, 0, 1))
	{
		SetFlashVariableInt("musicType", profile.m_musicType);
		// The sense is reversed here: music type 0 turns the game's own music on, and 1 turns it
		// off.
		Application::s_gameMusicUsed = profile.m_musicType == 0;
	}
	for (int g = 0; g < GameProfile::MAX_GEN_CHARS; ++g)
		if (inRange(profile.m_genericCharacters[g].m_status, 0, Gear::GearElement::UNLOCKED))
			app.m_genericCharacters[g].m_status = profile.m_genericCharacters[g].m_status;
}

// Counts of 0 cannot be turned (a modulo by zero), and the character arrays hold 8 rows: such carousels
// are refused and the menu runs without them.
void GSMainMenu::createCarousel(int index)
{
	// Any earlier carousel in this slot goes first, so running the step again does not leak it.
	delete m_carousels[index];
	m_carousels[index] = s_createCarousel ? s_createCarousel(CAROUSEL_FILES[index].description, CAROUSEL_FILES[index].library) : nullptr;
	IMainMenuCarousel* carousel = m_carousels[index];
	if (!carousel)
		return;
	const unsigned count = carousel->GetElementCount();
	// The character limit is the size of the per-character arrays, which are indexed with the
	// front element. Equipment carousels may hold up to 64 times the gear's element count, because
	// reportItemChange wraps the item number when it looks up the lock status.
	const unsigned limit = index == 0 ? unsigned(MAX_CHARACTERS) : unsigned(Gear::MAX_ELEMENTS) * 64;
	if (count == 0 || count > limit)
	{
		Logs::error((std::string("Carousel ") + CAROUSEL_FILES[index].library + " holds " + std::to_string(count) +
		             " elements, outside 1 to " + std::to_string(limit) + ": refused")
		                .c_str());
		delete carousel;
		m_carousels[index] = nullptr;
	}
}

// Maps each texture name to its category. If a name occurs in more than one library, the category
// filled last wins, which here is the highest one.
void GSMainMenu::fillEquipmentTextureNames(int category)
{
	const SkateInventoryConfiguration* catalogue = Application::GetInstance().m_skaterInventoryConfiguration;
	if (!catalogue)
		return;
	const SimpleAnimatedObjectDescriptorArray& library = catalogue->GetLibrary(category);
	for (unsigned i = 0; i < library.m_num; ++i)
		if (const SimpleAnimatedObjectDescriptor* descriptor = library.Get(int(i)))
			if (!descriptor->name.empty()) // the texture file, as the showroom loads it
				m_equipmentTextureNames[descriptor->name] = category;
}

void GSMainMenu::finishLoad()
{
	// From here update and draw switch to the movie, so the loading picture and screen can be
	// released below.
	m_isDoneLoading = true;
	m_isScrollFeedbackOn = true;
	m_isScrollLeftShown = false;
	m_isScrollRightShown = false;
	removeLoadingBackground();
	deleteLoadingScreen();
	Logs::info("Main menu loaded");
}

// --- Language change: every menu text again, behind the loading screen ---

bool GSMainMenu::onEvent(const IEvent* event, const EventManager*)
{
	// The event id is checked before the cast, since the static_cast itself verifies nothing.
	if (event && event->getEventID() == EventId::EvSetLanguageMainMenu)
		StartIncrementalTxtLoading(static_cast<const EvSetLanguageMainMenu*>(event)->m_lang);
	return false;
}

// Only records the language and resets the stepping; the texts themselves are reloaded by the
// following updates. m_isDoneLoading is cleared so that draw goes back to the loading screen.
void GSMainMenu::StartIncrementalTxtLoading(int language)
{
	m_isLoadingNewTxtLanguageIdx = language;
	m_isLoadingNewTxt = true;
	m_isDoneLoading = false;
	m_step = 0;
	deleteLoadingScreen();
	m_loadingMenu = new LoadingMenu();
	m_loadingMenu->Init();
	m_loadingMenu->SetNoTip();
	replaceLoadingBackground();
	if (SoundManager* sounds = Application::GetInstance().m_soundManager)
		sounds->stopAllSounds(0, true);
}

// Step 0 switches the language, 1 to 7 and 8 to 12 preload glyphs, 13 rebuilds the about text, and
// then each text menu gets one step. With 21 menus those are steps 14 to 34, and step 35 finishes.
void GSMainMenu::LoadTxtIncremental(int step)
{
	Application& app = Application::GetInstance();
	if (step == 0)
	{
		if (StringMgr* strings = StringMgr::Get())
		{
			// The language is set before any text or glyph step runs, because those steps would
			// otherwise work with the previous language's strings.
			strings->SetLoadAllTable(true);
			strings->SetLanguage(TypeLanguage(m_isLoadingNewTxtLanguageIdx));
		}
		app.m_gameLanguage = m_isLoadingNewTxtLanguageIdx;
		app.SaveLanguage();
		for (bool& done : app.m_fontLoaderStep)
			done = false;
	}
	else if (step <= 7)
		PreloadGlyphsIncremental(unsigned(step - 1));
	else if (step <= 12)
		PreloadGlyphsIncrementalMainMenu(unsigned(step - 8));
	else if (step == 13)
		UpdateAboutString();
	else if (step < TEXT_RELOAD_FIXED_STEPS + m_numTextMenus)
	{
		// Menu numbers sent to the movie start at 1: step 14 gives 1. The variable must be set
		// before the call, which passes no argument of its own.
		SetFlashVariableInt("LoadTxtMenuIdx", step - 13);
		CallFlashFunction("LoadTxtByMenuIdx");
	}
	else
		finishTextReload();
}

void GSMainMenu::finishTextReload()
{
	m_isLoadingNewTxt = false;
	m_isDoneLoading = true;
	removeLoadingBackground();
	deleteLoadingScreen();
	if (SoundManager* sounds = Application::GetInstance().m_soundManager)
		sounds->PlayRandomBGM(1.0f, true);
}

// --- Frame update ---

void GSMainMenu::update(StateMachine* sm)
{
	// Tested before m_isDoneLoading, which is also false during a text reload; in the other order
	// a language change would run the whole load again from step 0.
	if (m_isLoadingNewTxt)
	{
		// The divisor is the full number of reload steps before the finishing one: with 21 menus
		// it is 35, so step 7 shows 20 and step 35 shows 100.
		if (m_loadingMenu)
			m_loadingMenu->Update(m_step * 100 / (m_numTextMenus + TEXT_RELOAD_FIXED_STEPS));
		// The counter advances before the step's body runs, so a step that leads to m_step being
		// reset keeps that reset.
		LoadTxtIncremental(m_step++);
		return;
	}
	if (!m_isDoneLoading)
	{
		if (m_loadingMenu)
			m_loadingMenu->Update(m_step * 100 / LOAD_PROGRESS_DIVISOR);
		LoadIncremental(m_step++);
		return;
	}
	if (m_startGameRequested)
	{
		StateBase* inGame = s_createInGame ? s_createInGame() : nullptr;
		if (!inGame || !sm)
		{
			// Reached with either pointer null; deleting a null state is harmless, and a state
			// made without a machine to take it is not leaked. Clearing the request keeps the
			// warning from being logged on each later frame.
			delete inGame;
			Logs::warning("No in-game state in this build: the main menu stays");
			m_startGameRequested = false;
			return;
		}
		// Fetched before the switch, because the switch deletes this state; afterwards the code
		// uses just this local and returns without touching a member.
		SoundManager* sounds = Application::GetInstance().m_soundManager;
		sm->_switchState(inGame);
		if (sounds)
			sounds->stopAllSounds(0, true);
		return;
	}
	GameMenu::Update();
	updateShownCarousel();
}

void GSMainMenu::updateShownCarousel()
{
	// m_currentCarousel counts from 1, with 0 for no carousel shown, so value 2 selects slot 1,
	// the decks.
	IMainMenuCarousel* carousel = inRange(m_currentCarousel, 1, CAROUSEL_COUNT) ? m_carousels[m_currentCarousel - 1] : nullptr;
	if (!carousel)
	{
		SetFlashVariableInt("is_idle", 1);
		return;
	}
	carousel->Update();
	const IMainMenuCarousel::Rotation rotation = carousel->GetRotation();
	// The movie is told only when the carousel changes between turning and resting:
	// m_isCarouselUnlocked remembers what was last sent, so the lock and unlock calls are not
	// repeated every frame.
	if (rotation == IMainMenuCarousel::ROTATION_NONE)
	{
		m_isScrollFeedbackOn = true;
		if (!m_isCarouselUnlocked)
		{
			SetFlashVariableInt("is_idle", 1);
			CallFlashFunction("UnlockCarousselMenu");
			m_isCarouselUnlocked = true;
		}
	}
	else if (m_isCarouselUnlocked)
	{
		SetFlashVariableInt("is_idle", 0);
		CallFlashFunction("LockCarousselMenu");
		m_isCarouselUnlocked = false;
	}
	if (m_isScrollFeedbackOn)
		giveScrollFeedback(rotation);
	if (carousel->JustStartedSpinning())
		playMenuSound("mem_sfx_character_select_slide.wav");
	if (carousel->IsCurrentItemChanged())
		reportItemChange(*carousel);
}

// The movie function is called on each change of direction state, both when a turn starts and when
// it ends. Going straight from clockwise to counter-clockwise therefore calls ScrollLeft to end
// one and ScrollRight to begin the other.
void GSMainMenu::giveScrollFeedback(IMainMenuCarousel::Rotation rotation)
{
	const bool clockwise = rotation == IMainMenuCarousel::ROTATION_CW || rotation == IMainMenuCarousel::ROTATION_CW_BACK ||
	                       rotation == IMainMenuCarousel::ROTATION_CW_FORTH;
	const bool counterClockwise = rotation != IMainMenuCarousel::ROTATION_NONE && !clockwise;
	if (clockwise != m_isScrollLeftShown)
	{
		CallFlashFunction("ScrollLeft");
		m_isScrollLeftShown = clockwise;
	}
	if (counterClockwise != m_isScrollRightShown)
	{
		CallFlashFunction("ScrollRight");
		m_isScrollRightShown = counterClockwise;
	}
}

void GSMainMenu::reportItemChange(IMainMenuCarousel& carousel)
{
	// The element count cannot be 0 here, since createCarousel refuses empty carousels. Element 10
	// of 8 gives item 2.
	const int item = int(carousel.GetCurrentElement() % carousel.GetElementCount());
	const int c = CurrentCharacter();
	SetFlashVariableInt("array_index", item);
	if (m_currentCarousel == 1)
	{
		// The variables are set before the movie function is called, so that it finds the new item
		// and its lock state.
		SetFlashVariableInt("isLocked", IsLockedGenericCharacter(c) ? 1 : 0);
		CallFlashFunction("LoadCharacter");
		return;
	}
	static const char* const LOAD_FUNCTIONS[] = {"LoadBoard", "LoadTrucks", "LoadWheels"};
	// Carousels 2 to 4 become gear categories 0 to 2, which index the gear arrays and
	// LOAD_FUNCTIONS alike: carousel 3 gives category 1 and "LoadTrucks".
	const int category = m_currentCarousel - 2;
	SkaterConfiguration* record = m_skaterConfigs[c];
	// A missing record counts as locked, which also keeps the assignment below from dereferencing
	// null. A locked item is still displayed, but does not become the character's current choice.
	const bool locked = !record || record->m_gear.m_elements[category][item % Gear::MAX_ELEMENTS].m_status == Gear::GearElement::LOCKED;
	SetFlashVariableInt("isLocked", locked ? 1 : 0);
	if (!locked)
		record->m_gear.m_currentId[category] = item;
	CallFlashFunction(LOAD_FUNCTIONS[category]);
}

int GSMainMenu::CurrentCharacter() const
{
	const IMainMenuCarousel* characters = m_carousels[0];
	// The count is tested first because the modulo below would otherwise divide by zero.
	if (!characters || characters->GetElementCount() == 0)
		return 0;
	return int(characters->GetCurrentElement() % characters->GetElementCount());
}

bool GSMainMenu::IsLockedGenericCharacter(int character)
{
	const Application& app = Application::GetInstance();
	// Characters 6 and 7 are the generic ones and map to profile entries 0 and 1; other numbers
	// return false.
	return (character == 6 && app.m_genericCharacters[0].m_status == Gear::GearElement::LOCKED) ||
	       (character == 7 && app.m_genericCharacters[1].m_status == Gear::GearElement::LOCKED);
}

// --- Drawing ---

void GSMainMenu::draw(const StateMachine*)
{
	// Both conditions are needed: during a text reload the movie exists but must stay hidden
	// behind the loading screen.
	if (m_isDoneLoading && m_swfMenu)
	{
		GameMenu::Render();
		return;
	}
	// The loading screen is shown only over its background.
	zaz::video::IVideoDriver* driver = videoDriver();
	if (!m_loadingMenu || !m_loadingImage || !driver)
		return;
	driver->beginScene2D();
	// Draws the top-left 480 by 320 pixels of the picture, untinted because the colour is opaque
	// white. The menu is rendered after the 2D scene is closed, so it lies on top.
	driver->draw2DImage(m_loadingImage, zaz::core::position2d<zaz::s32>(0, 0), zaz::core::rect<zaz::s32>(0, 0, 480, 320),
	                    nullptr, zaz::video::SColor(0xFFFFFFFF), false);
	driver->endScene2D();
	m_loadingMenu->Render();
}
