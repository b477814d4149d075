// Application: construction, start-up in its fixed order, the registration lists and shutdown.
#include "core/Application.h"

#include "audio/MusicPlayer.h"
#include "audio/SoundManager.h"
#include "core/AppPath.h"
#include "core/Logs.h"
#include "core/MediaPlayerSDL.h"
#include "data/DataReloaderManager.h"
#include "data/FileManager.h"
#include "data/PyDataArrays.h"
#include "data/PyDataConstants.h"
#include "cheats/CheatManager.h"
#include "controls/CControlManager.h"
#include "skate/Skater.h"
#include "skate/SkaterFactory.h"
#include "hud/IHudGame.h"
#include "world/WorldManager.h"
#include "events/EventManager.h"
#include "events/EventRegister.h"
#include "input/AccelerometerSDL.h"
#include "input/TouchScreenSDL.h"
#include "io/FileSystemSDL.h"
#include "io/SaveTemporaries.h"
#include "menus/InGameMenu.h"
#include "replay/ReplayManager.h"
#include "replay/ZelReplayObserver.h"
#include "replay/ZelServerConfigObserver.h"
#include "script/Automat.h"
#include "script/SkateScriptWrapper.h"
#include "skate/SkateInventoryConfiguration.h"
#include "states/GSSplash.h"
#include "states/StateMachine.h"
#include "trophy/Trophy.h"

#include "CProcessBufferHeap.h"
#include "CZovoSocket.h"
#include "OvrinHost.h"
#include "DazizidoDevice.h"
#include "IFileSystem.h"
#include "ITimer.h"
#include "IVideoDriver.h"
#include "platform/pdk.h"
#include "text/StringMgr.h"
#include "text/SwfHostHooks.h"

#include <algorithm>
#include <cstring>
#include <memory>

bool Application::s_gameMusicUsed = true;
const char* const Application::s_kOrientationStyles[MAX_ORI_STYLE] = {"NORMAL", "AUTO"};
bool Application::s_statusBarShown = false;
bool Application::s_isOS30Available = false;
zaz::video::IVideoDriver* Application::s_videoDriver = nullptr;

namespace
{
template <class T> void appendUnlessNull(std::vector<T*>& list, T* entry)
{
	if (entry)
		list.push_back(entry);
}

template <class T> void removeEvery(std::vector<T*>& list, T* entry)
{
	if (entry)
		list.erase(std::remove(list.begin(), list.end(), entry), list.end());
}

template <class T> void deleteAndClear(T*& pointer)
{
	delete pointer;
	pointer = nullptr;
}
} // namespace

Application& Application::GetInstance()
{
	static Application instance;
	return instance;
}

Application::Application()
{
	for (Gear::GearElement& character : m_genericCharacters)
	{
		character.m_status = Gear::GearElement::LOCKED;
		character.m_kitId = -1;
	}
	FlushDTHistory();
}

Application::~Application()
{
	if (SkateScriptWrapper::GetGame() == this)
		SkateScriptWrapper::SetGame(nullptr);
}

// The touch tracker reads its slot count from the constant tables and the accelerometer raises its
// events on the event bus, so those two services (and the data reloader the tables register with) are
// made here, ahead of the trackers, rather than at their place in Init.
void Application::createPlatformServices()
{
	m_fileSystem = new FileSystemSDL();
	m_eventManager = new EventManager();
	m_dataReloader = new DataReloaderManager(*m_fileSystem);
	m_pydataConstants = new PyDataConstants(*m_fileSystem, *m_dataReloader);
	m_touchScreen = new TouchScreenSDL(*m_pydataConstants);
	m_accelerometer = new AccelerometerSDL(*m_eventManager);
	m_mediaPlayer = new MediaPlayerSDL();
	RegisterForUpdate(m_touchScreen);
	RegisterForDazizidoEvents(m_touchScreen);
	RegisterForUpdate(m_accelerometer);
}

// The game's web requests (server configuration, replay upload) run between the socket layer's start here and its
// stop in Quit.
void Application::InitSDL(zaz::DazizidoDevice* device)
{
	createPlatformServices();
	OvrinHost::SetCurrentPath([](const char* name) {
		std::unique_ptr<char[]> path(GetCurrentPath(name));
		return std::string(path.get());
	});
	CZovoSocket::Startup();
	Init(device);
}

