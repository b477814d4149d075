// GS3DStuff: the run's game events (the HUD's share goes through its router), the development keys, and
// opening and closing the pause menu.
#include "states/GS3DStuff.h"

#include "audio/SoundManager.h"
#include "controls/CControlManager.h"
#include "core/Application.h"
#include "data/FileManager.h"
#include "events/EventManager.h"
#include "events/GameEvents.h"
#include "hud/HudEventRouter.h"
#include "hud/HudMenu.h"
#include "menus/InGameMenu.h"
#include "replay/ReplayManager.h"
#include "skate/Skater.h"
#include "states/RunHudGame.h"
#include "world/WorldManager.h"

#include "Keycodes.h"

namespace
{
// Turns game events, development keys and menu requests into changes of the run. An event acts on
// the run first and then goes to the HUD's router, with the HUD's records refreshed before and
// copied back after. ShowMenu moves between play and the pause menu, changing the flags that
// update and draw read together with the HUD, challenge, replay and controls. A language change or
// a return to the main menu is only started here; later updates carry it out.
const char* const PAUSE_SOUND = "mem_sfx_menu_pause_wav";

bool isFreshPress(const EvKeyboard& key)
{
	// A held key's repeat arrives with both flags set, so it is neither a fresh press nor a
	// release.
	return key.pressed && !key.wasPressed;
}

bool isRelease(const EvKeyboard& key)
{
	return key.wasPressed && !key.pressed;
}
} // namespace

// The run's own action comes first, then the HUD's call of the same event (through its router), between
// copies of the skater's and the world's fields to and from the HUD's records.
bool GS3DStuff::onEvent(const IEvent* event, const EventManager* bus)
{
	if (!event)
		return false;
	if (m_hudGame)
		m_hudGame->Pull();
	runAction(*event);
	if (m_hudRouter)
		m_hudRouter->onEvent(event, bus);
	if (m_hudGame)
		m_hudGame->Push();
	return false;
}

void GS3DStuff::runAction(const IEvent& event)
{
	Skater* skater = m_hudGame ? m_hudGame->GetSkater() : nullptr;
	IHudGame::SkaterState* hudSkater = m_hudGame ? m_hudGame->Skater() : nullptr;
	switch (event.getEventID())
	{
	case EventId::EvKeyboard:
		// The event id is what vouches for the concrete type, so each cast has to stay under the
		// id of its own class.
		onKey(static_cast<const EvKeyboard&>(event));
		break;
	case EventId::EvBalanceInit:
		m_isbalance = true;
		break;
	case EventId::EvBalanceDeinit:
		m_isbalance = false;
		break;
	case EventId::EvHideChallengeButton:
		if (m_worldManager)
			m_worldManager->NPCCheering(false);
		break;
	case EventId::EvShowDialogHud:
		if (m_worldManager)
			m_worldManager->SetCutscene(true);
		Application::GetInstance().m_bIsHUDShow = true;
		break;
	case EventId::EvHideDialogHud:
		if (m_worldManager)
		{
			m_worldManager->SetCutscene(false);
			m_worldManager->NPCTalking(false);
		}
		Application::GetInstance().m_bIsHUDShow = false;
		break;
	case EventId::EvShowDialog:
		if (m_worldManager)
			m_worldManager->NPCTalking(true);
		break;
	case EventId::EvShowGetPages:
		if (m_hudRouter)
		{
			// runAction runs before the router gets this event, so the flags are those the HUD
			// held beforehand. Without a router both members keep their last values, and the
			// skater is given those.
			const int flags = m_hudRouter->GetDialogPageFlags();
			m_hasChallengePrevPage = (flags & HudMenu::CHALLENGE_PREV) != 0;
			m_hasChallengeNextPage = (flags & HudMenu::CHALLENGE_NEXT) != 0;
		}
		if (skater)
			skater->SetChallengePages(m_hasChallengeNextPage, m_hasChallengePrevPage);
		break;
	case EventId::EvPauseGame:
	case EventId::EvResumeGame:
		// Only the HUD's record changes here; the Push that ends onEvent copies the records back.
		if (hudSkater)
			hudSkater->m_isTutorialPaused = event.getEventID() == EventId::EvPauseGame;
		break;
	case EventId::EvSetLanguageInGame:
		StartIncrementalTxtLoading(static_cast<const EvSetLanguageInGame&>(event).m_lang);
		break;
	default:
		break;
	}
}

