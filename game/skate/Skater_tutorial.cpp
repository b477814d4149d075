// Skater tutorial: the ten boxes of a new career's tutorial (dialogues, instruction windows and the five
// tutorial stages), the per-step transitions on the player's touches, skipping, leaving and the saved
// record of it; and the intro and outro starters.
#include "skate/Skater.h"

#include "camera/ChaseCamera.h"
#include "controls/CControlManager.h"
#include "core/Application.h"
#include "data/FileManager.h"
#include "events/GameEvents.h"
#include "hud/IHudGame.h"
#include "menus/GameMenu.h"
#include "skate/SkaterConfiguration.h"
#include "skate/SkaterResource.h"
#include "skate/SkaterRideHooks.h"
#include "skate/SkaterServices.h"
#include "world/AnimatedTriggerObject.h"
#include "world/WorldManager.h"

namespace
{
//! The tutor's portrait in the dialogue boxes.
const int TUTOR_IMAGE = 6;
//! The generic characters never get the tutorial.
const int FIRST_GENERIC_CHARACTER = 6, LAST_GENERIC_CHARACTER = 7;
//! The challenge whose giver stands at the caravan.
const int CARAVAN_CHALLENGE = 10;
//! A finished stage waits this long (ms) before the next box.
const zaz::u32 STAGE_END_DELAY = 2500;
//! How far around the camera the world switches its bodies on after a skip.
const float CAREER_START_BODIES_RANGE = 400.0f;

constexpr int T(int entry)
{
	return 3 * 65536 + entry;
}

void releaseAllKeys()
{
	if (CControlManager* controls = Application::GetInstance().m_controlMan)
		controls->ReleaseAllKeys();
}

void showGivers(bool show)
{
	if (WorldManager* world = WorldManager::GetInstance())
		world->ShowNPCs(show);
}

//! The pause menu, which keeps the font cache's glyphs; null outside a run.
GameMenu* pauseMenu()
{
	return IHudGame::s_game ? IHudGame::s_game->InGameMenu() : nullptr;
}
} // namespace

const Skater::tutorialBox Skater::tutBox[TUTORIAL_BOXES] = {
    {-1, -1, T(184), 1, false, false, -1},    {-1, -1, T(185), 1, false, false, -1},
    {1, T(189), T(191), 1, false, false, 41}, {2, T(193), T(195), 1, false, false, 42},
    {3, T(199), T(200), 2, false, false, -1}, {4, T(199), T(201), 1, false, false, 43},
    {5, T(203), T(204), 1, false, true, -1},  {6, T(203), T(205), 1, false, false, 44},
    {7, T(203), T(205), 1, false, false, 45}, {-1, -1, T(207), 1, false, false, -1},
};

bool Skater::isGenericCharacter()
{
	const int character = SkaterServices::Get().Character();
	return character >= FIRST_GENERIC_CHARACTER && character <= LAST_GENERIC_CHARACTER;
}

void Skater::initChallengeDialog()
{
	raise(EvHideObjectives());
	raise(EvHideChallengeTrickList());
	raise(EvShowDialogHud());
	raise(EvHideChallengeButton());
	m_isInDialog = true;
	if (m_challengeId == CARAVAN_CHALLENGE && m_canStartShacking)
	{
		AnimatedTriggerObject::SetCaravanShaking(true);
		m_canStartShacking = false;
	}
	m_startBlockingKeyPresses = false;
}

void Skater::endChallengeDialog()
{
	raise(EvHideDialogHud());
	LoadPlayerAutomat();
	m_isInDialog = false;
	// The intro's dialogue hands the first run over to the tutorial.
	if (m_justFinishedIntro && !m_hasSeenTutorial)
		StartTutorial();
	m_isInOutro = false;
}

void Skater::StartTutorial()
{
	if (isGenericCharacter())
	{
		SaveTutorial();
		raise(EvHideSkipTutorial());
		return;
	}
	m_tutorialPress = true;
	if (!m_isInDialog)
		initChallengeDialog();
	raise(EvShowDialog(tutBox[m_currentTutorial].textId, TUTOR_IMAGE, nullptr));
	m_isInTutorial = true;
	m_waitingTutorialInput = true;
	showGivers(false);
	m_isFirstTutorialDelay = SkaterServices::Get().Now();
	m_isAllKeyPressed = false;
	raise(EvHideMapIcon());
	Application::GetInstance().m_bIsOnIntro = false;
}

void Skater::GotoNextTutorial()
{
	if (m_currentTutorial + 1 >= TUTORIAL_BOXES)
	{
		endTutorial();
		return;
	}
	const tutorialBox& box = tutBox[++m_currentTutorial];
	m_challengeId = box.challengeId;
	if (box.challengeId >= 0)
	{
		m_waitingTutorialInput = false;
		if (m_tutorialTitleId == -1)
		{
			raise(EvHideDialogHud());
			m_isInDialog = false;
		}
		showInstructions(box);
	}
	else if (box.titleId == -1)
	{
		m_waitingTutorialInput = true;
		if (m_prevChallengeId >= 0)
		{
			raise(EvHideTutorialHud());
			m_isInChallenge = false;
		}
		raise(EvHideObjectives());
		raise(EvHideChallengeTrickList());
		if (!m_isInDialog)
			initChallengeDialog();
		raise(EvShowDialog(box.textId, TUTOR_IMAGE, nullptr));
	}
	else
		showInstructions(box);
	m_prevChallengeId = m_challengeId;
	m_tutorialTitleId = box.titleId;
}