void Application::Init(zaz::DazizidoDevice* device)
{
	m_zazDevice = device;
	// Saves are written into temporaries beside them (FileSystemSDL): those a run killed while saving left (a
	// record's, the trophies', a kept copy's), which hold no whole save, go before any save is read or written.
	SaveTemporaries::RemoveLeftovers();
	device->getTimer()->setSpeed(1.0f);
	device->getFileSystem()->changeWorkingDirectoryTo(m_fileSystem->getResourcesPath());
	device->setEventReceiver(this);
	zaz::setProcessBufferHeapSize(PROCESS_BUFFER_HEAP_SIZE);
	s_videoDriver = device->getVideoDriver();
	if (s_videoDriver)
	{
		s_videoDriver->setOption(zaz::video::EVDO_BATCHING, true);
		s_videoDriver->setOption(zaz::video::EVDO_CREATE_TEXTURE_MIPMAPS, true);
	}

	FileManager::Init();
	RegisterSwfHostHooks();
	new StringMgr(); // the global instance; the splash loads the language's strings
	m_controlMan = new CControlManager(m_eventManager);
	m_eventRegister = new EventRegister();
	m_stateMachine = new StateMachine();
	m_pydataArrays = new PyDataArrays();
	createReplayServices();
	LoadProfileValues();
	keepDamagedTrophyRecordAside();
	// Intended: lost data: the stored orientation style is loaded too, so the next save of the options ("startGame")
	// does not overwrite the player's choice with the default.
	LoadOrientationStyle();
	std::fill(std::begin(m_fontLoaderStep), std::end(m_fontLoaderStep), false);
	startMenuLayer();
	m_cheatManager->Init();
	m_replayManager->Init(nullptr);
	startAudio();
	SkateScriptWrapper::SetGame(this);
	SkaterFactory::Install();

	registerStartupLists();
	m_lastTicks = device->getTimer()->getRealTime();
	m_targetFPS = m_pydataConstants->getConstant("GameLoop", "FramePerSecond");
	// Intended: crash: a missing or non-positive rate runs at the default one instead of dividing by zero.
	if (m_targetFPS <= 0)
	{
		Logs::error("GameLoop.FramePerSecond is missing or not positive: running at the default rate");
		m_targetFPS = s_kDefaultFPS;
	}
	m_stateMachine->switchState<GSSplash>();
	FlushDTHistory();
}

// The replay manager comes before the equipment catalogue, the two online observers after it; the configuration
// request starts at once.
void Application::createReplayServices()
{
	m_cheatManager = new CheatManager();
	m_replayManager = new ReplayManager();
	m_trophy = new Trophy();
	m_skaterInventoryConfiguration = new SkateInventoryConfiguration();
	m_serverConfigObserver = new ZelServerConfigObserver();
	m_replayObserver = new ZelReplayObserver();
	m_serverConfigObserver->Init();
}

void Application::startAudio()
{
	m_soundManager = SoundManager::getInstance();
	m_soundManager->init();
	m_soundManager->allocBuffers();
	m_musicPlayer = MusicPlayer::getInstance();
}

void Application::registerStartupLists()
{
	RegisterForUpdate(m_eventManager);
	RegisterForUpdate(m_stateMachine);
	RegisterForUpdate(m_soundManager);
	RegisterForUpdate(m_cheatManager);
	RegisterForUpdate(m_serverConfigObserver);
	RegisterForUpdate(m_replayObserver);
	RegisterForDrawingInScene(m_stateMachine);
}

Scriptable* Application::GetControlManager()
{
	return m_controlMan;
}

ISoundManager* Application::GetSoundManager()
{
	return m_soundManager;
}

IMusicPlayer* Application::GetMusicPlayer()
{
	return m_musicPlayer;
}

void Application::SetKestraState(bool on)
{
	m_isKestraState = on;
	if (!m_soundManager)
		return;
	if (on)
		m_soundManager->PauseAllSounds("mem_sfx_clic.wav");
	else
		m_soundManager->ResumeAllSounds(-1);
}

