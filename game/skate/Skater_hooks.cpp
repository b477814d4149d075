// Skater pop-up timing: the movement step decides when the heads-up display shows an unlocked trophy (at most every 100
// ms while one waits and nothing else holds the screen) and when it hides it again.
#include "skate/Skater.h"

#include "core/Application.h"
#include "data/PyDataConstants.h"
#include "events/EventManager.h"
#include "events/GameEvents.h"
#include "hud/HudMenu.h"
#include "hud/IHudGame.h"
#include "skate/SkaterServices.h"

namespace
{
//! A waiting trophy is offered to the display at most this often (ms).
const int SHOW_RETRY_MS = 100;

int trophyConstant(const char* key)
{
	const PyDataConstants* constants = Application::GetInstance().m_pydataConstants;
	return constants ? constants->getConstant("Trophy", key) : 0;
}

} // namespace

void Skater::UpdateTrophyHooks()
{
	// The trophy tracker's feats (rainbow grind, sky dive, pool landing, rail rider, car riding, jumps) join the step
	// when trophies are built; the pop-up that announces them runs now.
	UpdateTrophyPopup();
}

void Skater::UpdateTrophyPopup()
{
	HudMenu* hud = HudMenu::m_hudMenu;
	if (!hud)
		return;
	Application& app = Application::GetInstance();
	const bool challenge = IHudGame::s_game && IHudGame::s_game->ChallengeType() != IHudGame::NO_CHALLENGE;
	const bool mayShow =
	    !challenge && hud->m_unlockedItemType == -1 && !m_isInChallengeMenu && !hud->m_isPaused && !m_isInDialog;
	const int now = static_cast<int>(SkaterServices::Get().Now());
	if (!hud->IsUnlockedTrophyShown())
	{
		if (!app.HasUnlockedTrophy())
			return;
		if (!mayShow)
		{
			hud->m_trophyShowStartTime = 0;
		}
		else if (hud->m_trophyShowStartTime == 0)
		{
			hud->m_trophyShowStartTime = now;
		}
		else if (app.GetUnlockedTrophy() != -1 && now - hud->m_trophyShowStartTime > SHOW_RETRY_MS)
		{
			hud->m_trophyShowStartTime = now;
			raise(EvShowUnlockedTrophy(app.GetUnlockedTrophy()));
		}
		return;
	}
	const int elapsed = now - hud->m_trophyShowStartTime;
	if (elapsed >= trophyConstant("PopupMessageDisplayDuration"))
	{
		app.RemoveUnlockedTrophy();
		raise(EvHideUnlockedTrophy());
	}
	else if (!mayShow)
	{
		// Making room: the trophy stays queued unless it was seen for its minimum time.
		if (elapsed >= trophyConstant("PopupMessageMinimumDisplayDuration"))
			app.RemoveUnlockedTrophy();
		raise(EvHideUnlockedTrophy());
	}
}