void GS3DStuff::onKey(const EvKeyboard& key)
{
	Skater* skater = m_hudGame ? m_hudGame->GetSkater() : nullptr;
	switch (key.code)
	{
	case zaz::KEY_KEY_B:
		if (isFreshPress(key) && m_worldManager)
			m_worldManager->SetCameraAnim("cinematic03");
		break;
	case zaz::KEY_KEY_F:
		if (isFreshPress(key) && skater)
			skater->ChangeFacing();
		break;
	case zaz::KEY_KEY_G:
		if (isFreshPress(key) && skater)
		{
			skater->PrepareChangeGoofiness();
			skater->ChangeGoofiness();
		}
		break;
	case zaz::KEY_KEY_H:
		// Every H event but a fresh press: a press and release toggles once, each repeat of a held key once.
		if (!isFreshPress(key))
			m_hideHud = !m_hideHud;
		break;
	case zaz::KEY_KEY_I:
		if (isFreshPress(key) && m_worldManager)
			m_worldManager->TestLeak();
		break;
	case zaz::KEY_KEY_M:
		if (isFreshPress(key) && m_inGameMenu)
		{
			if (SoundManager* sounds = Application::GetInstance().m_soundManager)
			{
				// m_isInMenu still holds the old state, because ShowMenu flips it further down:
				// true means this press is closing the menu.
				if (m_isInMenu)
					sounds->ResumeAllSounds(sounds->m_pausedBGMId);
				else
				{
					sounds->playEx(FileManager::GetId(PAUSE_SOUND), nullptr, false, 1.0f, 0, 1.0f, nullptr);
					sounds->PauseAllSounds(PAUSE_SOUND);
				}
			}
			ShowMenu(!m_isInMenu);
		}
		break;
	case zaz::KEY_KEY_N:
		if (isFreshPress(key) && m_worldManager)
			m_worldManager->SetCameraAnim("cinematic01");
		break;
	case zaz::KEY_KEY_O:
		// A repeat matches neither branch, so holding O does not start the clip again.
		if (m_worldManager && isFreshPress(key))
			m_worldManager->SetCameraAnim("cinematic04");
		else if (m_worldManager && isRelease(key))
			m_worldManager->SetCameraAnim("");
		break;
	default:
		break;
	}
}

void GS3DStuff::ShowMenu(bool show)
{
	// Asking for the present state does nothing, so the HUD, the replay and the challenge are not
	// paused or resumed twice in a row.
	if (show == m_isInMenu)
		return;
	Application& app = Application::GetInstance();
	// One value sets all three, which overrides the H key: a HUD hidden by hand before the menu
	// opened is shown again once it closes.
	m_isInMenu = m_hideHud = app.m_bIsInIGM = show;
	if (m_hudGame)
		m_hudGame->SetTutorialPaused(show);
	if (show)
	{
		if (HudMenu::m_hudMenu)
		{
			HudMenu::m_hudMenu->PauseGame();
			HudMenu::m_hudMenu->ResetMusicPlayer();
		}
		if (app.m_replayManager)
			app.m_replayManager->Pause();
		if (m_hudGame)
			m_hudGame->PauseChallenge();
	}
	else
	{
		if (HudMenu::m_hudMenu)
			HudMenu::m_hudMenu->ResumeGame();
		// The challenge and the replay resume in the reverse of the order in which they were
		// paused.
		if (m_hudGame)
			m_hudGame->ResumeChallenge();
		if (app.m_replayManager)
			app.m_replayManager->Resume();
	}
	if (app.m_controlMan)
		app.m_controlMan->SetEnabled(!show);
	if (m_inGameMenu)
	{
		m_inGameMenu->SetEnabled(show);
		if (show)
			m_inGameMenu->ReloadSkaterConfig();
	}
	Application::ShowStatusBar(show);
}

void GS3DStuff::ShowMainMenu()
{
	// Only a flag, so the state is not torn down underneath the caller; update() makes the switch
	// once no loading is under way.
	m_gotoMainMenu = true;
	Application::ShowStatusBar(false);
}
