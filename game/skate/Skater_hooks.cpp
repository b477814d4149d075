// Skater pop-up timing: the movement step decides when the heads-up display shows an unlocked trophy (at most every 100
// ms while one waits and nothing else holds the screen) and when it hides it again.
#include "skate/Skater.h"

#include "core/Application.h"
#include "data/PyDataConstants.h"
#include "events/EventManager.h"
#include "events/GameEvents.h"
#include "hud/HudMenu.h"
#include "hud/IHudGame.h"
#include "skate/SkaterRideHooks.h"
#include "skate/SkaterServices.h"
#include "trophy/Trophy.h"
#include "world/WorldManager.h"
#include "world/ZoneInformation.h"
#include "world/colObjectProperty.h"

#include <algorithm>

namespace
{
//! A waiting trophy is offered to the display at most this often (ms).
const int SHOW_RETRY_MS = 100;
//! The rainbow arch is a floor whose third kind is ARCH; higher than this above the floor is a sky dive; the
//! pool is the zone of this transfer id, dropped into below this height.
const signed char ARCH_KIND = 37;
const signed char LIMOUSINE_KIND = 41;
const float SKY_HEIGHT = 930.0f;
const float POOL_DROP_HEIGHT = 50.0f;
const int POOL_TRANSFER_ID = 20;

int trophyConstant(const char* key)
{
	const PyDataConstants* constants = Application::GetInstance().m_pydataConstants;
	return constants ? constants->getConstant("Trophy", key) : 0;
}

} // namespace

void Skater::UpdateTrophyHooks()
{
	const SkaterRideHooks& hooks = SkaterRideHooks::Get();
	if (Trophy* trophies = hooks.Trophies())
		feedTrophies(*trophies, hooks);
	UpdateTrophyPopup();
}

// The feats followed across frames, each only while its trophy is still to be earned.
void Skater::feedTrophies(Trophy& trophies, const SkaterRideHooks& hooks)
{
	const colObjectProperty* floor = RayRecord(RayInfo::Down);
	if (!hooks.TrophyUnlocked(Trophy::OVER_RAINBOW) && floor && floor->m_properties.size() >= 3 &&
	    floor->m_properties[2] == ARCH_KIND && m_rayLambda[RayInfo::Down] < m_groundCollisionLimit && m_isOnGrind)
		trophies.GrindedOnRainbow();
	if (!hooks.TrophyUnlocked(Trophy::SKYDIVING))
	{
		if (m_heightFromFloor > SKY_HEIGHT)
			trophies.DoveFromSky();
		if (m_isDropIn && m_heightFromFloor < POOL_DROP_HEIGHT)
		{
			const ZoneInformation* zone = WorldManager::GetInstance() ? WorldManager::GetInstance()->m_currentPlayerZoneInformation : nullptr;
			if (zone && zone->m_transferId == POOL_TRANSFER_ID)
				trophies.LandedInPool();
			else
				trophies.ResetSkydiving();
		}
		else if (m_heightFromFloor < 1.0f)
			trophies.ResetSkydiving();
	}
	if (!hooks.TrophyUnlocked(Trophy::RAIL_RIDER) && OnGround() && !m_isOnSpline)
		trophies.ResetRailRider();
	if (!hooks.TrophyUnlocked(Trophy::CAR_HOPPER))
	{
		const bool limousine = floor && std::find(floor->m_properties.begin(), floor->m_properties.end(), LIMOUSINE_KIND) !=
		                                    floor->m_properties.end();
		if (OnGround())
			trophies.IsOnCar(IsOnVehicle() > 0 && !limousine);
		else if (m_isJumping && IsOnVehicle() <= 0)
			trophies.Jumped();
	}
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
