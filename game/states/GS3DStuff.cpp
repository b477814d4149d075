// GS3DStuff: entering and leaving a run, its update (loading, play, pause menu) and its draw passes.
#include "states/GS3DStuff.h"

#include "controls/CControlManager.h"
#include "core/Application.h"
#include "core/Logs.h"
#include "core/Random.h"
#include "data/PyDataConstants.h"
#include "events/EventManager.h"
#include "hud/HudEventRouter.h"
#include "hud/HudMenu.h"
#include "menus/IPauseMenuGame.h"
#include "menus/InGameMenu.h"
#include "menus/LoadingMenu.h"
#include "skate/Skater.h"
#include "states/GSMoviePlayer.h"
#include "states/RunHudGame.h"
#include "states/StateMachine.h"
#include "world/WorldManager.h"

#include "DazizidoDevice.h"
#include "ITimer.h"
#include "IVideoDriver.h"

#include <GLES/gl.h>
#include <SDL.h>

// Drives a run from entry to exit. Entering subscribes to events, puts up the loading screen and
// runs the first load step; later updates run one step each until m_isDoneLoading is set, then
// choose between leaving, the pause menu and play. In play the HUD updates between a copy of the
// game's values in and a copy back, and the world advances after it unless something has paused
// it. The draw passes read the same flags, so m_isDoneLoading and m_isInMenu decide both what runs
// and what is seen.
GS3DStuff* GS3DStuff::m_GS3DStuff = nullptr;

namespace
{
//! Ids of the event classes the run answers, besides 14 to 67; nothing raises 4 and 7 (11 leads to nothing).
const int OTHER_SUBSCRIPTIONS[] = {0, 4, 7, 11};
// Both ends are included: 54 ids, which with the four above makes 58 subscriptions.
const int FIRST_RUN_EVENT = 14;
const int LAST_RUN_EVENT = 67;
//! 200 / pi: a balance angle of +-pi/4 shown as 0 to 100 around the centre 50.
const float BALANCE_GAUGE_SCALE = 63.661976f;
const int BALANCE_GAUGE_CENTRE = 50;

int gameLoopConstant(const char* key)
{
	// A missing constants table yields the default frame rate, whichever key was asked for.
	const PyDataConstants* constants = Application::GetInstance().m_pydataConstants;
	return constants ? constants->getConstant("GameLoop", key) : Application::s_kDefaultFPS;
}

} // namespace

GS3DStuff::GS3DStuff()
{
	m_GS3DStuff = this;
	// Seeded here because ctor() already picks a random loading background. Without a device the
	// seed stays as it was.
	if (zaz::DazizidoDevice* device = Application::GetInstance().m_zazDevice)
		Random::s_seed = static_cast<int>(device->getTimer()->getRealTime());
}

GS3DStuff::~GS3DStuff()
{
	// Cleared only while it still names this object, so a newer run that has registered itself is
	// not lost when an older one is deleted.
	if (m_GS3DStuff == this)
		m_GS3DStuff = nullptr;
}

void GS3DStuff::ctor(const StateMachine*)
{
	subscribe(true);
	deleteLoadingMenu();
	Application::GetInstance().m_targetFPS = gameLoopConstant("FramePerSecond");
	m_currentStepSave = 0;
	m_isInMenu = m_isDoneLoading = m_isLoadingNewTxt = false;
	createLoadingMenu(true);
	chooseLoadingBackground();
	m_step = 0;
	m_levelLoadUpdates = 0;
	// Load step 0 runs within the enter, so the first frame drawn already shows the loading screen.
	runLoadUpdate();
}

