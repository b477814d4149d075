// Application: the process-wide owner of the engine device, the platform services and the game managers.
#ifndef GAME_CORE_APPLICATION_H
#define GAME_CORE_APPLICATION_H

#include "core/IDrawable.h"
#include "core/IUpdatable.h"
#include "script/IScriptGame.h"
#include "skate/GameProfile.h"
#include "skate/Gear.h"

#include "IEventReceiver.h"
#include "zazTypes.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace zaz
{
class DazizidoDevice;
namespace video
{
class IVideoDriver;
}
} // namespace zaz

class AccelerometerBase;
class CheatManager;
class DataReloaderManager;
class CControlManager;
class EventManager;
class EventRegister;
class FileSystemBase;
class IMediaPlayer;
class MusicPlayer;
class PyDataArrays;
class PyDataConstants;
class ReplayManager;
class SkateInventoryConfiguration;
class SoundManager;
class StateMachine;
class Trophy;
class TouchScreenSDL;
class ZelReplayObserver;
class ZelRudezeRA;
class ZelServerConfigObserver;

//! One challenge's best result, mirrored from the profile.
struct ChallengeValue
{
	zaz::u32 value;
	int type;
};

//! Services are created in one fixed order at start-up (InitSDL, Init) and released in a fixed order by
//! Quit. The frame loop (Update) reaches the rest of the program through the registration lists.
class Application : public zaz::IEventReceiver, public IScriptGame
{
public:
	static constexpr int MAX_TROPHY = GameProfile::MAX_TROPHIES;
	static constexpr int MAX_CHALLENGE_VALUES = GameProfile::MAX_CHALLENGES;
	//! Challenge ids 1 to this take part in the difficulty trophies.
	static constexpr int TROPHY_CHALLENGE_COUNT = 40;
	static constexpr int FONT_LOADER_STEPS = 7;
	static constexpr int DT_HISTORY_SIZE = 20;
	//! Measured frame times above this are clamped (seconds).
	static constexpr float MAX_DT = 0.2f;
	static constexpr int MAX_UPDATES_PER_FRAME = 4;
	static constexpr zaz::u32 PROCESS_BUFFER_HEAP_SIZE = 131072;
	//! Side of the menu layer's device-font atlas, pixels.
	static constexpr int GLYPH_ATLAS_SIZE = 1024;

	enum TrophyId
	{
		OVER_RAINBOW = 0,
		ZERO_GRAVITY = 9,
		WAXER = 10,
		DECK_COLLECTOR = 15,
		TRUCKS_N_ROLL = 16,
		ON_WHEELS = 17,
		MONOP_OLLIE = 18,
		TROPHY_MAGNET = 19
	};
	enum EOrientationStyle
	{
		ORI_STYLE_NORMAL = 0,
		ORI_STYLE_AUTO = 1,
		MAX_ORI_STYLE = 2
	};

	static Application& GetInstance();

	// --- Start-up and shutdown ------------------------------------------------------------------
	//! Creates the platform services, then runs Init. Called once by main.
	void InitSDL(zaz::DazizidoDevice* device);
	//! Creates the game's managers in their fixed order and switches to the splash state.
	void Init(zaz::DazizidoDevice* device);
	//! Releases everything in the fixed order, then drops the device and quits the PDK.
	void Quit();

	// --- Registration lists (a null argument is ignored) ----------------------------------------
	void RegisterForUpdate(IUpdatable* updatable);
	void RegisterForDrawingInScene(IDrawable* drawable);
	//! Keeps the HUD list in drawing-layer order (equal layers in registration order).
	void RegisterForDrawingOnHUD(IDrawable* drawable);
	void RegisterForDazizidoEvents(zaz::IEventReceiver* receiver);
	//! Each removes every entry equal to the argument.
	void UnRegisterForUpdate(IUpdatable* updatable);
	void UnRegisterForDrawingInScene(IDrawable* drawable);
	void UnRegisterForDrawingOnHUD(IDrawable* drawable);
	void UnRegisterForDazizidoEvents(zaz::IEventReceiver* receiver);

	bool GetKestraState() const { return m_isKestraState; }
	//! Online mode on pauses every sound but the click; off resumes them.
	void SetKestraState(bool on);

	//! The video-service account and password typed in the pause menu, cut to fit `length` bytes.
	void GetYouTubeUser(char* buffer, int length) const;
	void GetYouTubePassword(char* buffer, int length) const;

