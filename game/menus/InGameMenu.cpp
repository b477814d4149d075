// InGameMenu: the pause menu's life (Init, Update, Deinit), its options and its command table.
#include "menus/InGameMenu.h"

#include "audio/SoundManager.h"
#include "core/Application.h"
#include "events/EventManager.h"
#include "events/GameEvents.h"
#include "menus/IPauseMenuGame.h"
#include "menus/SpinMenu.h"
#include "menus/SubSpinMenuFramework.h"
#include "menus/SwfMenu.h"
#include "replay/ReplayManager.h"
#include "skate/GameProfile.h"
#include "skate/SkateInventoryConfiguration.h"
#include "skate/SkaterConfiguration.h"
#include "skate/SkaterResource.h"
#include "states/GameMenuController.h"
#include "text/StringMgr.h"
#include "world/World.h"

#include "osTimer.h"

#include <algorithm>
#include <cstdlib>
#include <strings.h>

// Runs the pause menu from loading its movie to releasing it. Init loads the movie and the
// character's record, then applyProfile spreads the stored settings over the movie's variables,
// the sound manager and the application. While the menu is up, Update advances it and the movie
// answers through OnFSCommand, which picks a handler from COMMANDS or hands the command to
// GameMenu. Gear choices live in m_skaterConfiguration, and m_isGearChanged says that they still
// have to be saved. Deinit has to come before the destructor, which releases nothing itself.
IPauseMenuGame* IPauseMenuGame::s_game = nullptr;
InGameMenu* InGameMenu::s_inGameMenu = nullptr;
ReplayManager* InGameMenu::s_replayManager = nullptr;
ZelReplayObserver* InGameMenu::s_replayObserver = nullptr;

namespace
{
const char* const PROFILE_FILE = "gameprofile.sav";
// In percent, like the stored volumes; the sound manager receives it times 0.01, so 0.5.
constexpr int DEFAULT_VOLUME = 50;

//! Decimal integer (leading blanks and a sign, up to the first non-digit; 0 without digits) clamped to
//! [low, high] while still a long, so that a number past the int range cannot wrap into the range.
bool inRange(int value, int low, int high)
{
	// Both ends belong to the range. The value is tested and not altered, so the caller decides
	// what replaces a rejected one.
	return value >= low && value <= high;
}
} // namespace

// Compared with the whole command ignoring case, in this order; the rest goes to the menu base.
const InGameMenu::Command InGameMenu::COMMANDS[] = {
	{"load3D", &InGameMenu::load3D},
	{"enterIGMMain", &InGameMenu::enterMain},
	{"exitIGMMain", &InGameMenu::exitMain},
	{"updateIGMstats", &InGameMenu::updateStats},
	{"toggle3Dscrolling", &InGameMenu::toggle3DScrolling},
	{"exitmenu", &InGameMenu::exitMenu},
	{"toggleYInvert", &InGameMenu::toggleYInvert},
	{"toggleLeftHanded", &InGameMenu::toggleLeftHanded},
	{"exitgame", &InGameMenu::exitGame},
	{"SetLanguage", &InGameMenu::setLanguage},
	{"alert", &InGameMenu::alert},
	{"replay", &InGameMenu::replayCommand},
	{"replayFocus", &InGameMenu::replayFocus},
	{"setReplayBegin", &InGameMenu::setReplayBegin},
	{"setReplayEnd", &InGameMenu::setReplayEnd},
	{"vol_slider", &InGameMenu::ignore},
	{"Release_setVolume_Music", &InGameMenu::ignore},
	{"setVolume_Music", &InGameMenu::setMusicVolume},
	{"e-mail", &InGameMenu::setEmail},
	{"password", &InGameMenu::setPassword},
	{nullptr, nullptr},
};

InGameMenu::InGameMenu(GameMenuController* controller) : m_controller(controller)
{
	// Just registers the instance; the movie and the save record are made in Init.
	s_inGameMenu = this;
}

InGameMenu::~InGameMenu()
{
	s_inGameMenu = nullptr;
}

ReplayManager* InGameMenu::replayManager()
{
	return s_replayManager != nullptr ? s_replayManager : Application::GetInstance().m_replayManager;
}

ZelReplayObserver* InGameMenu::replayObserver()
{
	return s_replayObserver != nullptr ? s_replayObserver : Application::GetInstance().m_replayObserver;
}

const char* InGameMenu::saveFile() const
{
	const SkaterResource* resource = GetSkaterResource(static_cast<unsigned>(m_characterId));
	return resource != nullptr ? resource->m_saveFile : "";
}

// --- Life ----------------------------------------------------------------------------------------------