void GS3DStuff::dtor(const StateMachine*)
{
	subscribe(false);
	Application& app = Application::GetInstance();
	// The two shared pointers are borrowed from m_hudGame, so they are cleared before it is reset
	// below. The comparison leaves a pointer alone when it names some other object.
	if (IHudGame::s_game == m_hudGame.get())
		IHudGame::s_game = nullptr;
	if (IPauseMenuGame::s_game == m_hudGame.get())
		IPauseMenuGame::s_game = nullptr;
	// The router was built on the HUD menu, so it goes before that menu is deleted.
	m_hudRouter.reset();
	if (m_worldManager)
	{
		m_worldManager->Unload();
		WorldManager::DestroyInstance();
		m_worldManager = nullptr;
	}
	m_hudGame.reset();
	if (m_inGameMenu)
	{
		m_inGameMenu->Deinit();
		delete m_inGameMenu;
		m_inGameMenu = nullptr;
	}
	if (m_swfHudMenu)
	{
		m_swfHudMenu->Deinit();
		delete m_swfHudMenu;
		m_swfHudMenu = nullptr;
	}
	removeLoadingBackground();
	deleteLoadingMenu();
	// The release goes through the whole preload list, so it waits for a finished load: a run left
	// at the third group has not loaded the later ones.
	if (m_isDoneLoading)
		releasePreloads();
	app.m_bIsInGame = false;
	app.m_bIsInIGM = false;
}

void GS3DStuff::subscribe(bool on)
{
	EventManager* bus = Application::GetInstance().m_eventManager;
	if (!bus)
		return;
	// Immediate changes: a request still pending when the state is deleted would name a dead receiver.
	auto apply = [&](int id) { on ? bus->_attach(id, this) : bus->_detach(id, this); };
	for (int id : OTHER_SUBSCRIPTIONS)
		apply(id);
	for (int id = FIRST_RUN_EVENT; id <= LAST_RUN_EVENT; ++id)
		apply(id);
}

void GS3DStuff::update(StateMachine* sm)
{
	Application& app = Application::GetInstance();
	// The order of the tests is a priority: loading holds back a request for the main menu, which
	// in turn wins over the pause menu and play.
	if (!m_isDoneLoading)
	{
		if (m_isLoadingNewTxt)
		{
			if (m_loadingMenu)
				m_loadingMenu->Update(m_step * 100 / TEXT_RELOAD_STEPS);
			LoadTxtIncremental(m_step++);
		}
		else
			runLoadUpdate();
	}
	else if (m_gotoMainMenu)
		leaveForMainMenu(sm);
	else if (m_isInMenu)
		updatePauseMenu();
	else
		updatePlay();
	if (m_isDoneLoading && app.m_bPauseRequested)
		app.m_bPauseRequested = false;
}

void GS3DStuff::runLoadUpdate()
{
	// The bar comes before the step because the finishing step deletes m_loadingMenu. It shows the
	// steps already done: at step 20 it gets 2000 / 47 = 42.
	if (m_loadingMenu)
		m_loadingMenu->Update(m_step * 100 / NOMINAL_LOAD_STEPS);
	++m_levelLoadUpdates;
	LoadIncremental(m_step++);
}

void GS3DStuff::updatePauseMenu()
{
	// Set on every menu update, as updatePlay sets its own rate, so opening or closing the menu
	// needs no switch of rates.
	Application::GetInstance().m_targetFPS = gameLoopConstant("MenuFramePerSecond");
	if (isReplayShown() && m_worldManager)
		m_worldManager->Update();
	if (m_inGameMenu)
		m_inGameMenu->Update();
}

