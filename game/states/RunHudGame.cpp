// RunHudGame: the HUD's records copied to and from the run's skater and world, and the HUD's and the pause
// menu's requests passed on to them.
#include "states/RunHudGame.h"

#include "camera/GenericCamera.h"
#include "challenge/Challenge.h"
#include "challenge/MegaRampChallenge.h"
#include "data/FileManager.h"
#include "menus/InGameMenu.h"
#include "npc/NPCFX.h"
#include "skate/Skater.h"
#include "world/AnimatedTriggerObject.h"
#include "world/World.h"
#include "world/WorldManager.h"

#include "ISceneManager.h"

#include <btBulletDynamicsCommon.h>

// Passes data and requests between the HUD or pause menu and a run. Pull fills two records, the
// HUD works on those, and Push copies a smaller set of fields back. Operations whose effect the
// HUD must see at once go through onSkater, which wraps them in Push and Pull; the others go
// straight to the skater, its challenge or the world. The skater is looked up through the world
// again for every request and is not stored, so a request that needs one does nothing, or returns
// null, false or another neutral value, while there is none. The world manager is held by
// reference and must outlive this object.
RunHudGame::RunHudGame(WorldManager& world) : m_world(world)
{
}

::Skater* RunHudGame::GetSkater() const
{
	// The cast gives null both when the world has no skater and when its skater is of another
	// class, so one null test covers both cases.
	return dynamic_cast<::Skater*>(m_world.GetSkater());
}

IHudGame::SkaterState* RunHudGame::Skater()
{
	// The record itself always exists, but it is handed out only while there is a skater, so its
	// old values are not taken for a live one.
	return GetSkater() ? &m_skaterState : nullptr;
}

void RunHudGame::Pull()
{
	// Two sources feed the world's record: the player's choices come from this single instance,
	// the fades and flags from the run's world manager. The leading :: is needed because the
	// method World hides the class name here.
	const ::World& choices = ::World::GetInstance();
	m_worldState.m_gameType = choices.m_gameType;
	m_worldState.m_character = choices.m_character;
	m_worldState.m_isFadeOutDone = m_world.m_isFadeOutDone;
	m_worldState.m_isTutorialRespawn = m_world.m_isTutorialRespawn;
	m_worldState.m_fadeInTime = m_world.m_fadeInTime;
	m_worldState.m_fadeOutTime = m_world.m_fadeOutTime;
	m_worldState.m_bCollisionUpdateDone = m_world.m_bCollisionUpdateDone;
	::Skater* skater = GetSkater();
	// Without a skater the skater's record keeps its last values; the world's record is already up
	// to date by now.
	if (!skater)
		return;
	// Not all of these fields travel back. Push leaves out m_isInTutorial, m_isInDialog,
	// m_valveChallengeCompleted and m_waitingStartTutoChallenge, so a change the HUD makes to them
	// is lost at the next Pull. A new field the HUD may write needs a line in both methods.
	m_skaterState.m_isInTutorial = skater->m_isInTutorial;
	m_skaterState.m_isInDialog = skater->m_isInDialog;
	m_skaterState.m_valveChallengeCompleted = skater->m_valveChallengeCompleted;
	m_skaterState.m_highestScore = skater->m_highestScore;
	m_skaterState.m_respawnChallenge = skater->m_respawnChallenge;
	m_skaterState.m_selectedCallengeId = skater->m_selectedCallengeId;
	m_skaterState.m_isInChallengeMenu = skater->m_isInChallengeMenu;
	m_skaterState.m_justHideUnlockedItem = skater->m_justHideUnlockedItem;
	m_skaterState.m_tutorialPress = skater->m_tutorialPress;
	m_skaterState.m_tutorialClosed = skater->m_tutorialClosed;
	m_skaterState.m_isTutorialPaused = skater->m_isTutorialPaused;
	m_skaterState.m_waitingStartTutoChallenge = skater->m_waitingStartTutoChallenge;
	m_skaterState.m_bNeedDisplayLeaveTutorial = skater->m_bNeedDisplayLeaveTutorial;
	m_skaterState.m_bDisplayingLeaveTutorial = skater->m_bDisplayingLeaveTutorial;
	m_skaterState.m_canStartShacking = skater->m_canStartShacking;
}