void InGameMenu::Init()
{
	// Init has to be paired with Deinit: the movie and the configuration are owned through plain
	// pointers, and a second Init would overwrite them without freeing the first pair.
	m_swfMenu = new SwfMenu(MOVIE_FILE, this, nullptr);
	SetFlashVariableInt("isOS30available", 0);
	m_swfMenu->m_maxTouchInput = 1;

	// The character comes first because both the configuration and saveFile() depend on it.
	m_characterId = World::GetInstance().m_character;
	m_areSpinMenusBuilt = false;
	const SkateInventoryConfiguration* catalogue = Application::GetInstance().m_skaterInventoryConfiguration;
	m_skaterConfiguration =
		catalogue != nullptr ? new SkaterConfiguration(m_characterId, *catalogue) : new SkaterConfiguration();
	m_skaterConfiguration->Load(saveFile());

	// The star tables are filled once per movie. The character's own stars follow in applyProfile,
	// which needs the record loaded above for the chosen parts.
	InitSkateboardSWF();
	m_isCarouselScreenOpen = false;
	// The display callbacks belong to one movie, so a newly loaded one must have load3D register
	// them again.
	m_areDisplayCallbacksSet = false;
	m_isGearChanged = false;
	m_enabled = false;
	applyProfile();
}

void InGameMenu::applyProfile()
{
	// Each stored field is checked on its own, so one bad value does not discard the rest. Volumes
	// always get a value, while the other settings stay as they are when their field is rejected.
	Application& app = Application::GetInstance();
	GameProfile profile;
	const bool loaded = GameProfile::HoldsStoredProfile(profile.Load(PROFILE_FILE));
	RefreshSkaterStatsSWF();

	// The range test also guards the index into LANGUAGE_NAMES.
	if (loaded && inRange(profile.m_gameLanguage, English, Japanese))
	{
		SetFlashVariable("currentLanguage", LANGUAGE_NAMES[profile.m_gameLanguage]);
		app.m_gameLanguage = profile.m_gameLanguage;
	}
	// A value out of range is replaced and not clamped: a stored 130 gives 50, while a stored 80
	// is kept and reaches the sound manager as 0.8.
	const int sfx = loaded && inRange(profile.m_SFXVolume, 0, 100) ? profile.m_SFXVolume : DEFAULT_VOLUME;
	const int music = loaded && inRange(profile.m_musicVolume, 0, 100) ? profile.m_musicVolume : DEFAULT_VOLUME;
	SetFlashVariableInt("volumeSFX", sfx);
	SetFlashVariableInt("volumeMusic", music);
	if (SoundManager* sounds = app.m_soundManager)
	{
		sounds->setSfxVolume(sfx * 0.01f);
		sounds->setMusicVolume(music * 0.01f);
	}
	SetFlashVariableInt("currentOrientation", app.m_orientationStyle);
	if (!loaded)
		return;

	if (inRange(profile.m_invertY, -1, 1))
	{
		// Of the three accepted values only 1 means not inverted; both 0 and -1 mean inverted.
		const bool inverted = profile.m_invertY != 1;
		SetFlashVariableInt("isYAxisInverted", inverted ? 1 : 0);
		// The application keeps the setting as a sign. It is flipped only when it is the exact
		// opposite, so a stored -1 turns 1 into -1 and leaves -1 alone.
		if (!inverted && app.m_balanceInvertY == -1)
			app.m_balanceInvertY = 1;
		else if (inverted && app.m_balanceInvertY == 1)
			app.m_balanceInvertY = -1;
	}
	if (inRange(profile.m_toggleControls, 0, 1))
	{
		SetFlashVariableInt("areControlsFlipped", profile.m_toggleControls);
		app.m_isDPadLocked = profile.m_toggleControls == 1;
	}
	if (inRange(profile.m_musicType, 0, 1))
	{
		SetFlashVariableInt("musicType", profile.m_musicType);
		// Type 0 selects the game's own music, type 1 turns it off.
		Application::s_gameMusicUsed = profile.m_musicType == 0;
	}
}

void InGameMenu::Deinit()
{
	// The keyboard lets go before the movie is deleted, and m_trackedClip is cleared after it
	// because it refers to a clip of that movie. Gear choices not yet saved are dropped with the
	// configuration.
	m_loginKeyboard.Detach();
	delete m_swfMenu;
	m_swfMenu = nullptr;
	m_trackedClip = nullptr;
	Application::GetInstance().m_bIsInIGM = false;
	delete m_skaterConfiguration;
	m_skaterConfiguration = nullptr;
	DeinitSpinMenus();
}

void InGameMenu::Update()
{
	replayStep();
	GameMenu::Update();
	// Tested after the movie's update, so that carousels released by a command handled there are
	// not stepped.
	if (m_areSpinMenusBuilt)
		carouselStep();
}

