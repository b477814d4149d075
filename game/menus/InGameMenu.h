// InGameMenu: the pause menu over a paused run ("./in_game_menu.swf"): the options, the equipment screens
// with their 3D carousels and star statistics, and the replay player with the upload to the video service.
#ifndef GAME_MENUS_IN_GAME_MENU_H
#define GAME_MENUS_IN_GAME_MENU_H

#include "menu/RudezeRA.h"
#include "menus/GameMenu.h"
#include "menus/MenuKeyboard.h"

class GameMenuController;
class ReplayManager;
class SkaterConfiguration;
class SkatePerformanceProfileDescriptor;
class SubSpinMenuFramework;
class ZelReplayObserver;

namespace swf
{
struct render_state;
}

class InGameMenu : public GameMenu, public RudezeRA::EventListener
{
public:
	enum EReplayState
	{
		REPLAY_NONE = 0,
		REPLAY_PLAYER = 1,
		REPLAY_LOGIN = 2,
		REPLAY_LOGGING_IN = 3,
		REPLAY_UPLOADING = 4
	};
	enum ESpinMenuID
	{
		SPINMENU_DECKS = 0,
		SPINMENU_TRUCKS = 1,
		SPINMENU_WHEELS = 2,
		SPINMENU_COUNT = 3
	};
	static constexpr const char* MOVIE_FILE = "./in_game_menu.swf";
	//! The account and password buffers: 254 characters and the terminator.
	static constexpr int CREDENTIAL_CAPACITY = 255;
	//! Shortest replay window the video service takes (seconds, exclusive).
	static constexpr double MIN_UPLOAD_SECONDS = 5.0;

	explicit InGameMenu(GameMenuController* controller);
	//! Deinit must have released the movie and the carousels.
	~InGameMenu() override;

	//! Loads the movie and fills it from the character's save record and the game profile.
	void Init();
	void Deinit();
	//! Once per frame while the game is paused: the replay step, the movie, the carousel step.
	void Update() override;
	void OnFSCommand(const char* command, const char* argument) override;
	void OnEvent(RudezeRA::Event&) override {}

	// --- Equipment and statistics (InGameMenu_equipment.cpp) ---
	void InitSpinMenus();
	void DeinitSpinMenus();
	//! Shows the lock marks of the locked items of one carousel.
	void SetItemStatus(ESpinMenuID id);
	//! The display callback of the carousel clips: draws the carousel of m_currentSpinMenu.
	static void RenderAbout(swf::render_state& state, void* user);
	void ReloadSkaterConfig();
	void ResetPlayerEquipment(int character);
	void InitSkateboardSWF();
	void RefreshSkaterStatsSWF();

	// --- Replay and upload (InGameMenu_replay.cpp) ---
	void SwitchReplayState(EReplayState state);
	//! Halts playback (rate 0), with the sounds stopped when asked; the next update resets the buttons.
	void PauseReplay(bool stopSounds);
	void UpdateYouTubeUser(const char* text);
	void UpdateYouTubePassword(const char* text);

	//! The replay manager and upload observer the menu drives; the application's when none is set.
	static ReplayManager* s_replayManager;
	static ZelReplayObserver* s_replayObserver;
	static InGameMenu* s_inGameMenu;

	EReplayState m_replayState = REPLAY_NONE;
	bool m_isIdleShown = false;
	bool m_wereControlsVisible = true;
	bool m_areSpinMenusBuilt = false;
	float m_replayBegin = 0.0f;
	float m_replayEnd = 100.0f;
	float m_replayPosition = 0.0f;
	ESpinMenuID m_currentSpinMenu = SPINMENU_DECKS;
	SkaterConfiguration* m_skaterConfiguration = nullptr;
	bool m_isReplayHaltedByMenu = false;
	GameMenuController* m_controller;
	SubSpinMenuFramework* m_spinMenus[SPINMENU_COUNT] = {};
	bool m_areDisplayCallbacksSet = false;
	bool m_isGearChanged = false;
	bool m_isCarouselScreenOpen = false;
	int m_characterId = 0;

private:
	struct Command
	{
		const char* name;
		void (InGameMenu::*handle)(const char* argument);
	};
	static const Command COMMANDS[];
	//! Types into the upload's log-in form while it is shown.
	MenuKeyboard m_loginKeyboard;

	static ReplayManager* replayManager();
	static ZelReplayObserver* replayObserver();
	const char* saveFile() const;
	void applyProfile();
	void stopAllSounds();
	//! Calls a function of the tracked clip (the root when none is tracked).
	void callTracked(const char* function, const swf::as_value* args, int count);
	void track(const char* path);
	int readYouTubeError();

	// Commands of the options and the menu itself.
	void load3D(const char* argument);
	void enterMain(const char* argument);
	void exitMain(const char* argument);
	void updateStats(const char* argument);
	void toggle3DScrolling(const char* argument);
	void exitMenu(const char* argument);
	void toggleYInvert(const char* argument);
	void toggleLeftHanded(const char* argument);
	void exitGame(const char* argument);
	void setLanguage(const char* argument);
	void setMusicVolume(const char* argument);
	void ignore(const char* argument);

	// Equipment.
	void carouselStep();
	//! Shows the settled item p of carousel t: its lock, the choice when unlocked, the movie's load call.
	void showItem(ESpinMenuID t, unsigned p);
	bool isLocked(int type, unsigned position) const;
	//! Number of carousel positions the save record can hold for type t.
	unsigned usableElements(int type) const;

	// Replay and upload.
	void replayCommand(const char* argument);
	void replayFocus(const char* argument);
	void alert(const char* argument);
	void setReplayBegin(const char* argument);
	void setReplayEnd(const char* argument);
	void setEmail(const char* argument);
	void setPassword(const char* argument);
	void replayStep();
	void loggingInStep();
	void uploadingStep();
	void playerStep();
	//! The end of an upload or of the player: the skater stops animating, sounds stop, controls as before.
	void leaveReplayViews();
	double recordTime() const;
};

//! The account name and password typed in the upload's form ("e-mail" and "password"), each a text of at
//! most 254 characters; they stay for the rest of the run.
extern char youtubeUsername[InGameMenu::CREDENTIAL_CAPACITY];
extern char youtubePassword[InGameMenu::CREDENTIAL_CAPACITY];

//! The account and password typed in the pause menu, with their terminator, into buffers of at least 256
//! bytes (length is checked all the same).
void g_GetYouTubeUser(char* buffer, int length);
void g_GetYouTubePassword(char* buffer, int length);
void g_ShowYouTubeActivity();
void g_HideYouTubeActivity();

#endif
