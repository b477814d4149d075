// RunHudGame: the run's world manager and skater as the heads-up display, the pause menu and the script
// functions see them.
#ifndef GAME_STATES_RUN_HUD_GAME_H
#define GAME_STATES_RUN_HUD_GAME_H

#include "hud/IHudGame.h"
#include "menus/IPauseMenuGame.h"

class Challenge;
class Skater;
class WorldManager;

//! The HUD reads and writes its own records of the skater and the world (SkaterState, WorldState); the run
//! copies the shared fields in from the skater and the world before the HUD runs (Pull) and back once it
//! has run (Push). Operations that change the skater's tutorial and challenge state bring the HUD's record up
//! to date with it, so that the HUD reads the new state and its copy written back does not undo it.
class RunHudGame : public IHudGame, public IPauseMenuGame
{
public:
	explicit RunHudGame(WorldManager& world);

	//! The world's skater as the game's skater class; null without one.
	::Skater* GetSkater() const;
	//! The skater's and the world's fields into the HUD's records.
	void Pull();
	//! The fields the HUD writes back into the skater and the world.
	void Push();
	//! Pauses or resumes the tutorial in the skater and in the HUD's record alike: the pause menu opens from
	//! the HUD's button (between Pull and Push) and closes from the menu (outside them), and either copy
	//! alone would be overwritten by the other.
	void SetTutorialPaused(bool paused);

	// --- World and skater ---------------------------------------------------------------------------
	WorldState& World() override { return m_worldState; }
	SkaterState* Skater() override;
	//! The skater's scene node, which the replay player animates as well.
	zaz::scene::ISceneNode* SkaterRootNode() override;
	float GetSpeed() override;
	void SaveSkaterConfiguration() override;
	void StartChallenge() override;
	void ChallengeRespawn(bool finish) override;
	void ResetChallenge() override;
	void ResetCameraPos() override;
	void deinitChallenge() override;
	void SetChallengeTrickDesc(int pos) override;
	void Respawn(const char* gmap, const char* point) override;
	void SkipTutorial() override;
	void goToFirstTutorialBox() override;
	void resetForTutorial() override;
	void LeaveTutorial(bool isLeaving) override;
	void LoadAutomat(const char* graph) override;
	void FadeOut(float duration, int colour, bool overlay2D) override;
	void SetCameraAnim(const char* name) override;
	void SetNPCFXAnim(const char* clip) override;
	void StopCaravanShaking() override;
	zaz::scene::ISceneManager* WorldSceneManager() override;
	bool SkaterPosition(zaz::core::vector3df* position) override;
	void Render(zaz::scene::ICameraSceneNode* camera, bool optimise) override;

	// --- The running challenge ----------------------------------------------------------------------
	int ChallengeType() override;
	void PauseChallenge() override;
	void ResumeChallenge() override;
	void AddHighScore(int total) override;
	MegaRampState* MegaRamp() override;
	bool GetTrickCompleted(int pos) override;
	void ChangeLanguage() override;
	const char* ObjectiveText() override;

	// --- The pause menu ------------------------------------------------------------------------------
	//! The live pause menu (the class is named with :: here, where this method's name hides it).
	GameMenu* InGameMenu() override;
	void RefreshSkaterEquipment() override;
	void CatchUpWorld(float dt) override;
	void UpdateWorld() override;

	// --- Other models -------------------------------------------------------------------------------
	zaz::scene::ISceneNode* LoadRewardModel(zaz::scene::ISceneManager* scene, const char* mesh,
	                                        const char* anim) override;

private:
	//! The skater's running challenge; null without a skater or a challenge.
	Challenge* currentChallenge() const;
	//! Runs an operation on the skater between the HUD's record written into it and read back from it. The
	//! HUD calls these operations while it runs, between Pull and Push, when its record is current.
	template <typename Operation> void onSkater(Operation operation);

	::WorldManager& m_world;
	WorldState m_worldState;
	SkaterState m_skaterState;
};

#endif