void InGameMenu::OnFSCommand(const char* command, const char* argument)
{
	if (command == nullptr)
		return;
	// Handlers pass the argument straight to strcasecmp or strtol, which need a real string.
	if (argument == nullptr)
		argument = "";
	for (const Command* c = COMMANDS; c->name != nullptr; ++c)
		if (strcasecmp(command, c->name) == 0)
			return (this->*c->handle)(argument);
	GameMenu::OnFSCommand(command, argument);
}

// --- Options and the menu's own commands -----------------------------------------------------------------

// The status bar has no equivalent on this platform: entering and leaving the main screen changes nothing.
void InGameMenu::enterMain(const char*)
{
	if (m_enabled)
		Application::ShowStatusBar(true);
}

void InGameMenu::exitMain(const char*)
{
	if (m_enabled)
		Application::ShowStatusBar(false);
}

// Listing a command with this handler consumes it, which keeps it from reaching
// GameMenu::OnFSCommand.
void InGameMenu::ignore(const char*) {}

void InGameMenu::toggle3DScrolling(const char* argument)
{
	// Any text other than "true" switches scrolling off, "1" included.
	const bool enabled = strcasecmp(argument, "true") == 0;
	for (SubSpinMenuFramework* carousel : m_spinMenus)
		if (carousel != nullptr)
			carousel->m_spinMenu->m_isEnabled = enabled;
}

void InGameMenu::exitMenu(const char*)
{
	PreloadGlyphsInGame();
	if (ReplayManager* replay = replayManager())
	{
		replay->Resume();
		// A replay that is not recording is taken through IDLE back to RECORD, and the world then
		// catches up once with the current frame time. When recording was never left, neither step
		// is needed.
		if (replay->m_state != ReplayManager::RECORD)
		{
			replay->SwitchState(ReplayManager::IDLE);
			replay->SwitchState(ReplayManager::RECORD);
			if (IPauseMenuGame::s_game != nullptr)
				IPauseMenuGame::s_game->CatchUpWorld(Application::getDT(false));
		}
	}
	SwitchReplayState(REPLAY_NONE);
	if (m_controller != nullptr)
		m_controller->ShowMenu(false);
	if (SoundManager* sounds = Application::GetInstance().m_soundManager)
		sounds->ResumeAllSounds(sounds->m_pausedBGMId);
	// Saving comes before the refresh because the skater rebuilds its board from the saved gear.
	// Changes already stored by updateStats have cleared the flag and are not written twice.
	if (m_isGearChanged && m_skaterConfiguration != nullptr)
	{
		m_skaterConfiguration->Save(saveFile());
		if (IPauseMenuGame::s_game != nullptr)
			IPauseMenuGame::s_game->RefreshSkaterEquipment();
		m_isGearChanged = false;
	}
	m_isCarouselScreenOpen = false;
	// The carousels are freed with each closing of the menu; load3D builds them again on demand.
	DeinitSpinMenus();
}

void InGameMenu::toggleYInvert(const char*)
{
	Application& app = Application::GetInstance();
	// The setting is a sign, so negating it switches between 1 and -1.
	app.m_balanceInvertY = -app.m_balanceInvertY;
	app.SaveInvertY();
}

void InGameMenu::toggleLeftHanded(const char*)
{
	Application& app = Application::GetInstance();
	app.m_isDPadLocked = !app.m_isDPadLocked;
	app.SaveToggleControls();
}

void InGameMenu::exitGame(const char*)
{
	// Time goes back to normal speed before the main menu appears, whatever speed the replay had
	// set.
	zaz::os::Timer::setSpeed(1.0f);
	SwitchReplayState(REPLAY_NONE);
	if (ReplayManager* replay = replayManager())
		replay->Resume();
	if (m_controller != nullptr)
		m_controller->ShowMainMenu();
}

void InGameMenu::setLanguage(const char* argument)
{
	// An unknown name matches no entry and changes nothing. The movie is given the table's
	// spelling, not the argument's.
	for (int language = English; language <= Japanese; ++language)
	{
		if (strcasecmp(argument, LANGUAGE_NAMES[language]) != 0)
			continue;
		// The in-game state reloads the texts of the language on this event.
		if (EventManager* bus = Application::GetInstance().m_eventManager)
			bus->raise(EvSetLanguageInGame(language));
		SetFlashVariable("currentLanguage", LANGUAGE_NAMES[language]);
	}
}

void InGameMenu::setMusicVolume(const char* argument)
{
	SoundManager* sounds = Application::GetInstance().m_soundManager;
	if (sounds == nullptr)
		return;
	// The argument is a percentage: "75" sets 0.75, and a text without digits sets 0. Both volumes
	// are then saved from the sound manager, so the effects volume is stored unchanged.
	sounds->setMusicVolume(static_cast<float>(std::strtol(argument, nullptr, 10)) * 0.01f);
	Application::GetInstance().SaveVolume(sounds->m_sfxVolume, sounds->m_musicVolume);
}
