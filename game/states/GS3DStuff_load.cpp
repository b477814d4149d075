// GS3DStuff: the level load step by step, the text reload after a language change, the loading screen and
// the resources preloaded for the run.
#include "states/GS3DStuff.h"

#include "audio/SoundManager.h"
#include "controls/CControlManager.h"
#include "core/Application.h"
#include "core/Logs.h"
#include "core/Random.h"
#include "data/FileManager.h"
#include "events/EventManager.h"
#include "events/GameEvents.h"
#include "hud/HudEventRouter.h"
#include "hud/HudMenu.h"
#include "menus/IPauseMenuGame.h"
#include "menus/InGameMenu.h"
#include "menus/LoadingMenu.h"
#include "skate/SkaterConfiguration.h"
#include "skate/SkaterResource.h"
#include "states/RunHudGame.h"
#include "text/StringMgr.h"
#include "world/World.h"
#include "world/WorldManager.h"

#include "DazizidoDevice.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "menu/RudezeRA.h"

#include <cstdio>
#include <string>

// Builds a run in small steps so that the loading screen can be drawn between them.
// LoadIncremental makes the world manager, gives the world as many steps as it needs, and passes
// the rest to loadLevelStep, numbered from the world's end; the last one drops the loading screen
// and lets play begin. A language change uses the same m_step counter and loading screen with a
// fixed sequence of its own. Steps use what earlier ones made, so their order matters: a menu
// exists before its Init, and the HUD menu before its router.
const char* const GS3DStuff::PRELOAD_GROUPS[PRELOAD_GROUP_COUNT] = {
	"Player.graphml", "PlayerSpeed01.graphml", "PlayerSpeed02.graphml", "InTheAir.graphml",
	"OnAGrind.graphml", "LipTricks.graphml", "PlayerStartChallenge.graphml",
};

namespace
{
// Level load steps after the world's own, counted from the world's last step.
enum LevelStep
{
	CREATE_PAUSE_MENU = 1,
	INIT_PAUSE_MENU,
	FIRST_PAUSE_MENU_FRAME,
	CREATE_HUD,
	INIT_HUD,
	FIRST_HUD_FRAME,
	CHECK_TUTORIAL,
	FIRST_PRELOAD,
	// 8 + 7 - 1 = 14, which makes FINISH 15. Changing the number of groups moves both, and the
	// assertion below fails until STEPS_AFTER_WORLD is changed to match.
	LAST_PRELOAD = FIRST_PRELOAD + GS3DStuff::PRELOAD_GROUP_COUNT - 1,
	FINISH
};
static_assert(FINISH == GS3DStuff::STEPS_AFTER_WORLD, "the load takes 1 + W + 15 updates");

// Text reload steps.
const int TEXT_SET_LANGUAGE = 0;
const int TEXT_SAVE_LANGUAGE = 1;
// Seven steps, handed on as glyph parts 0 to 6.
const int TEXT_FIRST_GLYPHS = 2, TEXT_LAST_GLYPHS = 8;
const int TEXT_FIRST_MENU = 9, TEXT_LAST_MENU = 29;
const int TEXT_HUD = 30;
// The last working step: 0 to 31 are the 32 steps of TEXT_RELOAD_STEPS, and step 32 goes to
// finishTextReload. No assertion ties these numbers together, so a new step means changing both.
const int TEXT_CHALLENGE = 31;
//! The pause menu's text groups are numbered from 1: step 9 reloads group 1.
const int TEXT_MENU_OFFSET = 8;
//! A character record's tutorial value once that character has done the tutorial.
const int TUTORIAL_DONE = 1;

zaz::scene::ISceneManager* deviceSceneManager()
{
	zaz::DazizidoDevice* device = Application::GetInstance().m_zazDevice;
	return device ? device->getSceneManager() : nullptr;
}
} // namespace

std::string GS3DStuff::LoadingBackgroundName(int i)
{
	char name[32];
	// The zero is a fixed character, so the pattern suits one-digit numbers: 3 gives
	// "loading_bg03.tga", while 10 would give "loading_bg010.tga".
	std::snprintf(name, sizeof name, "loading_bg0%d.tga", i);
	return name;
}

void GS3DStuff::createLoadingMenu(bool withTip)
{
	// A menu still up is deleted first, as the pointer is about to be overwritten.
	deleteLoadingMenu();
	m_loadingMenu = new LoadingMenu();
	m_loadingMenu->Init();
	if (withTip)
		m_loadingMenu->SetRandomTip();
	else
		m_loadingMenu->SetNoTip();
}

void GS3DStuff::deleteLoadingMenu()
{
	// Returning on null and clearing the pointer afterwards lets every path call this without
	// knowing whether a loading screen is up.
	if (!m_loadingMenu)
		return;
	m_loadingMenu->Deinit();
	delete m_loadingMenu;
	m_loadingMenu = nullptr;
}