void Skater::showInstructions(const tutorialBox& box)
{
	raise(EvHideSkipTutorial());
	if (box.titleId != m_tutorialTitleId)
		raise(EvShowTutorialHud());
	if (WorldManager* world = WorldManager::GetInstance())
		world->m_fadeInTime = world->m_fadeOutTime = -1.0f;
	raise(EvShowTutorialText(box.flashid, box.textId, nullptr, box.titleId, nullptr, box.framenum, box.loop, box.blink));
}

void Skater::endTutorial()
{
	raise(EvHideDialogHud());
	m_isInDialog = m_waitingTutorialInput = m_isInTutorial = false;
	deinitChallenge();
	m_isInChallenge = false;
	showGivers(true);
	raise(EvTrickCompleted(0));
	SaveTutorial();
	raise(EvHideSkipTutorial());
	raise(EvShowMapIcon());
	m_waitingStartTutoChallenge = false;
	Application::GetInstance().m_bIsOnIntro = false;
}

void Skater::goToFirstTutorialBox()
{
	m_waitingTutorialInput = true;
	int first = m_currentTutorial;
	while (first > 0 && first < TUTORIAL_BOXES && tutBox[first - 1].titleId == tutBox[first].titleId)
		--first;
	m_currentTutorial = first - 1;
	GotoNextTutorial();
}

void Skater::SaveTutorial()
{
	const int character = SkaterServices::Get().Character();
	const SkaterResource* resource = GetSkaterResource(static_cast<unsigned>(character));
	m_hasSeenTutorial = true;
	if (!resource)
		return;
	SkaterConfiguration record;
	record.m_skaterId = character;
	record.Load(resource->m_saveFile);
	record.m_tutorial = 1;
	record.Save(resource->m_saveFile);
}

void Skater::LeaveTutorial(bool isLeaving)
{
	if (isLeaving)
	{
		raise(EvShowScore());
		raise(EvHideTutorialHud());
		raise(EvHideChallengeTrickList());
		raise(EvHideChallengeButton());
		deinitChallenge();
		m_isInChallenge = m_waitingTutorialInput = m_isInTutorial = m_isInDialog = false;
		m_challengeId = -1;
		showGivers(true);
		SaveTutorial();
		raise(EvShowMapIcon());
		// Intended: wrong result: the question also comes up as the skater rides over the level's edge; left falling there, it fell until the fall's respawn, its controls hidden all the while.
		if (fallsWithNoLandingAhead())
			Respawn(DEFAULT_START_MAP, DEFAULT_START_POINT);
		// Intended: wrong result: the answer let the skater roll on at the pace it rode out of the street with, the stick let go to answer, and carried it off the park's open edge before the player's hand was back on it; it stops where the question held it, as staying stands it still.
		SetMaxSpeedIndice(0);
	}
	else
	{
		Respawn(DEFAULT_START_MAP, "SpawnPoint_01_Position");
		if (WorldManager* world = WorldManager::GetInstance())
		{
			world->m_bCollisionUpdateDone = false;
			world->Update();
		}
	}
	m_bDisplayingLeaveTutorial = false;
}

//! Stands the skater on the ground at the career's start point and lets the world switch on the bodies
//! around the camera's view of it.
void Skater::placeAtCareerStart()
{
	LevelObject::Init(DEFAULT_START_MAP, DEFAULT_START_POINT);
	InitPhysic();
	SetOnGround(m_world);
	if (WorldManager* world = WorldManager::GetInstance())
		world->UpdateCollision(m_camera ? m_camera->GetCamera() : nullptr, CAREER_START_BODIES_RANGE, false);
}

void Skater::SkipTutorial()
{
	if (GameMenu* menu = pauseMenu())
		menu->PreloadGlyphsInGame();
	Application::GetInstance().m_bIsOnIntro = false;
	m_waitingTutorialInput = false;
	m_justFinishedIntro = m_hasShownIntro = true;
	m_challengeId = -1;
	m_isInChallenge = false;
	m_PowerSlideAngleSpeed = 0.0f;
	m_previousAngleChange = 0.0f;
	m_previousAxisChange = btVector3(0, 0, 1);
	m_inAirFromVert = m_jumpingOnRamp = m_landingTargetIsWater = false;
	m_vertAirSpeedId = GetMaxSpeedIndice() - 1; // -1 when stopped or between classes
	m_landingDeltaTime = 0.0f;
	showGivers(true);
	SaveSkaterConfiguration();
	raise(EvResumeGame());
	raise(EvHideObjectives());
	raise(EvHideChallengeTrickList());
	raise(EvHideTutorialHud());
	if (m_isInDialog)
	{
		raise(EvHideDialogHud());
		m_isInDialog = false;
	}
	m_waitingStartTutoChallenge = true;
	placeAtCareerStart();
	LoadAutomat(FileManager::GetId("player.graphml"), true);
	// The intro's cinematic ends with it.
	if (WorldManager* world = WorldManager::GetInstance())
	{
		world->UnloadAutomat();
		world->SetCameraAnim("");
	}
	if (!m_isInTutorial)
	{
		StartTutorial();
		return;
	}
	m_isInTutorial = false;
	raise(EvHideSkipTutorial());
	SaveTutorial();
	raise(EvShowMapIcon());
	m_waitingStartTutoChallenge = false;
}