void GS3DStuff::updatePlay()
{
	Application& app = Application::GetInstance();
	app.m_targetFPS = gameLoopConstant("FramePerSecond");
	Skater* skater = m_hudGame ? m_hudGame->GetSkater() : nullptr;
	// Pull refreshes the HUD's records before the HUD menu reads them, and Push returns its
	// changes before the world's update below, so the world works with this frame's values.
	if (m_hudGame)
		m_hudGame->Pull();
	if (m_swfHudMenu)
	{
		// The cast drops the fraction toward zero before the centre is added: an angle of 0.1
		// gives 6.37, then 6, and shows 56; -0.1 shows 44.
		if (m_isbalance && skater)
			m_swfHudMenu->UpdateBalance(static_cast<int>(BALANCE_GAUGE_SCALE * skater->m_currentBalanceAngle) +
			                            BALANCE_GAUGE_CENTRE);
		m_swfHudMenu->Update();
	}
	if (m_hudGame)
		m_hudGame->Push();
	const bool hudPaused = m_swfHudMenu && m_swfHudMenu->m_isPaused;
	// A pending pause request already holds the world still, so the menu opens over the moment at
	// which it was asked for.
	if (!hudPaused && !app.m_bIsInIGM && !app.m_bPauseRequested && m_worldManager)
		m_worldManager->Update();
	if (app.m_bPauseRequested && !hudPaused)
	{
		ShowMenu(true);
		if (InGameMenu::s_inGameMenu)
			InGameMenu::s_inGameMenu->CallFlashFunction("openIGM");
	}
}

// The subscriptions go at once; the switch then deletes this state, so nothing of it is touched after.
void GS3DStuff::leaveForMainMenu(StateMachine* sm)
{
	Application& app = Application::GetInstance();
	if (app.m_eventManager)
		app.m_eventManager->clearEvents();
	// Opening the pause menu disabled the controls, and leaving from it skips the ShowMenu(false)
	// that would enable them again.
	if (app.m_controlMan)
		app.m_controlMan->SetEnabled(true);
	StateBase* mainMenu = GSMoviePlayer::s_createMainMenu ? GSMoviePlayer::s_createMainMenu() : nullptr;
	if (!mainMenu)
	{
		// A build without the main menu ends the program where the run would have returned to it.
		Logs::info("No main menu in this build: the program ends after the run");
		SDL_Event quit = {};
		quit.type = SDL_QUIT;
		SDL_PushEvent(&quit);
		sm->popState();
		return;
	}
	sm->_switchState(mainMenu);
}

bool GS3DStuff::isReplayShown() const
{
	return m_inGameMenu && m_inGameMenu->m_replayState == InGameMenu::REPLAY_PLAYER;
}

void GS3DStuff::draw(const StateMachine*)
{
	zaz::video::IVideoDriver* driver = Application::s_videoDriver;
	if (!driver)
		return;
	if (!m_isDoneLoading)
	{
		driver->beginScene2D();
		if (m_loadingImage)
			driver->draw2DImage(m_loadingImage, zaz::core::position2d<zaz::s32>(0, 0),
			                    zaz::core::rect<zaz::s32>(0, 0, 480, 320), nullptr,
			                    zaz::video::SColor(255, 255, 255, 255), false);
		driver->endScene2D();
		if (m_loadingMenu)
			m_loadingMenu->Render();
		return;
	}
	if ((!m_isInMenu || isReplayShown()) && m_worldManager)
	{
		// glAlphaFunc sets the threshold even while the test is off, so world drawing that enables
		// the test starts at 0.5. The second pair puts the threshold back to 0 before the HUD is
		// drawn.
		glDisable(GL_ALPHA_TEST);
		glAlphaFunc(GL_GREATER, 0.5f);
		m_worldManager->Render();
		glDisable(GL_ALPHA_TEST);
		glAlphaFunc(GL_GREATER, 0.0f);
		if (!m_hideHud && m_swfHudMenu)
			m_swfHudMenu->Render();
	}
	if (m_isInMenu)
	{
		driver->beginScene2D();
		if (m_worldManager)
			m_worldManager->Render2D(false);
		driver->endScene2D();
		if (m_inGameMenu)
			m_inGameMenu->Render();
	}
}

void GS3DStuff::Draw2D(const StateMachine*)
{
	if (!m_isDoneLoading || !m_worldManager)
		return;
	const Application& app = Application::GetInstance();
	// With the pause menu up, draw() has already made its own Render2D call, so this pass is left
	// out then, except during a replay.
	if ((!app.m_bIsInMap && !app.m_bIsInIGM) || isReplayShown())
		m_worldManager->Render2D(true);
}
