// IHudGame: what the heads-up display reaches of the level world, the skater, the running challenge and the
// pause menu, with the names those objects give their fields and operations.
#ifndef GAME_HUD_I_HUD_GAME_H
#define GAME_HUD_I_HUD_GAME_H

#include "vector3d.h"

class GameMenu;

namespace zaz
{
namespace scene
{
class ICameraSceneNode;
class ISceneManager;
class ISceneNode;
} // namespace scene
} // namespace zaz

//! The game installs one implementation in s_game while a run is loaded; without one the HUD acts as if
//! no skater, no challenge and no world existed.
class IHudGame
{
public:
	//! Challenge kinds the HUD tells apart.
	enum ChallengeType
	{
		NO_CHALLENGE = -1,
		TYPE_HIGHSCORE = 0,
		TYPE_TRICK_LIST = 1,
		TYPE_FAN_TRICK_LIST = 2,
		TYPE_KING_OF_THE_HILL = 6,
		TYPE_TUTORIAL = 12,
		TYPE_MEGA_RAMP = 14
	};

	//! The skater's fields the HUD reads and writes.
	struct SkaterState
	{
		bool m_isInTutorial = false;
		int m_highestScore = 0;
		bool m_valveChallengeCompleted = false;
		bool m_waitingStartTutoChallenge = false;
		bool m_isInDialog = false;
		bool m_startBlockingKeyPresses = false;
		bool m_needStartChallengeMenu = false;
		char m_alertText[100] = {};
		int m_challengeNameId = 0;
		bool m_justHideUnlockedItem = false;
		bool m_respawnChallenge = false;
		bool m_blockedKeyPress = false;
		bool m_tutorialPress = false;
		bool m_tutorialClosed = false;
		bool m_isInChallengeMenu = false;
		int m_selectedCallengeId = -1;
		bool m_isTutorialPaused = false;
		bool m_bNeedDisplayLeaveTutorial = false;
		bool m_bDisplayingLeaveTutorial = false;
		bool m_canStartShacking = false;
	};

	//! The world's and the game context's fields the HUD reads and writes.
	struct WorldState
	{
		int m_gameType = 1; // 1 free ride, 2 career
		int m_character = 0;
		bool m_isFadeOutDone = true;
		bool m_isTutorialRespawn = false;
		float m_fadeInTime = 0.0f;
		float m_fadeOutTime = 0.0f;
		bool m_bCollisionUpdateDone = true;
		int m_currentMiddle = 0;
	};

	//! A running mega-ramp challenge's scoring fields.
	struct MegaRampState
	{
		bool m_grinded = false;
		bool m_inAirFromRamp = false;
		int m_nbScore = 0;
	};

	static IHudGame* s_game;

	virtual ~IHudGame() = default;

	// --- World and skater ---------------------------------------------------------------------------
	virtual WorldState& World() = 0;
	//! Null while the world has no skater.
	virtual SkaterState* Skater() = 0;
	//! The skater's root scene node; null without one.
	virtual zaz::scene::ISceneNode* SkaterRootNode() = 0;
	virtual float GetSpeed() = 0;
	virtual void SaveSkaterConfiguration() = 0;
	virtual void StartChallenge() = 0;
	virtual void ChallengeRespawn(bool finish) = 0;
	virtual void ResetChallenge() = 0;
	virtual void ResetCameraPos() = 0;
	virtual void deinitChallenge() = 0;
	virtual void SetChallengeTrickDesc(int pos) = 0;
	virtual void Respawn(const char* gmap, const char* point) = 0;
	virtual void SkipTutorial() = 0;
	virtual void goToFirstTutorialBox() = 0;
	virtual void resetForTutorial() = 0;
	virtual void LeaveTutorial(bool finished) = 0;
	//! The skater's running state graph replaced by the compiled graph of that resource name.
	virtual void LoadAutomat(const char* graph) = 0;
	virtual void FadeOut(float duration, int colour, bool overlay2D) = 0;
	//! An empty name returns to the chase camera.
	virtual void SetCameraAnim(const char* name) = 0;
	//! The current challenge giver's effect plays the clip once (time 200, scale 1).
	virtual void SetNPCFXAnim(const char* clip) = 0;
	virtual void StopCaravanShaking() = 0;
	//! The world's current scene manager, or its default one; null without a world.
	virtual zaz::scene::ISceneManager* WorldSceneManager() = 0;
	//! The skater's world position; false without a skater.
	virtual bool SkaterPosition(zaz::core::vector3df* position) = 0;
	//! Renders the level through the camera (a camera of WorldSceneManager()).
	virtual void Render(zaz::scene::ICameraSceneNode* camera, bool optimise) = 0;

	// --- The running challenge ----------------------------------------------------------------------
	//! A ChallengeType; NO_CHALLENGE when none runs.
	virtual int ChallengeType() = 0;
	virtual void PauseChallenge() = 0;
	virtual void ResumeChallenge() = 0;
	//! A high-score or king-of-the-hill challenge takes a landed total.
	virtual void AddHighScore(int total) = 0;
	//! Null unless a mega-ramp challenge runs.
	virtual MegaRampState* MegaRamp() = 0;
	//! Line pos (from 1) of a trick-list or tutorial challenge is done.
	virtual bool GetTrickCompleted(int pos) = 0;
	//! A trick-list or tutorial challenge rewrites its texts in the new language.
	virtual void ChangeLanguage() = 0;
	//! The running challenge's objective text; "" when none.
	virtual const char* ObjectiveText() = 0;

	// --- Other menus and models ---------------------------------------------------------------------
	//! The pause menu; null when it does not exist.
	virtual GameMenu* InGameMenu() = 0;
	//! An animated equipment model (mesh and animation files) under the scene manager's root, playing; null
	//! when it cannot be loaded. The caller removes the node from its parent when done.
	virtual zaz::scene::ISceneNode* LoadRewardModel(zaz::scene::ISceneManager* scene, const char* mesh,
	                                                const char* anim) = 0;
};

#endif
