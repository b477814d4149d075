// GS3DStuff: the state of a run: loads the level one step per frame behind the loading screen, then plays it
// (world, HUD, pause menu), routes the run's game events and reloads the texts when the language changes.
#ifndef GAME_STATES_GS3D_STUFF_H
#define GAME_STATES_GS3D_STUFF_H

#include "events/IEventReceiver.h"
#include "states/GameMenuController.h"
#include "states/StateBase.h"

#include <memory>
#include <string>

class HudEventRouter;
class HudMenu;
class InGameMenu;
class LoadingMenu;
class RunHudGame;
class WorldManager;
class EvKeyboard;

namespace zaz
{
namespace video
{
class ITexture;
}
} // namespace zaz

class GS3DStuff : public StateBase, public IEventReceiver, public GameMenuController
{
public:
	//! The level's world list.
	static constexpr const char* WORLD_LIST = "./skateworld.array";
	//! The progress bar counts this many load steps; the level may take more or fewer.
	static constexpr int NOMINAL_LOAD_STEPS = 47;
	//! Load steps after the world's own: pause menu (3), HUD (3), tutorial check, 7 preload groups, finish.
	static constexpr int STEPS_AFTER_WORLD = 15;
	//! Working steps of a text reload; the next one finishes it.
	static constexpr int TEXT_RELOAD_STEPS = 32;
	static constexpr int PRELOAD_GROUP_COUNT = 7;
	static constexpr int LOADING_BACKGROUND_COUNT = 7;
	//! The resource each preload step keeps loaded for the run, by name in the resource map (names ignore case):
	//! the skater's state graphs, so that switching graphs while riding never reads a file. A name the map lacks
	//! is skipped.
	static const char* const PRELOAD_GROUPS[PRELOAD_GROUP_COUNT];

	//! The live run; null when none exists.
	static GS3DStuff* m_GS3DStuff;

	GS3DStuff();
	~GS3DStuff() override;
	GS3DStuff(const GS3DStuff&) = delete;
	GS3DStuff& operator=(const GS3DStuff&) = delete;

	// --- StateBase (GS3DStuff.cpp) -----------------------------------------------------------------
	//! Subscribes to the run's events, shows the loading screen and runs load step 0.
	void ctor(const StateMachine* sm) override;
	//! Releases the world, the menus and the loading screen, and the preloaded resources when the level had
	//! finished loading (a run left mid-load keeps what it had preloaded).
	void dtor(const StateMachine* sm) override;
	//! A load step (or a text-reload step), or one frame of play or of the pause menu.
	void update(StateMachine* sm) override;
	void draw(const StateMachine* sm) override;
	void Draw2D(const StateMachine* sm) override;

	// --- Loading (GS3DStuff_load.cpp) ----------------------------------------------------------------
	void LoadIncremental(int step);
	void StartIncrementalTxtLoading(int language);
	void LoadTxtIncremental(int step);
	//! The file name of loading background i (1 to 7): "loading_bg0<i>.tga".
	static std::string LoadingBackgroundName(int i);

	// --- Events and menus (GS3DStuff_events.cpp) -------------------------------------------------------
	bool onEvent(const IEvent* event, const EventManager* bus) override;
	void ShowMenu(bool show) override;
	void ShowMainMenu() override;

	// --- State ----------------------------------------------------------------------------------------
	WorldManager* m_worldManager = nullptr; // made at load step 0
	InGameMenu* m_inGameMenu = nullptr;     // owned; made at the first load step after the world's
	HudMenu* m_swfHudMenu = nullptr;        // owned
	bool m_hasChallengeNextPage = false, m_hasChallengePrevPage = false;
	bool m_isInMenu = false;
	bool m_gotoMainMenu = false;
	bool m_isbalance = false;
	bool m_hideHud = false;
	bool m_isDoneLoading = false;
	bool m_isLoadingNewTxt = false;
	int m_isLoadingNewTxtLanguageIdx = 0;
	//! Load steps the world took.
	int m_currentStepSave = 0;
	//! The next load step.
	int m_step = 0;
	//! Updates of the level load so far, the enter's own included.
	int m_levelLoadUpdates = 0;
	zaz::video::ITexture* m_loadingImage = nullptr;
	LoadingMenu* m_loadingMenu = nullptr;

private:
	// Loading.
	void createLoadingMenu(bool withTip);
	void deleteLoadingMenu();
	//! Replaces the background with a random one of the seven.
	void chooseLoadingBackground();
	void removeLoadingBackground();
	//! One update of the level load: the progress shown, then the next step.
	void runLoadUpdate();
	void loadLevelStep(int k);
	void checkTutorial();
	void preloadGroup(int group);
	void releasePreloads();
	void finishLevelLoad();
	void finishTextReload();

	// Play.
	void updatePlay();
	void updatePauseMenu();
	void leaveForMainMenu(StateMachine* sm);
	bool isReplayShown() const;

	// Events.
	//! What the run itself does on an event; the HUD's share is its router's.
	void runAction(const IEvent& event);
	void onKey(const EvKeyboard& key);
	void subscribe(bool on);

	//! The run's world and skater as the HUD sees them.
	std::unique_ptr<RunHudGame> m_hudGame;
	//! The HUD's share of the run's events, made with the HUD; handed each event by onEvent.
	std::unique_ptr<HudEventRouter> m_hudRouter;
};

#endif
