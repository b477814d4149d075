// HudMenu: the heads-up display of a run: the movie "./Tricks.swf" with its named clips, the trick score
// and combo, the virtual stick and touch buttons, the challenge and tutorial windows, the music-player panel
// and the reward pop-ups with their private 3D scene.
#ifndef GAME_HUD_HUD_MENU_H
#define GAME_HUD_HUD_MENU_H

#include "audio/IMusicPanel.h"
#include "hud/IHudGame.h"
#include "menus/GameMenu.h"

#include <string>

#include "avm/as_value.h"
#include "base/weak_ptr.h"
#include "menu/RudezeRA.h"
#include "zazTypes.h"

class GameMenuController;
class IEvent;

namespace zaz
{
namespace scene
{
class ICameraSceneNode;
class ISceneManager;
class ISceneNode;
} // namespace scene
} // namespace zaz

namespace swf
{
class character;
struct render_state;
} // namespace swf

//! The point (mouseX, mouseY) in pixels in ch's local coordinates, in twips.
void GetLocalPositionHere(swf::character* ch, float mouseX, float mouseY, float* localX, float* localY);
//! "%d:%02d" of the seconds (negative ones as 0) in one shared buffer that the next call overwrites.
const char* TimerToString(int timer);
//! A localized format with one value: its first "%d", "%i" or "%s" becomes the value and "%%" a "%"; any
//! other "%" stays as it is, so that a translated text can never read arguments that were not given.
std::string FormatWithOneValue(const char* format, const std::string& value);

class HudMenu : public GameMenu, public RudezeRA::EventListener, public IMusicPanel
{
public:
	static constexpr const char* MOVIE = "./Tricks.swf";
	enum EHudMenuID
	{
		HUD_MENU_UNLOCKED_ITEM = 0,
		HUD_MENU_NUM = 1
	};
	//! Page flags of ShowChallengeText.
	enum
	{
		CHALLENGE_PREV = 1,
		CHALLENGE_NEXT = 2
	};
	static constexpr int DIALOG_PAGES = 8;
	static constexpr int DIALOG_PAGE_BYTES = 2000;
	static constexpr int TRICK_ROWS = 5;
	static constexpr int TRICK_ROW_SIZE = 128;
	static constexpr int NARRATOR_COUNT = 9;
	static constexpr int SONG_NAME_BYTES = 100;
	static constexpr int MAX_TOTAL_SCORE = 9999999;
	//! Rest place of a reset stick and the box a placed stick stays in (pixels).
	static constexpr int DPAD_REST_X = 90, DPAD_REST_Y = 230;
	static constexpr int DPAD_MIN_X = 95, DPAD_MAX_X = 420, DPAD_MIN_Y = 100, DPAD_MAX_Y = 235;

	//! The live HUD; null while none exists.
	static HudMenu* m_hudMenu;
	//! The scene manager the private scene is made from; the application device's when none is set.
	static zaz::scene::ISceneManager* s_deviceSceneManager;

	explicit HudMenu(GameMenuController* controller);
	~HudMenu() override;

	//! The world's skater; null without a game or a skater.
	static IHudGame::SkaterState* skater();

	// --- Life (HudMenu.cpp) ---------------------------------------------------------------------------
	//! Loads the movie, binds its clips and prepares the private scene. False, with a log line, when the movie
	//! or one of its clips is missing: the HUD then stays without a movie.
	bool Init();
	void Deinit();
	//! The whole frame; order in HudMenu_stick.cpp.
	void Update() override;
	void OnFSCommand(const char* command, const char* argument) override;
	void OnEvent(RudezeRA::Event& evt) override;
	bool OverPlay() const override { return true; }

	// --- Reward view --------------------------------------------------------------------------------
	void InitScene();
	void Init3dUnlockedItem();
	void InitPlayerSWFCallback(EHudMenuID id);
	static void Render3dUnlockedItem(swf::render_state& state, void* user_ptr);