	//! The handheld's status bar over the game, shown in the pause menu's main page and hidden elsewhere.
	// Nothing is shown on this platform; the requested state is kept so that what the menus ask of it
	// can be read back.
	static void ShowStatusBar(bool shown) { s_statusBarShown = shown; }
	static bool IsStatusBarShown() { return s_statusBarShown; }
	//! The desktop build's window set-up; the device has already made the window here.
	static void InitWin32(zaz::DazizidoDevice*) {}
	//! The platform's own log-in form for the video upload: the replay views open and close it around the
	// upload and show its fields while the log-in page is up. This platform types into the movie's own
	// fields, so there is nothing to open or show.
	static void InitYouTubeLogin() {}
	static void UninitYouTubeLogin() {}
	static void ShowYouTubeLoginFields() {}
	static void HideYouTubeLoginFields() {}

	// --- Frame loop -------------------------------------------------------------------------------
	//! One game-mode frame: pause gate, pacing, at most one logic pass, draw.
	void Update();
	//! The logic pass: every updatable in list order gets the step in milliseconds.
	void _Update(int ticksPerFrame);
	void _Draw();
	//! Measures the frame ending at `now` (real milliseconds): sets m_dt, the history and
	//! m_numUpdatesNeeded and moves m_lastTicks. Returns m_numUpdatesNeeded.
	int PaceFrame(zaz::u32 now);
	//! Milliseconds of one logic step at the target rate; at least 1.
	zaz::u32 logicStepMs() const;
	void Pause();
	void Resume();
	void SetSlowMotion(float factor);
	//! current: the last measured frame time; otherwise the fixed logic step, both in seconds.
	static float getDT(bool current);
	static float getAverageDT();
	void FlushDTHistory();
	//! Every engine event enters the game here; mouse events never go further.
	bool OnEvent(const zaz::SEvent& event) override;

	// --- Profile mirror and trophies ------------------------------------------------------------
	//! The start-up's read of the profile: challenge values and trophies, and a warning when the stored
	//! profile is damaged (cut short, of another size or version, or holding impossible values).
	void LoadProfileValues();
	//! The online client's trophy record, when damaged (cut short, or without its header), is kept aside, the
	//! player told what it kept, and written back whole with it.
	void keepDamagedTrophyRecordAside();
	StorageLoadResult LoadChallengeValues();
	StorageLoadResult LoadTrophyValues();
	void LoadOrientationStyle();
	void SaveChallengeValue(int id, int value, int type);
	void SaveTrophyValue(int id);
	void SaveGearValue(int type, int element);
	//! The sound manager's effect and music volume factors (0 to 1), stored as rounded percents.
	void SaveVolume(float sfxVolume, float musicVolume);
	void SaveToggleControls();
	void SaveInvertY();
	void SaveMusicType();
	void SaveLanguage();
	void SaveOrientationStyle();
	void SaveGenericCharactersStatus();
	void UnlockTrophy(int id);
	void SetChallengeCompletedForTrophy(int challengeId);
	bool HasUnlockedTrophy() const { return !m_unlockedTrophiesQueue.empty(); }
	int GetUnlockedTrophy() const { return m_unlockedTrophiesQueue.empty() ? -1 : m_unlockedTrophiesQueue.front(); }
	void RemoveUnlockedTrophy();
	//! Tells the online client of an earned trophy (installed by the online client; may be null). Its
	//! failure is logged and does not keep the trophy locked.
	static bool (*s_notifyOnlineTrophy)(int trophyId);

	// --- Debug registry -----------------------------------------------------------------------------
	void startMonitoring(void* object, const char* className) { m_monitoredPointers[object] = className; }
	void stopMonitoring(void* object) { m_monitoredPointers.erase(object); }
	void dumpMonitoredPointers() const {}

	// --- IScriptGame: what the script functions reach -------------------------------------------
	Scriptable* GetControlManager() override;
	ISoundManager* GetSoundManager() override;
	IMusicPlayer* GetMusicPlayer() override;
	bool IsInMenuOrMap() override { return m_bIsInIGM || m_bIsInMap; }
	bool IsGameMusicUsed() override { return s_gameMusicUsed; }
	//! The run's world manager and skater; null outside a run.
	Scriptable* GetWorldManager() override;
	Scriptable* GetSkater() override;
	bool IsWorldFading() override { return false; }
	bool IsTutorialPaused() override;
	void PlaySkaterFallSound() override {}

	// --- Options and status -----------------------------------------------------------------------
	int m_balanceInvertY = 1;
	bool m_bFirstBGM = true;
	bool m_leftHanded = false;
	bool m_isDPadLocked = false;
	int m_gameLanguage = 0; // 0 English, 1 French, 2 German, 3 Spanish, 4 Italian, 5 Japanese
	bool m_gotoLanguageMenu = false;
	bool m_showSplash = true;
	bool m_fontLoaderStep[FONT_LOADER_STEPS] = {};
	Gear::GearElement m_genericCharacters[GameProfile::MAX_GEN_CHARS];
	float m_updateSpeedFactor = 1.0f;
	float m_savedOsTimerSpeed = 1.0f;