void GS3DStuff::chooseLoadingBackground()
{
	removeLoadingBackground();
	// Adding 1 moves the zero-based pick to the file names, which count from 1.
	const int i = Random::GetRandom(0, LOADING_BACKGROUND_COUNT) + 1;
	zaz::video::IVideoDriver* driver = Application::s_videoDriver;
	m_loadingImage = driver ? driver->getTexture(LoadingBackgroundName(i).c_str()) : nullptr;
	// A background that cannot be loaded leaves the loading movie over the cleared screen.
	if (!m_loadingImage)
		return;
	m_loadingImage->setMinFilter(zaz::video::ETFT_NEAREST);
	m_loadingImage->setMagFilter(zaz::video::ETFT_NEAREST);
}

void GS3DStuff::removeLoadingBackground()
{
	zaz::video::IVideoDriver* driver = Application::s_videoDriver;
	if (m_loadingImage && driver)
		driver->removeTexture(m_loadingImage);
	// Cleared even when there is no driver, so draw() cannot use the old texture afterwards.
	m_loadingImage = nullptr;
}

void GS3DStuff::LoadIncremental(int step)
{
	if (step == 0)
	{
		m_worldManager = WorldManager::CreateInstance(deviceSceneManager());
		return;
	}
	if (m_worldManager && !m_worldManager->m_isDoneLoading)
	{
		// The world counts its own steps from its own start, apart from `step`, which is one ahead
		// after the world manager's creation. m_currentStepSave records how many calls the world
		// took.
		m_worldManager->LoadIncremental(WORLD_LIST, m_worldManager->m_currentLoadingStep);
		++m_worldManager->m_currentLoadingStep;
		++m_currentStepSave;
		return;
	}
	// With a world of 20 steps, step 21 gives 1 (CREATE_PAUSE_MENU) and step 35 gives 15 (FINISH),
	// 36 updates in all counting step 0.
	loadLevelStep(step - m_currentStepSave);
}

void GS3DStuff::loadLevelStep(int k)
{
	switch (k)
	{
	case CREATE_PAUSE_MENU:
		m_inGameMenu = new InGameMenu(this);
		break;
	case INIT_PAUSE_MENU:
		m_inGameMenu->Init();
		break;
	case FIRST_PAUSE_MENU_FRAME:
		m_inGameMenu->Update();
		break;
	case CREATE_HUD:
		if (m_worldManager)
			m_hudGame.reset(new RunHudGame(*m_worldManager));
		// Both pointers are set before the HUD menu is constructed, so it can already reach the
		// game through them. They are null when there is no world manager.
		IHudGame::s_game = m_hudGame.get();
		IPauseMenuGame::s_game = m_hudGame.get();
		m_swfHudMenu = new HudMenu(this);
		break;
	case INIT_HUD:
		m_swfHudMenu->Init();
		// From this step on onEvent has a router to forward to; earlier events reach only the run
		// itself.
		m_hudRouter.reset(new HudEventRouter(*m_swfHudMenu));
		break;
	case FIRST_HUD_FRAME:
		m_swfHudMenu->Update();
		break;
	case CHECK_TUTORIAL:
		checkTutorial();
		break;
	default:
		if (k >= FIRST_PRELOAD && k <= LAST_PRELOAD)
		{
			if (k == FIRST_PRELOAD)
				RudezeRA::ForceTexturesToVRAM(false, nullptr);
			// Steps 8 to 14 become groups 0 to 6.
			preloadGroup(k - FIRST_PRELOAD);
		}
		else if (k >= FINISH)
			finishLevelLoad();
		break;
	}
}

// A career run offers to skip the tutorial when another character has already done it and the current one has
// not.
void GS3DStuff::checkTutorial()
{
	const int current = World::GetInstance().m_character;
	bool anotherDidIt = false;
	for (unsigned character = 0; character < SkaterResource::MAX_SKATERS; ++character)
	{
		const SkaterResource* resource = GetSkaterResource(character);
		// A new record for each character, so nothing read for one carries over to the next.
		SkaterConfiguration record;
		// A record that cannot be loaded counts as one without the tutorial done.
		if (!resource || record.Load(resource->m_saveFile) != StorageLoadResult::LOADED ||
		    record.m_tutorial != TUTORIAL_DONE)
			continue;
		if (static_cast<int>(character) == current)
			return;
		// Not a reason to stop: the current character may come later in the loop, and if it has
		// done the tutorial too, no offer is made.
		anotherDidIt = true;
	}
	EventManager* bus = Application::GetInstance().m_eventManager;
	if (anotherDidIt && World::GetInstance().m_gameType == World::GAME_TYPE_CAREER && bus)
		bus->raise(EvShowSkipTutorial());
}