	// --- Visibility and small movie operations ------------------------------------------------------
	void ShowControls(bool show);
	void PauseGame();
	void ResumeGame();
	void HideScore();
	void ShowAlert();
	void HideAlert();
	void UpdateAlert(const char* text);
	void ShowObjectives();
	void HideObjectives() {}
	void RefreshTutorialText() {}
	void UpdateObjectives(const char* text);
	void ShowBalance();
	void HideBalance();
	void InitBalance(bool vert, int left, int right);
	void UpdateBalance(int val);
	void ShowSkipTutorial();
	void HideSkipTutorial();
	void HideTutorialHud();
	void MapShow();
	void MapHide();
	void InitChallengeObjective();
	void DeinitChallengeObjective();
	void HideChallengeTricks();
	void HideChallengeBtn();
	void HideUnlockedTrophy();
	bool IsUnlockedTrophyShown() const { return m_isTrophyShown; }
	//! Narrator picture by index; a negative index is the radio, one past the table is refused.
	void SetDialogImage(int imageId);
	void CollectableFX();
	void PreloadAllGlyphs();

	// --- Score (HudMenu_score.cpp) ------------------------------------------------------------------
	void Push_move(int trickText, int score, bool timedTrick);
	void StopTimedTrick();
	void Landed_trick(int bonus);
	void MultBonus(float multiplier, float comboLockTimer);
	void Bail();
	void PauseTimedTrick();
	void ResumeTimedTrick();
	void PauseTrickTimer();
	void RestartTrickTimer();
	void ResetScore();
	void UpdateComboScore(int score);
	void ResetComboScore();
	void Push_HighScore(int score);
	void Check_HighScore(int score);
	void ShowScore();
	void ApplyBonus(const char* argument);

	// --- Stick and buttons (HudMenu_stick.cpp) ------------------------------------------------------
	void UpdateMovingDPad();
	//! False when the touch has gone.
	bool SetDPadPosition(int touchId, int x, int y);
	void ResetDPad();
	bool IsPointInValidDPadStartZone(int touchId, int& x, int& y);
	virtual swf::character* GetDPad() { return m_DPadTouch; }
	virtual swf::character* GetAButton() { return m_buttonA; }
	virtual swf::character* GetBButton() { return m_buttonB; }
	virtual int GetDPadID() { return m_currentDPadCursorID; }
	virtual bool IsDPadResetNeeded() { return m_resetDPad; }
	virtual void SetResetDPad(bool reset) { m_resetDPad = reset; }
	virtual bool IsButtonsResetNeeded() { return m_resetButtons; }
	virtual void SetResetButtons(bool reset) { m_resetButtons = reset; }
	virtual bool isTouchingDPad() { return m_touchingDPad; }
	virtual void setShowTimer(bool show) { m_isShowTimer = show; }

	// --- Challenge and tutorial windows (HudMenu_challenge.cpp) -------------------------------------
	void ShowChallengeBtn(int challengeNameId, int prevResultString, int prevResultValue);
	void ShowChallengeHud();
	void HideChallengeHud();
	void ResetChallengeText();
	int ShowChallengeText(const char* textStr, int imageId, bool nextPage, bool prevPage);
	int ShowChallengeText(int textId, int imageId, bool nextPage, bool prevPage);
	int getNextWordLength(const char* text) const;
	void ShowChallenge(int titlec, int* chalTitle, int* chalDif, bool* chalDone, int* chalId);
	void RefreshChallenge();
	void HideChallengeWindow();
	void ShowChallengeDesc(int desc, const char* previous, int dif);
	void ShowChallengeTricks(const char tricks[TRICK_ROWS][TRICK_ROW_SIZE], bool arrow);
	void RefreshChallengeTricks();
	void RemoveChallenge(int pos, const char tricks[TRICK_ROWS][TRICK_ROW_SIZE], bool arrow, bool remove);
	void UpdateChallengeMove(int pos, const char* move);
	void ShowInitChallengeControls(int pos, const char* key1, const char* key2, const char* desc);
	void CreateChallengeObjective(const char* title, const char* subtitle, const char* result);
	void setTimer(int time);
	void ShowTimer(bool isShow);
	void ShowTutorialHud();
	void ShowTutorialText(int id, const char* text, const char* title, int framenum, bool loop, bool blink);
	void ReduceTutorialHud();