void Skater::initIntro()
{
	LoadAutomat(FileManager::GetId("Intro.graphml"), true);
	m_hasShownIntro = true;
	SaveSkaterConfiguration();
	m_justFinishedIntro = true;
	Application::GetInstance().m_bIsOnIntro = true;
	if (GameMenu* menu = pauseMenu())
		menu->PreloadGlyphsIntro();
}

void Skater::initOutro()
{
	LoadAutomat(FileManager::GetId("Outro.graphml"), true);
	m_hasShownOutro = m_isInOutro = true;
	SaveSkaterConfiguration();
}

// The transitions between boxes; the first that applies acts. True when one did.
bool Skater::updateTutorial()
{
	const SkaterRideHooks& hooks = SkaterRideHooks::Get();
	if (!hooks.FadeOutDone() || hooks.IsRespawning())
		return false;
	const zaz::u32 now = SkaterServices::Get().Now();
	const bool touched = m_isAllKeyPressed;
	if (m_currentTutorial + 2 > TUTORIAL_BOXES - 1 && m_waitingTutorialInput && m_isInTutorial && !m_tutorialRespawn &&
	    now - m_challengeStartTime > STAGE_END_DELAY)
	{
		m_tutorialClosed = false;
		m_tutorialPress = true;
		releaseAllKeys();
		m_isWallCollision = m_isNeedSlowingAfterWallCollision = m_isSlowingAfterWallCollision = false;
		m_timeSlowAfterCollision = 0.0f;
		if (WorldManager* world = WorldManager::GetInstance())
			world->m_isTutorialRespawn = true;
		hooks.StartRespawn();
		m_tutorialRespawn = true;
		return true;
	}
	if (m_isTutorialPaused && m_waitingTutorialInput && touched && m_challengeId == -1 && m_tutorialTitleId > 0)
	{
		nextBox();
		m_isAllKeyPressed = false;
		m_waitingStartTutoChallenge = true;
		return true;
	}
	if (m_waitingStartTutoChallenge && m_isTutorialPaused && m_challengeId >= 0 && touched && !m_initialTutoChallenge)
	{
		m_tutorialPress = m_tutorialClosed = true;
		releaseAllKeys();
		raise(EvResumeGame());
		raise(EvReduceTutorialHud());
		initChallenge();
		m_initialTutoChallenge = true;
		m_waitingStartTutoChallenge = false;
		m_waitingTutorialUp = m_challengeId == 41;
		if (m_waitingTutorialUp)
			if (CControlManager* controls = Application::GetInstance().m_controlMan)
				controls->PressUp();
		return true;
	}
	if (m_isTutorialPaused && touched && m_challengeId != -1 && m_initialTutoChallenge)
	{
		m_tutorialClosed = m_tutorialPress = true;
		releaseAllKeys();
		raise(EvResumeGame());
		raise(EvHideObjectives());
		raise(EvHideChallengeTrickList());
		raise(EvReduceTutorialHud());
		m_waitingStartTutoChallenge = false;
		raise(EvRefreshChallengeTrickList());
		return true;
	}
	if (!m_isTutorialPaused && m_waitingTutorialInput && touched && m_challengeId == -1)
	{
		if (m_currentTutorial > 2)
			raise(EvHideTutorialHud());
		m_isAllKeyPressed = false;
		m_waitingStartTutoChallenge = true;
		nextBox();
		return true;
	}
	// Intended: wrong result: the next lesson's window came up while the skater was in the air (a second ollie after the lesson's), and held it frozen there; it waits for the skater to stand on the ground.
	if (!m_isTutorialPaused && m_waitingTutorialInput && m_challengeId >= 0 && now - m_challengeStartTime > STAGE_END_DELAY &&
	    OnGround())
	{
		m_waitingStartTutoChallenge = true;
		nextBox();
		m_challengeStartTime = 0;
		return true;
	}
	return false;
}

void Skater::nextBox()
{
	m_tutorialClosed = false;
	m_tutorialPress = true;
	releaseAllKeys();
	GotoNextTutorial();
	if (m_currentTutorial < TUTORIAL_BOXES && tutBox[m_currentTutorial].titleId != -1 && m_isInTutorial)
		raise(EvPauseGame());
}