void GS3DStuff::preloadGroup(int group)
{
	// Each load here is matched by an unload of the same name in releasePreloads, so both must
	// work from the one list.
	if (FileManager* files = FileManager::s_mgr)
		files->_Load(files->_GetId(PRELOAD_GROUPS[group]), nullptr, false);
}

void GS3DStuff::releasePreloads()
{
	if (FileManager* files = FileManager::s_mgr)
		for (const char* name : PRELOAD_GROUPS)
			files->_Unload(files->_GetId(name));
}

void GS3DStuff::finishLevelLoad()
{
	// This flag moves update() and draw() from the loading screen to play.
	m_isDoneLoading = true;
	Application& app = Application::GetInstance();
	app.m_bIsInGame = true;
	if (m_swfHudMenu)
		m_swfHudMenu->SetEnabled(true);
	removeLoadingBackground();
	deleteLoadingMenu();
	char line[96];
	std::snprintf(line, sizeof line, "Level loaded in %d updates (%d steps of the world)", m_levelLoadUpdates,
	              m_currentStepSave);
	Logs::info(line);
}

void GS3DStuff::StartIncrementalTxtLoading(int language)
{
	m_isLoadingNewTxtLanguageIdx = language;
	m_currentStepSave = 0;
	m_isLoadingNewTxt = true;
	// Both flags are needed: this one sends update() back to its loading branch and stops play,
	// and m_isLoadingNewTxt picks the text steps there.
	m_isDoneLoading = false;
	createLoadingMenu(false);
	chooseLoadingBackground();
	m_step = 0;
	// createLoadingMenu has just made the menu, so no null check is needed.
	m_loadingMenu->Update(0);
	if (SoundManager* sounds = Application::GetInstance().m_soundManager)
		sounds->stopAllSounds(0, true);
}

void GS3DStuff::LoadTxtIncremental(int step)
{
	Application& app = Application::GetInstance();
	GameMenu* pauseMenu = m_inGameMenu;
	if (step == TEXT_SET_LANGUAGE)
	{
		if (StringMgr* strings = StringMgr::Get())
		{
			// Set first, so that SetLanguage runs with it in force.
			strings->SetLoadAllTable(true);
			strings->SetLanguage(static_cast<TypeLanguage>(m_isLoadingNewTxtLanguageIdx));
		}
	}
	else if (step == TEXT_SAVE_LANGUAGE)
	{
		app.m_gameLanguage = m_isLoadingNewTxtLanguageIdx;
		app.SaveLanguage();
		// Cleared ahead of the glyph steps, which begin with the next update.
		for (bool& done : app.m_fontLoaderStep)
			done = false;
	}
	else if (step >= TEXT_FIRST_GLYPHS && step <= TEXT_LAST_GLYPHS)
	{
		if (pauseMenu)
			pauseMenu->PreloadGlyphsIncremental(static_cast<unsigned>(step - TEXT_FIRST_GLYPHS));
	}
	else if (step >= TEXT_FIRST_MENU && step <= TEXT_LAST_MENU)
	{
		if (pauseMenu)
		{
			// The function is called without arguments, so the group number has to be in the
			// variable first: step 9 sends 1 and step 29 sends 21.
			pauseMenu->SetFlashVariableInt("LoadTxtMenuIdx", step - TEXT_MENU_OFFSET);
			pauseMenu->CallFlashFunction("LoadTxtByMenuIdx");
		}
	}
	else if (step == TEXT_HUD)
	{
		if (HudMenu::m_hudMenu)
			HudMenu::m_hudMenu->CallFlashFunction("localizedText");
	}
	else if (step == TEXT_CHALLENGE)
	{
		// NO_CHALLENGE stands in when there is no m_hudGame, so the branch that calls
		// ChangeLanguage is reached only with one.
		const int challenge = m_hudGame ? m_hudGame->ChallengeType() : IHudGame::NO_CHALLENGE;
		const bool rewritesItsTexts = challenge == IHudGame::TYPE_TRICK_LIST ||
		                              challenge == IHudGame::TYPE_FAN_TRICK_LIST || challenge == IHudGame::TYPE_TUTORIAL;
		if (rewritesItsTexts)
			m_hudGame->ChangeLanguage();
		else if (HudMenu::m_hudMenu)
			HudMenu::m_hudMenu->CallFlashFunction("reset_hud");
	}
	else
		finishTextReload();
}

void GS3DStuff::finishTextReload()
{
	// m_isLoadingNewTxt stays set; update() reads it only while this flag is false, and ctor()
	// clears it for a new run.
	m_isDoneLoading = true;
	removeLoadingBackground();
	deleteLoadingMenu();
}