	// --- Commands, music panel and rewards (HudMenu_commands.cpp) -----------------------------------
	void enableMusicPlayer() override;
	void disableMusicPlayer() override;
	void SetMusicPlayerStatus(bool playing) override;
	void HideMusicPlayer();
	void ResetMusicPlayer();
	void SetSongInfo();
	void ShowSongInfo(int charOffset);
	void ShowUnlockedItem(int itemType, int itemId);
	void HideUnlockedItem();
	void ShowUnlockedTrophy(int trophyId);

	// --- State ----------------------------------------------------------------------------------------
	bool m_challengeHudInitialized = false;
	GameMenuController* m_gameMenuController;
	swf::as_value m_val6[6];
	swf::as_value m_val13[13];
	swf::as_value m_val3[3];
	swf::as_value m_val4[4];
	bool m_scoreInitialized = false;
	int m_challengeScore = -1;
	bool m_challengeSelectionSelected = false;
	int m_idleX = 0, m_idleY = 0;
	bool m_DPadPlaced = false;
	long m_touchScreenID[3] = {-1, -1, -1};
	bool m_hasPushedMove = false, m_hasLandedMove = false;
	bool m_challengeDescViewed[TRICK_ROWS] = {};
	char m_challengeTricks[TRICK_ROWS][TRICK_ROW_SIZE] = {};
	bool m_resetDPad = false, m_resetButtons = false;
	short m_DPadFirstPoint[2] = {0, 0};
	int m_currentDPadCursorID = -1;
	//! The touch that held the stick when blocked input released it, while that finger stays down; -1 none.
	int m_stickLostToBlockedInput = -1;
	int m_challengePageNum = 0;
	int m_challengePagePositions[DIALOG_PAGES] = {};
	bool m_maxPage = false;
	bool m_isShowTimer = false;
	bool m_bControlsVisible = true;
	bool m_bCancelChallenge = false;
	bool m_reducedTutorial = true;
	int m_gameStartTimer = 0, m_previousTimer = -1;
	// The movie's clips the HUD drives, bound by Init. Held weakly, as the player holds its own references
	// across frames: a clip the movie removes (a frame without it, removeMovieClip) reads null from then on.
	swf::weak_ptr<swf::character> m_touchClip;
	swf::weak_ptr<swf::character> m_btnMenu;
	swf::weak_ptr<swf::character> m_btnMap;
	swf::weak_ptr<swf::character> m_btnMapVisual;
	swf::weak_ptr<swf::character> m_DPadVisual;
	swf::weak_ptr<swf::character> m_DPadTouch;
	swf::weak_ptr<swf::character> m_DPadAnim;
	bool m_touchingDPad = false;
	bool m_isPressedAnywhere = false;
	int m_maxIntensity = 0;
	float m_intensity = 0.0f, m_angle = 0.0f;
	int m_titlechallenge = 0;
	int* m_challengeTitles = nullptr;
	int* m_challengeDifference = nullptr;
	bool* m_challengeDone = nullptr;
	int* m_challengeIds = nullptr;
	swf::weak_ptr<swf::character> m_buttonA;
	bool m_touchingA = false;
	swf::weak_ptr<swf::character> m_buttonB;
	bool m_touchingB = false;
	swf::weak_ptr<swf::character> m_buttonChallenge;
	bool m_touchingC = false;
	swf::weak_ptr<swf::character> m_balance;
	swf::weak_ptr<swf::character> m_balanceLeft;
	swf::weak_ptr<swf::character> m_balanceRight;
	bool m_isMovingDPadEnable = true;
	bool m_isDoingTrick = false;
	bool m_isPaused = false;
	float m_savePauseAnimationSpeed = 1.0f;
	char* m_songName = nullptr;
	int m_charOffset = -1;
	int m_songDisplayStartTime = 0;
	bool m_isMusicPlayerOpen = false;
	int m_musicPlayerLastCommandTime = 0;
	int m_songNameLength = 0;
	bool m_hasShowFullSong = false;
	bool m_isMoveGrind = false;
	bool m_isTrophyShown = false;
	int m_trophyShowStartTime = 0;
	int m_totalScore = 0, m_comboScore = 0, m_currentTrickValue = 0;
	zaz::u32 m_currentTrickStartTime = 0, m_startPauseTime = 0;
	int m_comboMultiplier = 0;
	zaz::u32 m_pauseTime = 0;
	int m_multBonusScore = 0;
	zaz::scene::ISceneManager* m_sceneManager = nullptr;
	zaz::scene::ICameraSceneNode* m_camera = nullptr;
	zaz::scene::ISceneNode* m_unlockedItemObject = nullptr;
	int m_unlockedItemType = -1;
	int m_unlockedItemId = -1;
	bool m_callbackRegistered[HUD_MENU_NUM] = {};
	bool m_isRewardShown = false;

private:
	static zaz::scene::ISceneManager* deviceSceneManager();
	// Movie access.
	RudezeRA* movie() const;
	//! Text fields drawn over the rest of the HUD: on while the HUD plays, off while the challenge
	//! selection's own texts are shown.
	void setTextBuffering(bool on);
	void setVisible(swf::character* ch, bool visible);
	void gotoFrame(swf::character* ch, int frame);
	void playAnim(swf::character* ch, const char* label);
	void callWith(const char* function, const swf::as_value* args, int count);
	void raise(const IEvent& event);
	void playSound(const char* name);
	void setSkaterAnimating(bool animating);