void RunHudGame::Push()
{
	// The one world field written back. It stands before the skater test so that it reaches the
	// world even without a skater.
	m_world.m_bCollisionUpdateDone = m_worldState.m_bCollisionUpdateDone;
	::Skater* skater = GetSkater();
	if (!skater)
		return;
	skater->m_highestScore = m_skaterState.m_highestScore;
	skater->m_respawnChallenge = m_skaterState.m_respawnChallenge;
	skater->m_selectedCallengeId = m_skaterState.m_selectedCallengeId;
	skater->m_isInChallengeMenu = m_skaterState.m_isInChallengeMenu;
	skater->m_tutorialPress = m_skaterState.m_tutorialPress;
	skater->m_tutorialClosed = m_skaterState.m_tutorialClosed;
	// The tutorial's window pauses the game and waits for a touch; the HUD shows the leave prompt.
	skater->m_isTutorialPaused = m_skaterState.m_isTutorialPaused;
	skater->m_bNeedDisplayLeaveTutorial = m_skaterState.m_bNeedDisplayLeaveTutorial;
	skater->m_bDisplayingLeaveTutorial = m_skaterState.m_bDisplayingLeaveTutorial;
	skater->m_justHideUnlockedItem = m_skaterState.m_justHideUnlockedItem;
	skater->m_canStartShacking = m_skaterState.m_canStartShacking;
}

void RunHudGame::SetTutorialPaused(bool paused)
{
	::Skater* skater = GetSkater();
	if (!skater)
		return;
	// Written to both copies so that neither a following Push nor a following Pull brings the old
	// value back.
	skater->m_isTutorialPaused = paused;
	m_skaterState.m_isTutorialPaused = paused;
}

zaz::scene::ISceneNode* RunHudGame::SkaterRootNode()
{
	// Asks the world directly instead of casting, so a skater of any class gives its node.
	return m_world.GetSkater() ? m_world.GetSkater()->GetRootSceneNode() : nullptr;
}

float RunHudGame::GetSpeed()
{
	::Skater* skater = GetSkater();
	return skater ? skater->GetSpeed() : 0.0f;
}

void RunHudGame::ChallengeRespawn(bool finish)
{
	if (::Skater* skater = GetSkater())
		skater->ChallengeRespawn(finish);
}

void RunHudGame::ResetChallenge()
{
	if (::Skater* skater = GetSkater())
		skater->ResetChallenge();
}

void RunHudGame::ResetCameraPos()
{
	// The world's camera is told even when there is no skater to reset.
	m_world.SetCameraAnim("");
	if (::Skater* skater = GetSkater())
		skater->ResetCameraPos();
}

template <typename Operation> void RunHudGame::onSkater(Operation operation)
{
	::Skater* skater = GetSkater();
	if (!skater)
		return;
	// The record goes in first so that the operation works on the HUD's latest values, and Pull
	// then fetches what it changed. With 500 in the skater and a new best of 700 in the record, a
	// save writes 700. Called while the record is out of date, this Push would put old values over
	// newer ones in the skater.
	Push();
	operation(*skater);
	Pull();
}

void RunHudGame::SaveSkaterConfiguration()
{
	// The HUD's fields (a new best score) reach the skater before its record is written, as the HUD writes them
	// into the skater.
	onSkater([](::Skater& skater) { skater.SaveSkaterConfiguration(); });
}

Challenge* RunHudGame::currentChallenge() const
{
	::Skater* skater = GetSkater();
	return skater ? skater->GetCurrentChallenge() : nullptr;
}

void RunHudGame::StartChallenge()
{
	onSkater([](::Skater& skater) { skater.StartChallenge(); });
}

void RunHudGame::deinitChallenge()
{
	onSkater([](::Skater& skater) { skater.deinitChallenge(); });
}

void RunHudGame::SetChallengeTrickDesc(int pos)
{
	if (::Skater* skater = GetSkater())
		skater->SetChallengeTrickDesc(pos);
}

void RunHudGame::SkipTutorial()
{
	onSkater([](::Skater& skater) { skater.SkipTutorial(); });
}

void RunHudGame::goToFirstTutorialBox()
{
	onSkater([](::Skater& skater) { skater.goToFirstTutorialBox(); });
}

void RunHudGame::resetForTutorial()
{
	onSkater([](::Skater& skater) { skater.resetForTutorial(); });
}

void RunHudGame::Respawn(const char* gmap, const char* point)
{
	if (::Skater* skater = GetSkater())
		skater->Respawn(gmap, point);
}

// The answer closes the prompt and may end the tutorial: the HUD's record takes that in, so that its copy,
// written back once the HUD has run, does not open the prompt again.
void RunHudGame::LeaveTutorial(bool isLeaving)
{
	onSkater([isLeaving](::Skater& skater) { skater.LeaveTutorial(isLeaving); });
}