void Application::GetYouTubeUser(char* buffer, int length) const
{
	g_GetYouTubeUser(buffer, length);
}

void Application::GetYouTubePassword(char* buffer, int length) const
{
	g_GetYouTubePassword(buffer, length);
}

void Application::Quit()
{
	if (m_stateMachine)
		while (!m_stateMachine->isEmpty())
			m_stateMachine->popState();
	stopMenuLayer();
	releaseServices();
	CZovoSocket::Clearup();
	WorldManager::DestroyInstance();
	Automat::DestroyMgr();
	FileManager::Destroy();
	if (m_zazDevice)
		m_zazDevice->drop();
	m_zazDevice = nullptr;
	s_videoDriver = nullptr;
	PDL_Quit();
}

// The order matters: the touch tracker reads the constant tables until it is deleted, and the control
// manager's handler leaves the event bus, which goes after it.
void Application::releaseServices()
{
	m_updatableList.clear();
	m_drawableSceneList.clear();
	m_drawableHUDList.clear();
	m_eventReceivers.clear();
	if (SkateScriptWrapper::GetGame() == this)
		SkateScriptWrapper::SetGame(nullptr);
	SkaterFactory::Uninstall();
	deleteAndClear(m_dataReloader);
	deleteAndClear(m_stateMachine);
	if (m_mediaPlayer)
		m_mediaPlayer->DestroyMe();
	deleteAndClear(m_mediaPlayer);
	deleteAndClear(m_accelerometer);
	deleteAndClear(m_touchScreen);
	deleteAndClear(m_fileSystem);
	deleteAndClear(m_controlMan);
	deleteAndClear(m_eventManager);
	deleteAndClear(m_eventRegister);
	deleteAndClear(m_pydataArrays);
	deleteAndClear(m_pydataConstants);
	delete StringMgr::Get();
	deleteAndClear(m_cheatManager);
	deleteAndClear(m_replayManager);
	deleteAndClear(m_serverConfigObserver);
	deleteAndClear(m_replayObserver);
	deleteAndClear(m_trophy);
	deleteAndClear(m_skaterInventoryConfiguration);
	m_soundManager = nullptr;
	m_musicPlayer = nullptr;
}

void Application::RegisterForUpdate(IUpdatable* updatable)
{
	appendUnlessNull(m_updatableList, updatable);
}

void Application::RegisterForDrawingInScene(IDrawable* drawable)
{
	appendUnlessNull(m_drawableSceneList, drawable);
}

void Application::RegisterForDrawingOnHUD(IDrawable* drawable)
{
	if (!drawable)
		return;
	m_drawableHUDList.push_back(drawable);
	std::stable_sort(m_drawableHUDList.begin(), m_drawableHUDList.end(), IDrawable::comp);
}

void Application::RegisterForDazizidoEvents(zaz::IEventReceiver* receiver)
{
	appendUnlessNull(m_eventReceivers, receiver);
}

void Application::UnRegisterForUpdate(IUpdatable* updatable)
{
	removeEvery(m_updatableList, updatable);
}

void Application::UnRegisterForDrawingInScene(IDrawable* drawable)
{
	removeEvery(m_drawableSceneList, drawable);
}

void Application::UnRegisterForDrawingOnHUD(IDrawable* drawable)
{
	removeEvery(m_drawableHUDList, drawable);
}

void Application::UnRegisterForDazizidoEvents(zaz::IEventReceiver* receiver)
{
	removeEvery(m_eventReceivers, receiver);
}

Scriptable* Application::GetWorldManager()
{
	return WorldManager::GetInstance();
}

Scriptable* Application::GetSkater()
{
	WorldManager* world = WorldManager::GetInstance();
	return world ? dynamic_cast<Skater*>(world->GetSkater()) : nullptr;
}

bool Application::IsTutorialPaused()
{
	const IHudGame::SkaterState* skater = IHudGame::s_game ? IHudGame::s_game->Skater() : nullptr;
	return skater && skater->m_isTutorialPaused;
}