	// Score.
	static bool isGrind(int trickText);
	void unlockTrophyOnce(int trophy, bool earned);

	// Stick.
	bool newTouchIn(int slot) const;
	bool anyNewTouch() const;
	bool isInputBlocked(const char* name) const;
	void releaseEverything(RudezeRA::Event& evt);
	//! The finger that lost the stick to blocked input holds it again, where the stick is, once input is open.
	void retakeStickLostToBlockedInput();
	void handleButton(RudezeRA::Event& evt, swf::character* button, bool* held, int type, bool focus);
	//! A or B on its lit frame while a finger holds it for the HUD, else on its idle one; other clips alone.
	void showButtonAsHeld(swf::character* ch);
	void handleChallengeButton(RudezeRA::Event& evt);
	void handleStick(RudezeRA::Event& evt);
	void sendStickEvent(RudezeRA::EventType type, float x, float y);
	void followStickFinger();
	void applyResets();
	void raiseStickOrAnywhere();
	void tickTimedTrickDisplay();
	//! The stick's touch area in its parent's coordinates, twips; all 0 without the area.
	void dpadBound(float* xMin, float* yMin, float* width, float* height);

	// Challenge windows.
	void fillChallengeValues();
	int challengeCount() const;
	void fillTrickValues(bool arrow, int* count);
	void measurePage(const char* text, int start, char* page);
	void tickTimer();
	void tickChallengeCancel();
	void tickLeaveTutorial();
	void chalSelected(const char* argument);
	void startChallenge(const char* argument);
	void exitChallengeWindow(const char* argument);
	void exitScreen2(const char* argument);
	void displayString(const char* argument);
	void switchMoveList(const char* argument);
	void exitChallenge(const char* argument);
	void callTut(const char*) {}
	void freezeTut(const char* argument);
	void exitTutorial(const char* argument);
	void skip(const char* argument);
	bool selectionPending() const;

	// Commands.
	void vpadMoving(const char* argument);
	void openIGM(const char* argument);
	void display3dReward(const char* argument);
	void teleport(const char* argument);
	void freezeMap(const char* argument);
	void freezeGameplay(const char* argument);
	void freeze(bool map, bool on);
	void setLanguage(const char* argument);
	void musicPlayer(const char* argument);
	void tickMusicPanel();
	void pauseForMenu();
	int constant(const char* table, const char* key) const;
	void removeRewardModel();

	struct Command
	{
		const char* name;
		void (HudMenu::*handle)(const char* argument);
	};
	static const Command COMMANDS[];
};

#endif