	// --- Registration lists (they own nothing) --------------------------------------------------
	std::vector<IUpdatable*> m_updatableList;
	std::vector<IDrawable*> m_drawableSceneList;
	std::vector<IDrawable*> m_drawableHUDList;
	std::vector<zaz::IEventReceiver*> m_eventReceivers;

	// --- Services, owned unless noted -------------------------------------------------------------
	zaz::DazizidoDevice* m_zazDevice = nullptr;
	FileSystemBase* m_fileSystem = nullptr;
	TouchScreenSDL* m_touchScreen = nullptr;
	AccelerometerBase* m_accelerometer = nullptr;
	IMediaPlayer* m_mediaPlayer = nullptr;
	DataReloaderManager* m_dataReloader = nullptr;
	PyDataConstants* m_pydataConstants = nullptr;
	PyDataArrays* m_pydataArrays = nullptr;
	EventManager* m_eventManager = nullptr;
	EventRegister* m_eventRegister = nullptr;
	SkateInventoryConfiguration* m_skaterInventoryConfiguration = nullptr;
	StateMachine* m_stateMachine = nullptr;
	CheatManager* m_cheatManager = nullptr;
	ZelRudezeRA* m_swfMenuFontCache = nullptr; // the font-cache movie "./dummy.swf"
	ReplayManager* m_replayManager = nullptr;
	Trophy* m_trophy = nullptr; // the progress of the trophies earned by a sequence of play
	ZelServerConfigObserver* m_serverConfigObserver = nullptr;
	ZelReplayObserver* m_replayObserver = nullptr;
	CControlManager* m_controlMan = nullptr; // the player's input during a run
	// Process-wide singletons: kept, never deleted here.
	SoundManager* m_soundManager = nullptr;
	MusicPlayer* m_musicPlayer = nullptr;

	EOrientationStyle m_orientationStyle = ORI_STYLE_AUTO;
	bool m_isKestraState = false;
	int m_targetFPS = 30;
	//! Real-clock milliseconds of the last paced frame; 32-bit like the engine clock, wrapping safely.
	zaz::u32 m_lastTicks = 0;
	bool m_bPaused = false;
	bool m_bPauseRequested = false;
	bool m_bIsInIGM = false;
	bool m_bIsInMap = false;
	bool m_bIsInGame = false;
	bool m_bIsOnIntro = false;
	bool m_bIsHUDShow = false;
	bool m_bTwitterIsLaunching = false;

	std::deque<int> m_unlockedTrophiesQueue;
	ChallengeValue m_challengeValues[MAX_CHALLENGE_VALUES] = {};
	bool m_isTrophyUnlocked[MAX_TROPHY] = {};
	bool m_isGearUnlocked[Gear::MAX_TYPE][Gear::MAX_ELEMENTS] = {};

	// --- Class-wide values --------------------------------------------------------------------------
	static bool s_gameMusicUsed;
	//! The orientation styles' names, by EOrientationStyle.
	static const char* const s_kOrientationStyles[MAX_ORI_STYLE];
	static bool s_statusBarShown;
	//! Whether the handheld's newer system (with its own music player) runs: never on this platform.
	static bool s_isOS30Available;
	static zaz::video::IVideoDriver* s_videoDriver;
	static const int s_kDefaultFPS = 30;
	static const int s_kLoadingFPS = 1000;
	static const int s_kMovieFPS = 30;
	static constexpr float s_kMinimumFPS = 5.0f;
	static const bool s_kLimitFPS = true;
	static float m_dt;
	static float m_dtHistory[DT_HISTORY_SIZE];
	static int m_dtId;
	static int m_numUpdatesNeeded;
	//! Difficulty of each challenge id 1 to 40 (-1: the four special challenges).
	static const int CHALLENGE_DIFFICULTIES[TROPHY_CHALLENGE_COUNT];

private:
	Application();
	~Application() override;
	Application(const Application&) = delete;
	Application& operator=(const Application&) = delete;

	void createPlatformServices();
	void registerStartupLists();
	void createReplayServices();
	void startAudio();
	//! The Flash menu layer with its 1024 x 1024 glyph atlas, and the font-cache movie "./dummy.swf"
	//! (Application_menus.cpp).
	void startMenuLayer();
	void stopMenuLayer();
	void releaseServices();
	void drawScenePass();
	void drawOverlayPass();
	bool raiseKeyEvent(const zaz::SEvent& event);
	bool raiseMouseEvent(const zaz::SEvent& event);

	//! Read-modify-write of the profile: loads it, lets `change` set its field, saves it. A profile that
	//! exists but cannot be read whole keeps the progress this program knows of (see keepKnownProgress).
	template <class Change> void saveProfile(Change change);
	void keepKnownProgress(GameProfile& profile) const;
	bool allTrophiesUnlocked(int first, int last) const;

	std::map<void*, std::string> m_monitoredPointers;
};

#endif