void RunHudGame::LoadAutomat(const char* graph)
{
	// The graph is named by the caller but loaded by id, so the name is turned into one first.
	if (::Skater* skater = GetSkater())
		skater->LoadAutomat(FileManager::GetId(graph), true);
}

void RunHudGame::FadeOut(float duration, int colour, bool overlay2D)
{
	m_world.FadeOut(duration, colour, overlay2D);
}

void RunHudGame::SetCameraAnim(const char* name)
{
	m_world.SetCameraAnim(name);
}

// Without a challenge giver near (or in a park without givers) no effect plays.
void RunHudGame::SetNPCFXAnim(const char* clip)
{
	if (m_world.m_currentNPCFX)
		m_world.m_currentNPCFX->SetAnim(clip, false, 200, 1.0f);
}

// The request is class-wide: a level without the caravan never reads it.
void RunHudGame::StopCaravanShaking()
{
	AnimatedTriggerObject::StopCaravanShaking();
}

zaz::scene::ISceneManager* RunHudGame::WorldSceneManager()
{
	// The level's own scene manager comes first; the default one serves while no level provides
	// one.
	return m_world.GetLevelSceneManager() ? m_world.GetLevelSceneManager() : m_world.m_defaultSceneManager;
}

bool RunHudGame::SkaterPosition(zaz::core::vector3df* position)
{
	if (!m_world.GetSkater())
		return false;
	// The position is optional: a caller may pass null just to ask whether there is a skater. On
	// false it is left untouched.
	if (position)
		*position = m_world.GetSkater()->GetWorldPosition();
	return true;
}

void RunHudGame::Render(zaz::scene::ICameraSceneNode* camera, bool optimise)
{
	// The wrapper around the caller's scene camera lives on the stack, so it is valid for this one
	// render only.
	GenericCamera view(WorldSceneManager(), camera);
	m_world.Render(&view, optimise);
}

int RunHudGame::ChallengeType()
{
	const Challenge* challenge = currentChallenge();
	// NO_CHALLENGE stands both for a missing skater and for a skater without a challenge.
	return challenge ? challenge->m_type : NO_CHALLENGE;
}

void RunHudGame::PauseChallenge()
{
	if (Challenge* challenge = currentChallenge())
		challenge->Pause();
}

void RunHudGame::ResumeChallenge()
{
	if (Challenge* challenge = currentChallenge())
		challenge->Resume();
}

void RunHudGame::AddHighScore(int total)
{
	if (::Skater* skater = GetSkater())
		skater->AddChallengeScore(total);
}

IHudGame::MegaRampState* RunHudGame::MegaRamp()
{
	// Casting null gives null, so the result is null without a skater, without a challenge and for
	// a challenge of another kind.
	return dynamic_cast<MegaRampChallenge*>(currentChallenge());
}

bool RunHudGame::GetTrickCompleted(int pos)
{
	::Skater* skater = GetSkater();
	return skater && skater->GetChallengeTrickCompleted(pos);
}

void RunHudGame::ChangeLanguage()
{
	if (::Skater* skater = GetSkater())
		skater->ChangeChallengeLanguage();
}

const char* RunHudGame::ObjectiveText()
{
	::Skater* skater = GetSkater();
	// Without a skater the text is empty, not null, so it can be used as a string either way.
	return skater ? skater->GetChallengeObjectiveText() : "";
}

GameMenu* RunHudGame::InGameMenu()
{
	return ::InGameMenu::s_inGameMenu;
}

void RunHudGame::RefreshSkaterEquipment()
{
	if (::Skater* skater = GetSkater())
	{
		skater->initCharacterStats();
		skater->AssembleSkateboard();
	}
}

void RunHudGame::CatchUpWorld(float dt)
{
	if (::Skater* skater = GetSkater())
	{
		// The rays need the physics world and are skipped without one; the step after physics runs
		// regardless.
		if (btDiscreteDynamicsWorld* dynamics = m_world.GetDynamicsWorld())
			skater->CastAllRays(dynamics, dt);
		// Seconds become whole milliseconds and the fraction is dropped: 0.0167 gives 16, and
		// anything under 0.001 gives 0.
		skater->UpdatePostPhysic(static_cast<int>(dt * 1000.0f));
	}
	// Runs after the skater has caught up, and also when there is no skater.
	m_world.Update();
}

void RunHudGame::UpdateWorld()
{
	m_world.Update();
}

// Equipment reward models belong to the pause menu's and main menu's showrooms; a run without them shows the
// reward's picture and name only.
zaz::scene::ISceneNode* RunHudGame::LoadRewardModel(zaz::scene::ISceneManager*, const char*, const char*)
{
	return nullptr;
}
