// Skater challenges: the running challenge's creation by id, its per-step supervision (giver zones, the
// king and fountain grinds, the end on flat ground, the leave-area countdown), its end, the completion
// tests and the cheat hooks.
#include "skate/Skater.h"

#include "challenge/ChallengeCatalogue.h"
#include "challenge/ChallengeServices.h"
#include "challenge/CollectChallenge.h"
#include "challenge/FountainChallenge.h"
#include "challenge/HighScoreChallenge.h"
#include "challenge/KingChallenge.h"
#include "challenge/ManualChallenge.h"
#include "challenge/MegaRampChallenge.h"
#include "challenge/TransferChallenge.h"
#include "challenge/TricksChallenge.h"
#include "challenge/TutorialChallenge.h"
#include "challenge/ValveChallenge.h"
#include "core/Application.h"
#include "controls/CControlManager.h"
#include "data/FileManager.h"
#include "events/GameEvents.h"
#include "hud/HudMenu.h"
#include "hud/IHudGame.h"
#include "menus/GameMenu.h"
#include "skate/SkaterRideHooks.h"
#include "skate/SkaterServices.h"
#include "trophy/Trophy.h"
#include "world/AnimatedTriggerObject.h"
#include "world/WorldManager.h"
#include "world/ZoneInformation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

// Clock reading in milliseconds at which the leave-area countdown began. It is static, so one
// countdown serves every Skater.
long Skater::s_alertStartTime = 0;

namespace
{
//! Trophy 13 comes with the 36th completed challenge.
const int ROLL_MODEL_COMPLETIONS = 35;
const int ROLL_MODEL = 13;
const int BRING_IT_ON = 14;
//! The tutorial keeps the skater in the first area.
const int TUTORIAL_AREA = 1;
//! Alert texts: the countdown ("%d" seconds) and the abort.
const int COUNTDOWN_TEXT = 25;
const int ABORTED_TEXT = 26;

// Null means either no world or no zone under the player; callers treat both the same.
const ZoneInformation* currentZone()
{
	const WorldManager* world = WorldManager::GetInstance();
	return world ? world->m_currentPlayerZoneInformation : nullptr;
}

const char* stringOf(int id)
{
	return ChallengeServices::Get().Text(id);
}

//! The countdown line from a translated text: its one "%d" (or "%i") takes the seconds; a text without a
//! single integer conversion is shown with the seconds after it, never used as a format of its own.
void formatCountdown(char* out, size_t size, const char* text, int seconds)
{
	// "Back in %d s" with 5 seconds is cut at the conversion and put together as "Back in 5 s".
	const char* conversion = nullptr;
	int conversions = 0;
	for (const char* p = text; *p; ++p)
	{
		if (*p != '%')
			continue;
		if (p[1] == '%')
		{
			++p;
			continue;
		}
		// Conversions of other kinds are counted too, so a text such as "%s %d" has two and takes
		// the plain fallback. "%5d" is one conversion but not a bare integer one, and falls back
		// as well.
		++conversions;
		if (p[1] == 'd' || p[1] == 'i')
			conversion = p;
	}
	if (conversions == 1 && conversion)
		std::snprintf(out, size, "%.*s%d%s", static_cast<int>(conversion - text), text, seconds, conversion + 2);
	else
		std::snprintf(out, size, "%s %d", text, seconds);
}
} // namespace

// --- The running challenge ---------------------------------------------------------------------------

int Skater::GetCurrentChallengeType() const
{
	// -1 stands for no running challenge.
	return m_currentChallenge ? m_currentChallenge->m_type : -1;
}

// Tells whether the challenge was won. The challenge's own IsCompleted() only tells that it is
// over, which is why the code elsewhere asks for both.
bool Skater::IsCurrentChallengeCompleted() const
{
	return m_currentChallenge && m_currentChallenge->m_result;
}

bool Skater::WasTransferCompleted(int id) const
{
	// The cast gives null both for no challenge and for a challenge of another kind, so one test
	// covers the two. The methods below rely on the same thing.
	const auto* transfer = dynamic_cast<const TransferChallenge*>(m_currentChallenge.get());
	return transfer && transfer->wasTransferCompleted(id);
}

void Skater::CollectObject(zaz::scene::ISceneNode* node)
{
	if (auto* collect = dynamic_cast<CollectChallenge*>(m_currentChallenge.get()))
		collect->collectObject(node);
}

bool Skater::HasCollected(zaz::scene::ISceneNode* node) const
{
	const auto* collect = dynamic_cast<const CollectChallenge*>(m_currentChallenge.get());
	return collect && collect->hasCollected(node);
}

// The functions capture this skater, so they have to be unbound before it is destroyed. Binding
// another skater replaces them all, and unbinding clears them whoever bound them.
void Skater::bindChallengeServices(bool bind)
{
	ChallengeServices& s = ChallengeServices::Get();
	if (!bind)
	{
		s.currentChallengeId = nullptr;
		s.setChallengeObject = nullptr;
		s.goofy = nullptr;
		s.completeTutorial = nullptr;
		s.caravanGrinded = s.caravanTrickCompleted = nullptr;
		s.clearCaravanGrinded = s.clearCaravanTrickCompleted = nullptr;
		return;
	}
	// Each function reads the member when it is called, so later changes of the id, the stance or
	// the caravan flags are seen without binding again.
	s.currentChallengeId = [this] { return m_challengeId; };
	s.setChallengeObject = [this](int number, bool visible) { SetGlowVisible(number, visible); };
	s.goofy = [this] { return m_isGoofy; };
	s.completeTutorial = [this] { CompleteTutorial(); };
	s.caravanGrinded = [this] { return m_grindedCaravan; };
	s.clearCaravanGrinded = [this] { m_grindedCaravan = false; };
	s.caravanTrickCompleted = [this] { return m_caravanTrickCompleted; };
	s.clearCaravanTrickCompleted = [this] { m_caravanTrickCompleted = false; };
}

// Builds the challenge that m_challengeId names and prepares its HUD. StartChallenge picks the id,
// so it has to come first.
void Skater::initChallenge()
{
	m_isInChallenge = true;
	m_bailedChallenge = false;
	m_currentChallenge.reset();
	if (GameMenu* menu = IHudGame::s_game ? IHudGame::s_game->InGameMenu() : nullptr)
		menu->PreloadGlyphsInGame();
	// An id outside the catalogue leaves m_isInChallenge set with no challenge object;
	// updateChallenge therefore tests both before it runs one.
	if (m_challengeId < ChallengeCatalogue::FIRST_ID || m_challengeId > ChallengeCatalogue::LAST_ID)
		return;
	const ChallengeServices& services = ChallengeServices::Get();
	m_currentChallenge = ChallengeCatalogue::Create(m_challengeId, [&services](const char* key) { return services.Constant(key); });
	// Asked through the getter, which gives -1 if no challenge was created, so the tests below
	// need no null check.
	const int kind = GetCurrentChallengeType();
	HudMenu* hud = HudMenu::m_hudMenu;
	if (!hud)
		return;
	if (ChallengeCatalogue::IsTimed(kind))
		hud->CallFlashFunction("display_timer");
	if (ChallengeCatalogue::IsTimed(kind) || kind == Challenge::MEGA_RAMP)
		hud->ResetMusicPlayer();
}

// May be called with no challenge running: then only the timer is hidden and the high score shown
// again. Otherwise it settles the result, hides the challenge's objects and frees it.
void Skater::deinitChallenge()
{
	if (m_currentChallenge)
	{
		// This reference dies with the reset further down, so everything that needs the type or
		// the result comes before that.
		Challenge& challenge = *m_currentChallenge;
		const bool over = challenge.IsCompleted();
		if (over && challenge.m_type == Challenge::VALVE && challenge.m_result)
			m_valveChallengeCompleted = true;
		// The objects and the collectables are found by the id, so both go before it becomes -1.
		SetChallengeObjectsVisible(m_challengeId, false);
		if (WorldManager* world = WorldManager::GetInstance())
			world->UninitCollectables(m_challengeId);
		const SkaterRideHooks& hooks = SkaterRideHooks::Get();
		Trophy* trophies = hooks.Trophies();
		// A won challenge adds to the count and one without a win resets it. A won tutorial does
		// neither, but a tutorial left without a win resets the count too.
		if (trophies && !hooks.TrophyUnlocked(BRING_IT_ON))
		{
			if (over && challenge.m_result && challenge.m_type != Challenge::TUTORIAL)
				trophies->ChallengeDone();
			else if (!challenge.m_result)
				trophies->ResetBringItOn();
		}
		m_challengeId = -1;
		m_currentChallenge.reset();
		m_isInChallenge = false;
		if (HudMenu::m_hudMenu)
			HudMenu::m_hudMenu->setShowTimer(true);
	}
	raise(EvHideTimer());
	// A career shows 0 here, as the stored high score belongs to the other modes.
	if (HudMenu::m_hudMenu)
		HudMenu::m_hudMenu->Push_HighScore(SkaterRideHooks::Get().IsCareer() ? 0 : m_highestScore);
}

void Skater::StartChallenge()
{
	m_challengeId = GetSelectedChallengeId();
	m_isInChallengeDialog = false;
	const ZoneInformation* zone = currentZone();
	// The zone's challenge id counts only when it is above 0; otherwise the selected challenge
	// gives the name.
	const int z = zone && zone->m_challengeId > 0 ? zone->m_challengeId : m_challengeId;
	if (WorldManager* world = WorldManager::GetInstance())
		world->InitCollectables(m_challengeId);
	// The valve giver names its second challenge once the first is done.
	const int named = z == 6 || (z == 5 && m_isChallengeCompleted[5]) ? 6 : z;
	// Id 5 keeps its own name until its record is set and then shows the name of 6. A negative
	// text id means that there is no name, and the previous one stays.
	const int nameId = ChallengeCatalogue::NameTextId(named);
	if (nameId >= 0)
		m_challengeNameId = nameId;
}

bool Skater::isAllChallengesCompleted(int giver) const
{
	return ChallengeCatalogue::IsGiverDone(giver, m_isChallengeCompleted);
}

bool Skater::areAllChallengesCompleted() const
{
	// Givers are numbered from 1 up to and including GIVERS. The result decides when the outro
	// starts.
	for (int giver = 1; giver <= ChallengeCatalogue::GIVERS; ++giver)
		if (!isAllChallengesCompleted(giver))
			return false;
	return true;
}

void Skater::SetChallengeTrickDesc(int position)
{
	if (auto* tricks = dynamic_cast<TricksChallenge*>(m_currentChallenge.get()))
		tricks->ShowDescription(position, m_isGoofy);
	else if (auto* tutorial = dynamic_cast<TutorialChallenge*>(m_currentChallenge.get()))
		tutorial->ShowDescription(position, m_isGoofy);
}

// The key hints depend on the stance; a line already done shows its trick's name and keeps it.
void Skater::showStanceHints()
{
	if (!m_isInChallenge)
		return;
	auto* tricks = dynamic_cast<TricksChallenge*>(m_currentChallenge.get());
	auto* tutorial = dynamic_cast<TutorialChallenge*>(m_currentChallenge.get());
	// Lines count from 1. A tutorial may have fewer lines than the list has rows, hence the extra
	// bound for it.
	for (int line = 1; line <= TrickListRows::ROWS; ++line)
		if (tricks && !tricks->GetTrickCompleted(line))
			tricks->ShowDescription(line, m_isGoofy);
		else if (tutorial && !tutorial->GetTrickCompleted(line) && line <= tutorial->m_trickListSize)
			tutorial->ShowDescription(line, m_isGoofy);
}

void Skater::AddChallengeScore(int total)
{
	// Only these two kinds collect points; during any other challenge the total is dropped.
	if (auto* score = dynamic_cast<HighScoreChallenge*>(m_currentChallenge.get()))
		score->AddHighScore(total);
	else if (auto* king = dynamic_cast<KingChallenge*>(m_currentChallenge.get()))
		king->AddHighScore(total);
}

// Passes the name on unchanged, unlike challengeTrickCompleted, which first maps grinds to the
// names that the challenges count.
void Skater::ReportTrickToChallenge(int trickName)
{
	if (auto* tricks = dynamic_cast<TricksChallenge*>(m_currentChallenge.get()))
		tricks->SendTrickCompleted(trickName);
	else if (auto* tutorial = dynamic_cast<TutorialChallenge*>(m_currentChallenge.get()))
		tutorial->SendTrickCompleted(trickName);
}

// --- Supervision ---------------------------------------------------------------------------------------

void Skater::updateChallenge(const ZoneInformation* zone, float dt)
{
	// One step of career supervision. Pending fades and bails come first, then the tutorial, and
	// last one of three paths: no running challenge, one that is over, or one in progress. The
	// returns that skip finishStep also hold the abort alert's timer for that step.
	const SkaterRideHooks& hooks = SkaterRideHooks::Get();
	if (!hooks.IsCareer())
		return;
	if (!m_currentChallenge)
		raise(EvHideTimer());
	// The range test has to stand before the table access. A box with titleId -1 outside a
	// challenge moves on without a key being pressed.
	if (m_isInTutorial && m_currentTutorial < TUTORIAL_BOXES && tutBox[m_currentTutorial].titleId == -1 && m_challengeId == -1)
		m_tutorialPress = true;
	// Nothing is supervised while the tutorial's respawn fades, so no window or result appears
	// over the dark screen.
	if (tutorialRespawnFades())
		return;
	auto* tricks = dynamic_cast<TricksChallenge*>(m_currentChallenge.get());
	// challengeBailed only sets a flag. The result screen waits until the respawn is over and the
	// screen is dark, and clearing the flag below makes this happen once per bail.
	if (tricks && !tricks->isBail() && m_bailedChallenge && !hooks.IsRespawning() && hooks.FadeOutDone())
	{
		ChallengeRespawn(false);
		raise(EvDeinitChallengeObjective());
		hooks.RunWorldAutomat("PlayerChallengeResult.graphml");
		m_isInChallengeMenu = true;
		m_bailedChallenge = false;
	}
	if (m_challengeId == 41)
	{
		// The first stage holds "up" for the player until the skater moves.
		if (m_waitingTutorialUp && m_maxSpeed > 0.0f)
		{
			// Lets go of the held "up" key, so that from here on the player steers.
			if (CControlManager* controls = Application::GetInstance().m_controlMan)
				controls->ReleaseAllKeys();
			m_waitingTutorialUp = false;
		}
	}
	else
		followFlyingBullet();
	m_challengeCurrentTime = SkaterServices::Get().Now();
	// The start is set to the current time, so the next test already holds in this same step; it
	// stops holding once the clock moves on.
	if (m_challengeStartTime == 0 && m_waitingTutorialInput && m_challengeId > 0)
		m_challengeStartTime = m_challengeCurrentTime;
	if (m_challengeCurrentTime == m_challengeStartTime && m_challengeId > 0)
	{
		// The stage was just finished: its windows go.
		raise(EvHideObjectives());
		raise(EvHideChallengeTrickList());
		raise(EvHideTutorialHud());
		m_isInChallenge = m_initialTutoChallenge = false;
	}
	// A tutorial that has dealt with the step itself skips the challenge paths but still lets the
	// alert timer run.
	if (m_isInTutorial && updateTutorial())
		return finishStep(dt);
	// A paused challenge takes the same path as none at all. One that is over may come by for many
	// steps, until closeCompletedChallenge finds the skater on level ground.
	const bool runs = m_currentChallenge && m_isInChallenge;
	if (!runs || m_currentChallenge->m_bIsPaused)
		superviseWithoutChallenge(zone);
	else if (m_currentChallenge->IsCompleted())
		closeCompletedChallenge();
	else if (!runChallenge(zone))
		return; // aborted: the abort alert's timer starts with the next step
	finishStep(dt);
}

// The flying bullet (challenge 6) crosses areas: its target is the current area's.
void Skater::followFlyingBullet()
{
	WorldManager* world = WorldManager::GetInstance();
	const int area = SkaterRideHooks::Get().CurrentArea();
	// The area is checked against the table's bounds before it is used as an index, and an
	// unchanged area ends the work early.
	if (m_challengeId != 6 || !world || area == m_challengeArea || area < 0 || area >= WorldManager::MAX_AREAS)
		return;
	const zaz::core::vector3df& target = world->m_flyingPositions[area];
	const float e = 0.000001f;
	// A position at the origin marks an area without a target; the arrow then keeps the one it
	// had.
	if (std::fabs(target.X) <= e && std::fabs(target.Y) <= e && std::fabs(target.Z) <= e)
		return;
	// runChallenge compares this with the current area, so moving it along keeps the bullet's
	// challenge from starting the leave-area countdown.
	m_challengeArea = area;
	// Starts at the last middle point: a count of 3 gives index 2. A count of 0 gives -1, with
	// which getArrowOrientation aims straight at the area's target.
	world->m_currentMiddle = world->m_flyingMiddleCount[area] - 1;
}

void Skater::updateChallengeOnInput()
{
	// Runs a full supervision step, the abort alert's timer included.
	updateChallenge(currentZone(), SkaterServices::Get().Step());
}

void Skater::finishStep(float dt)
{
	// A timer at 0 is off. With 0.010 seconds left and a step of 0.016 it falls below 0, is set to
	// exactly 0 and hides the alert; later steps return here, so the event is raised once.
	if (m_challengeAbortTimer <= 0.0f)
		return;
	m_challengeAbortTimer -= dt;
	if (m_challengeAbortTimer > 0.0f)
		return;
	m_challengeAbortTimer = 0.0f;
	raise(EvHideAlert());
}

bool Skater::tutorialRespawnFades() const
{
	const WorldManager* world = WorldManager::GetInstance();
	return world && world->m_isTutorialRespawn && (world->m_fadeInTime > 0.0f || world->m_fadeOutTime > 0.0f);
}

// Offers at most one thing per step, in this order: the outro, an unlocked item, the result screen
// of the last challenge, a giver's offer. It also runs while a challenge is paused, so the
// branches that start something new test for a running one.
void Skater::superviseWithoutChallenge(const ZoneInformation* zone)
{
	const SkaterRideHooks& hooks = SkaterRideHooks::Get();
	if (m_alertTimer > 0.0f)
		raise(EvHideAlert());
	if (m_isInChallengeDialog)
		return;
	if (!m_currentChallenge && !m_unlockedItemHudVisible && !m_hasShownOutro && areAllChallengesCompleted())
		initOutro();
	else if (HasUnlockedItem() && !m_isInOutro && !m_currentChallenge && !m_unlockedItemHudVisible &&
	         (!m_hasShownOutro || !m_isInDialog) && !hooks.IsRespawning())
		LoadAutomat(FileManager::GetId("UnlockedItem.graphml"), true);
	else if (m_needStartChallengeMenu && !hooks.IsRespawning() && hooks.FadeOutDone())
	{
		// The request comes from closeCompletedChallenge and is held until the respawn is over and
		// the screen is dark. The flag is cleared at once, or the automat would be started in each
		// step.
		hooks.RunWorldAutomat("PlayerChallengeResult.graphml");
		m_needStartChallengeMenu = false;
		m_needBlockPlayerAnims = true;
	}
	else
		meetChallengeGiver(zone);
	// The intro comes before the tutorial: the tutorial starts in a later step, when
	// m_hasShownIntro is set, and m_justFinishedIntro keeps it from starting twice.
	if (!m_hasShownIntro)
		initIntro();
	else if (!m_hasSeenTutorial && !m_justFinishedIntro)
	{
		m_justFinishedIntro = true;
		StartTutorial();
	}
}

// Offers a challenge when the skater rolls into a giver's zone. m_isInNpcZone is a latch that
// allows one offer per visit.
void Skater::meetChallengeGiver(const ZoneInformation* zone)
{
	const SkaterRideHooks& hooks = SkaterRideHooks::Get();
	AnimatedWorldObject* giver = hooks.ChallengeGiverEffect();
	if (!zone || !zone->m_isNPC || !giver || m_currentChallenge || m_isInChallengeDialog || m_isInChallengeMenu)
	{
		m_isInNpcZone = false;
		return;
	}
	// Any of these states opens the latch again, so a skater who jumps inside the zone can get the
	// offer on landing.
	const bool busy = m_isInTutorial || hooks.CutScenePlaying() || m_isOnSpline || m_isInManual || m_isOnGrind ||
	                  m_isOnLip || m_isInDialog || m_unlockedItemHudVisible || hooks.IsRespawning() || !OnGround();
	if (busy)
	{
		m_isInNpcZone = false;
		return;
	}
	if (m_isInNpcZone)
		return; // handled once per visit
	// Set before the speed test, so a visit that begins at a standstill is used up: starting to
	// roll inside the zone brings no offer.
	m_isInNpcZone = true;
	if (m_currentSpeed <= 0.0f)
		return; // rolled in standing still: no offer
	ClearTrickList();
	// Kept until the challenge ends, when closeCompletedChallenge looks up the giver from it to
	// refresh the icon.
	m_npcChallengeId = zone->m_challengeId;
	giver->SetAnim("npc_fx_disapare", false, 200, 1.0f);
	LoadAutomat(FileManager::GetId("PlayerChallengeSlowDown.graphml"), true);
	m_currentSpeed = 0.0f;
	raise(EvHideScore());
	m_isInChallengeMenu = true;
}

// Called in each step once the challenge is over, and keeps updating it until the skater is on the
// ground and no longer in a trick. Only then are the record, the trophies and the result screen
// handled.
void Skater::closeCompletedChallenge()
{
	Challenge& challenge = *m_currentChallenge;
	challenge.Update();
	const btVector3& normal = m_rayNormal[RayInfo::Down];
	// For a unit normal this is the sine of the slope: 0 on level ground, 0.5 on a slope of 30
	// degrees. A skater who stands still is accepted on any slope.
	const float lean = std::sqrt(normal.x() * normal.x() + normal.y() * normal.y());
	if (!OnGround() || m_isOnSpline || m_isInManual || (lean >= FLAT_GROUND_LEAN && m_currentSpeed > 0.0f))
		return;
	const SkaterRideHooks& hooks = SkaterRideHooks::Get();
	// From the next step the challenge no longer counts as running, so supervision goes to
	// superviseWithoutChallenge, which opens the result screen.
	m_isInChallenge = false;
	if (challenge.m_result && m_challengeId >= 0 && m_challengeId < CHALLENGE_RECORDS)
	{
		// Recorded before the count below, so the challenge just won is part of it. Winning one
		// again sets the same record and does not raise the count.
		m_isChallengeCompleted[m_challengeId] = true;
		if (hooks.challengeCompletedForTrophy)
			hooks.challengeCompletedForTrophy(m_challengeId);
		int completed = 0;
		for (int id = 1; id <= ChallengeCatalogue::LAST_ID; ++id)
			completed += m_isChallengeCompleted[id] ? 1 : 0;
		if (!hooks.TrophyUnlocked(ROLL_MODEL) && completed > ROLL_MODEL_COMPLETIONS)
			hooks.UnlockTrophy(ROLL_MODEL);
		// Intended: lost data: the completion was saved only once the result screen ran; quitting before it lost it.
		SaveSkaterConfiguration();
	}
	if (hooks.challengeGiverEffect && hooks.ChallengeGiverEffect() && hooks.setGiverIcon)
		// Intended: wrong result: the zone's challenge id was taken for a giver number, so the icon told another giver's state.
		hooks.setGiverIcon(isAllChallengesCompleted(giverOf(m_npcChallengeId)));
	raise(EvDeinitChallengeObjective());
	// The tutorial shows no result screen, so the menu and the key block are left alone there.
	if (!m_isInTutorial)
		m_isInChallengeMenu = m_needStartChallengeMenu = m_startBlockingKeyPresses = true;
}

// Returns false only after the area countdown has aborted the challenge. The challenge is then
// already freed, so neither this method nor its caller may touch it again.
bool Skater::runChallenge(const ZoneInformation* zone)
{
	Challenge& challenge = *m_currentChallenge;
	challenge.m_zoneInfo = zone;
	// Grinds count only on the spline that belongs to this challenge; any other rail is ignored.
	const bool onOwnSpline = m_isOnSpline && m_currentSplineChallengeId == m_challengeId;
	if (auto* king = dynamic_cast<KingChallenge*>(&challenge))
	{
		// The king's grind is only started here; kingGrindLeft ends it. If m_lipOnly is set, it
		// has to be a lip.
		if (onOwnSpline && !king->isGrinding() && (!king->m_lipOnly || m_isOnLip))
			king->setIsGrinding(true);
	}
	else if (auto* fountain = dynamic_cast<FountainChallenge*>(&challenge))
		countFountainLoop(*fountain, onOwnSpline);
	// Comes after the grind state has been set, so the challenge works with this step's grind and
	// not the last one's.
	challenge.Update();
	const SkaterRideHooks& hooks = SkaterRideHooks::Get();
	if (m_isInTutorial)
	{
		// Intended: wrong result: the question came up as the skater flew out of the street, and held it frozen in the air over what lay beyond; it comes once the skater stands on the ground there.
		if (!m_bDisplayingLeaveTutorial && OnGround() && (hooks.CurrentArea() != TUTORIAL_AREA || insideLeaveTutorialBox()))
			m_bNeedDisplayLeaveTutorial = true;
		return true;
	}
	// The tutorial has returned above, so only real challenges are aborted for leaving their area.
	if (hooks.CurrentArea() != m_challengeArea)
		return leaveAreaCountdown();
	// The skater came back in time: the countdown is put back to its idle value, so the next
	// departure gets the full time.
	if (m_alertTimer > 0.0f)
	{
		m_alertTimer = NO_COUNTDOWN;
		raise(EvHideAlert());
	}
	return true;
}

// Counts laps by spline segment. A grind that starts on segment 4 remembers 4; moving to 5 clears
// the "on it" mark, and reaching 4 again adds one rotation and sets the mark.
void Skater::countFountainLoop(FountainChallenge& fountain, bool onOwnSpline)
{
	if (!fountain.isGrinding())
	{
		if (!onOwnSpline)
			return;
		fountain.setIsGrinding(true);
		fountain.setInitialGrindSegment(m_currentSplineSegment);
		fountain.setOnInitialGrindSegment(true);
		return;
	}
	// Starting needs the challenge's own spline, but only leaving splines altogether ends the
	// grind and forgets the first segment.
	if (!m_isOnSpline)
	{
		fountain.setIsGrinding(false);
		fountain.setInitialGrindSegment(-1);
		fountain.setOnInitialGrindSegment(false);
		return;
	}
	const bool onInitial = m_currentSplineSegment == fountain.getInitialGrindSegment();
	// Acts on the change and not on the state, so staying on the first segment for many steps adds
	// only one rotation.
	if (!fountain.isOnInitialGrindSegment() && onInitial)
	{
		fountain.IncrementRotation();
		fountain.setOnInitialGrindSegment(true);
	}
	else if (fountain.isOnInitialGrindSegment() && !onInitial)
		fountain.setOnInitialGrindSegment(false);
}

bool Skater::insideLeaveTutorialBox() const
{
	const WorldManager* world = WorldManager::GetInstance();
	return world && world->m_leaveTutorialBox && world->m_leaveTutorialBox->isPointInside(m_position);
}

// True while the skater still has time to return, false once the challenge has been aborted and
// freed.
bool Skater::leaveAreaCountdown()
{
	const long ticks = static_cast<long>(SkaterServices::Get().Now());
	if (m_alertTimer <= NO_COUNTDOWN)
		m_alertTimer = ALERT_COUNTDOWN;
	// The exact comparison holds because the value was assigned just above. Taking off 0.00001
	// makes the next step use the other branch; without it the start time would be set anew each
	// step and the countdown would never move.
	if (m_alertTimer == ALERT_COUNTDOWN)
	{
		s_alertStartTime = ticks;
		m_alertTimer -= 0.00001f;
	}
	else
		m_alertTimer = static_cast<float>(ALERT_COUNTDOWN - static_cast<double>(ticks - s_alertStartTime) / 1000.0);
	if (m_alertTimer > 0.0f)
	{
		// Cuts off the fraction and adds 1, so 4.2 seconds show as 5 and the last 0.3 as 1; the
		// player never reads 0.
		formatCountdown(m_alertText, sizeof m_alertText, stringOf(COUNTDOWN_TEXT), static_cast<int>(m_alertTimer) + 1);
		raise(EvUpdateAlert());
		raise(EvShowAlert());
		return true;
	}
	// The time is up: the abort text replaces the countdown in the same alert, and the challenge's
	// windows are taken down after it has ended.
	raise(EvShowScore());
	std::snprintf(m_alertText, sizeof m_alertText, "%s", stringOf(ABORTED_TEXT));
	raise(EvUpdateAlert());
	raise(EvShowAlert());
	deinitChallenge();
	m_isInChallenge = false;
	// Back to idle, so the next challenge starts its own countdown in full.
	m_alertTimer = NO_COUNTDOWN;
	// finishStep counts this down and hides the abort alert at its end.
	m_challengeAbortTimer = ABORT_ALERT_SECONDS;
	raise(EvHideObjectives());
	raise(EvHideChallengeTrickList());
	raise(EvDeinitChallengeObjective());
	AnimatedTriggerObject::StopCaravanShaking();
	// The caravan may start to shake again for a later attempt.
	m_canStartShacking = true;
	return false;
}

// Each giver's list ends with a 0, so 0 can never be a challenge id. Gives the first giver whose
// list holds the id, or -1 if there is none.
int Skater::giverOf(int challengeId)
{
	for (int giver = 1; giver <= ChallengeCatalogue::GIVERS; ++giver)
		for (const int* ids = ChallengeCatalogue::GiverChallenges(giver); *ids; ++ids)
			if (*ids == challengeId)
				return giver;
	return -1;
}

// --- Cheat hooks and unlocks ------------------------------------------------------------------------

Skater* Skater::WorldSkater()
{
	WorldManager* world = WorldManager::GetInstance();
	// Also null when the world's skater is not a Skater, so the cheats below do nothing in that
	// case.
	return world ? dynamic_cast<Skater*>(world->GetSkater()) : nullptr;
}

void Skater::CheatWinChallenge()
{
	Skater* skater = WorldSkater();
	// Sets a mark for the challenge to read; nothing is ended or recorded here.
	if (skater && skater->m_isInChallenge && skater->m_currentChallenge)
		skater->m_currentChallenge->m_bCheatWin = true;
}

void Skater::CheatShowOutro()
{
	Skater* skater = WorldSkater();
	if (!skater)
		return;
	skater->LoadAutomat(FileManager::GetId("Outro.graphml"), true);
	// Marks the outro as shown and saves that, so superviseWithoutChallenge does not start it
	// again when all challenges are done.
	skater->m_hasShownOutro = true;
	skater->m_isInOutro = true;
	skater->SaveSkaterConfiguration();
}

void Skater::CheatUnlockAll()
{
	if (Skater* skater = WorldSkater())
		skater->UnlockAll();
}

void Skater::CheatUnlockGenericCharacters()
{
	if (Skater* skater = WorldSkater())
	{
		skater->UnlockGenericCharacters();
		// These characters are saved through the services, apart from the skater's own
		// configuration.
		SkaterServices::Get().SaveGenericCharacters();
	}
}

void Skater::CheatDebugReplay()
{
	if (Skater* skater = WorldSkater())
		skater->m_bDebugReplay = !skater->m_bDebugReplay;
}

void Skater::CheatTriggerTrophy()
{
	// Lives on between calls, so each use unlocks the next trophy and goes back to 0 after the
	// last.
	static int currentTrophy = 0;
	if (!WorldSkater())
		return;
	Application& app = Application::GetInstance();
	// Cleared first, so that UnlockTrophy meets a locked trophy even if the player already has it.
	app.m_isTrophyUnlocked[currentTrophy] = false;
	app.UnlockTrophy(currentTrophy);
	currentTrophy = (currentTrophy + 1) % Application::MAX_TROPHY;
}

void Skater::FinishAllButOneChallenge()
{
	const ChallengeServices& services = ChallengeServices::Get();
	for (int id = 2; id <= ChallengeCatalogue::LAST_ID; ++id)
	{
		m_isChallengeCompleted[id] = true;
		if (services.saveValue)
			services.saveValue(id, 1, Challenge::BEST_TIME);
	}
	// Challenge 1 is the one left open. With the outro marked as not shown, winning it completes
	// every giver and starts the outro.
	m_isChallengeCompleted[1] = false;
	m_hasShownOutro = false;
	SaveSkaterConfiguration();
}

// --- What the ride tells the challenges and the trophy counters -----------------------------------

namespace
{
//! The melon-squasher trophy follows jumps from these transfer zones.
bool isMelonRamp(int transferId)
{
	return transferId >= 10 && transferId <= 12;
}

//! The water park, where three different slide grinds earn the waterslides trophy.
const int WATER_PARK_AREA = 6;
//! The area whose grinds count toward the rail-rider trophy.
const int RAIL_RIDER_AREA = 4;
//! The slide grinds: the names after 0x50017, up to 0x50023.
bool isWaterslideGrind(int trickName)
{
	return trickName > 0x50017 && trickName <= 0x50023;
}
//! What the trick and tutorial challenges count for grinds of types 0, 1 and 2, and for the tutorial's lips
//! and other grinds.
const int GRIND_TYPE_NAMES[] = {0x50018, 0x50019, 0x5001e};
const int TUTORIAL_LIP = 0x50027, TUTORIAL_GRIND = 0x50026;
//! The grind tricks, which the tutorial and this challenge count as any grind.
const int GRIND_NAMES[] = {0x50018, 0x50019, 0x5001a, 0x5001b, 0x5001c, 0x5001d, 0x5001e, 0x50020, 0x50021, 0x50022, 0x50023};
const int ANY_GRIND_CHALLENGE_ID = 10;
//! A grind trick that a trick challenge does not count right after a lip.
const int LIP_GRIND_NAME = 0x50021;

// The list leaves out 0x5001f, which isWaterslideGrind accepts, so neither test can stand in for
// the other.
bool isGrindName(int trickName)
{
	return std::find(std::begin(GRIND_NAMES), std::end(GRIND_NAMES), trickName) != std::end(GRIND_NAMES);
}
} // namespace

// For the counting challenges a grind is named by its type and not by the trick: type 2 turns any
// name into 0x5001e. stopBalance sets the type to -1, so after the grind names pass unchanged.
int Skater::grindTypeTrickName(int trickName) const
{
	const int kind = GetCurrentChallengeType();
	const bool counting = kind == Challenge::TRICK_LIST || kind == Challenge::TRICK_ANY_ORDER || kind == Challenge::TUTORIAL;
	return counting && m_grindType >= 0 && m_grindType <= 2 ? GRIND_TYPE_NAMES[m_grindType] : trickName;
}

int Skater::challengeTrickName(int trickName) const
{
	trickName = grindTypeTrickName(trickName);
	if (GetCurrentChallengeType() != Challenge::TUTORIAL)
		return trickName;
	// Tested before the grind, so when both hold the trick counts as a lip.
	if (m_lipType >= 0)
		return TUTORIAL_LIP;
	if (m_isOnGrind)
		return TUTORIAL_GRIND;
	return trickName;
}

// Maps a finished trick to the name that challenges count and reports it. In the tutorial a grind
// of type 2 becomes 0x5001e first and then 0x50026, the name for any grind; an ordinary trick list
// stops at 0x5001e.
void Skater::challengeTrickCompleted(int trickName)
{
	const int kind = GetCurrentChallengeType();
	int counted = grindTypeTrickName(trickName);
	if ((kind == Challenge::TUTORIAL || m_challengeId == ANY_GRIND_CHALLENGE_ID) && isGrindName(counted))
		counted = TUTORIAL_GRIND;
	// The trophy test below covers only the upper part of this range, from 0x5002d on.
	if (counted >= 0x50028 && counted <= 0x50033)
		m_manualAutomatTurnAngle = 0.0f;
	const SkaterRideHooks& hooks = SkaterRideHooks::Get();
	if (counted >= 0x5002d && counted <= 0x50033 && !hooks.TrophyUnlocked(Trophy::TORNADO))
		hooks.UnlockTrophy(Trophy::TORNADO);
	if (auto* tricks = dynamic_cast<TricksChallenge*>(m_currentChallenge.get()))
	{
		// The mark stays until the challenge clears it through the services bound in
		// bindChallengeServices.
		if (m_grindedCaravan)
			m_caravanTrickCompleted = true;
		// Right after a lip one such grind is dropped and the mark cleared, so the next one counts
		// again.
		if (counted == LIP_GRIND_NAME && m_wasOnLip)
			m_wasOnLip = false;
		else
			tricks->SendTrickCompleted(counted);
	}
	else if (auto* tutorial = dynamic_cast<TutorialChallenge*>(m_currentChallenge.get()))
	{
		tutorial->SendTrickCompleted(counted);
	}
}

void Skater::challengeManualStarted()
{
	if (auto* manual = dynamic_cast<ManualChallenge*>(m_currentChallenge.get()))
		manual->setManual(m_manualType);
}

void Skater::challengeGrindStarted()
{
	if (auto* valve = dynamic_cast<ValveChallenge*>(m_currentChallenge.get()))
		valve->setGrinding(true);
	const SkaterRideHooks& hooks = SkaterRideHooks::Get();
	Trophy* trophies = hooks.Trophies();
	// Only the start depends on the area. The end is reported from anywhere, so a grind that
	// begins here is closed even if the skater has left the area.
	if (trophies && !hooks.TrophyUnlocked(Trophy::RAIL_RIDER) && hooks.CurrentArea() == RAIL_RIDER_AREA)
		trophies->StartGrinding();
}

// Told at every end of a balance, whatever mode was running, so the receivers have to accept an
// end without a start.
void Skater::challengeBalanceEnded()
{
	// Intended: wrong result: a manual ended by a trick left the manual challenge counting it, since only a running manual told it.
	if (auto* manual = dynamic_cast<ManualChallenge*>(m_currentChallenge.get()))
		manual->setManual(-1);
	if (auto* valve = dynamic_cast<ValveChallenge*>(m_currentChallenge.get()))
		valve->setGrinding(false);
	const SkaterRideHooks& hooks = SkaterRideHooks::Get();
	if (Trophy* trophies = hooks.Trophies())
	{
		if (!hooks.TrophyUnlocked(Trophy::OVER_RAINBOW))
			trophies->OverTheRainbowGrindDone();
		if (!hooks.TrophyUnlocked(Trophy::RAIL_RIDER))
			trophies->StopGrinding();
	}
}

void Skater::kingGrindLeft()
{
	if (auto* king = dynamic_cast<KingChallenge*>(m_currentChallenge.get()))
		if (OnGround() && !m_isOnSpline)
			king->setIsGrinding(false);
}

// The fountain is stricter than the king: its grind ends as soon as the skater is off the spline,
// even in the air, and the first segment is forgotten.
void Skater::challengeGrindLeft()
{
	kingGrindLeft();
	if (auto* fountain = dynamic_cast<FountainChallenge*>(m_currentChallenge.get()))
		if (!m_isOnSpline)
		{
			fountain->setIsGrinding(false);
			fountain->setInitialGrindSegment(-1);
			fountain->setOnInitialGrindSegment(false);
		}
}

void Skater::challengeTrickDone(int trickName)
{
	auto* transfer = dynamic_cast<TransferChallenge*>(m_currentChallenge.get());
	// Only a transfer that asks for a trick (m_trickId other than -1) listens, and only if the
	// skater took off from a transfer zone.
	if (transfer && transfer->m_trickId != -1 && m_transferZone >= 0)
		transfer->trickDone(trickName);
	const SkaterRideHooks& hooks = SkaterRideHooks::Get();
	Trophy* trophies = hooks.Trophies();
	// The take-off's transfer zone, kept through the flight: the trick is done in the air, over no zone.
	if (trophies && !hooks.TrophyUnlocked(Trophy::MELON_SQUASHER) && isMelonRamp(m_transferZone))
		trophies->MelonSquasherTrickDone(trickName);
	const int counted = challengeTrickName(trickName);
	// The mapped name is tested. In the tutorial grinds and lips become 0x50026 and 0x50027, which
	// lie outside the range, so they do not count toward this trophy.
	if (trophies && !hooks.TrophyUnlocked(Trophy::WATERSLIDES) && isWaterslideGrind(counted) &&
	    hooks.CurrentArea() == WATER_PARK_AREA)
		trophies->WaterslidesGrindDone(counted);
}

void Skater::challengeBailed()
{
	if (m_isInChallenge && m_currentChallenge)
	{
		const int kind = m_currentChallenge->m_type;
		// A bail ends only the two trick list kinds; updateChallenge picks up the flag and brings
		// the result screen. The others go on after a bail.
		if (kind == Challenge::TRICK_LIST || kind == Challenge::TRICK_ANY_ORDER)
			m_bailedChallenge = true;
	}
	const SkaterRideHooks& hooks = SkaterRideHooks::Get();
	Trophy* trophies = hooks.Trophies();
	if (trophies && !hooks.TrophyUnlocked(Trophy::BRING_IT_ON) && m_currentChallenge)
		trophies->BailedDuringChallenge();
	if (auto* ramp = dynamic_cast<MegaRampChallenge*>(m_currentChallenge.get()))
		ramp->ResetAttempt();
}

// Compares the zone of the take-off, m_transferZone, with the zone the skater is over now, first
// for the transfer challenge and then for the melon trophy.
void Skater::transferHooks(const ZoneInformation* zone)
{
	const bool transferZone = zone && zone->m_isTransfer;
	auto* transfer = dynamic_cast<TransferChallenge*>(m_currentChallenge.get());
	// A challenge with m_vertOnly accepts only flights that began on a vert; the others accept any
	// air.
	if (transfer && (m_inAirFromVert || (m_isDoingAir && !transfer->m_vertOnly)))
	{
		// From zone 3, being over zone 3 or over no transfer zone resets the trick, while zone 4
		// reports the transfer 3 to 4. The null test comes first, as the last comparison reads the
		// zone.
		if (!transferZone || m_transferZone == -1 || zone->m_transferId == m_transferZone)
			transfer->resetTrickDone();
		else
			transfer->transferDone(RampTransfer{m_transferZone, zone->m_transferId});
	}
	const SkaterRideHooks& hooks = SkaterRideHooks::Get();
	Trophy* trophies = hooks.Trophies();
	if (!trophies || hooks.TrophyUnlocked(Trophy::MELON_SQUASHER))
		return;
	const bool fromMelonZone = isMelonRamp(m_transferZone);
	if (m_inAirFromVert)
	{
		if (transferZone && fromMelonZone)
			trophies->TransferDone(RampTransfer{m_transferZone, zone->m_transferId});
		else
			trophies->ResetMelonSquasher();
	}
	// Already reset, so the two checks below have nothing left to undo.
	if (trophies->IsMelonSquasherReset())
		return;
	if (!zone && OnGround())
		trophies->ResetMelonSquasher();
	// Coming to a full stop after a melon take-off also ends the attempt, even inside a zone.
	if (fromMelonZone && m_maxSpeed == 0.0f && m_previousMovement.isZero())
		trophies->ResetMelonSquasher();
}

// --- The guide arrow and the HUD's questions ------------------------------------------------------

zaz::core::vector3df Skater::getArrowOrientation() const
{
	const WorldManager* world = WorldManager::GetInstance();
	// The area is an index into the tables below, so without a valid one there is nothing to point
	// at and a default vector is returned.
	if (!world || m_challengeArea < 0 || m_challengeArea >= WorldManager::MAX_AREAS)
		return zaz::core::vector3df();
	zaz::core::vector3df target = world->m_flyingPositions[m_challengeArea];
	const int middle = world->m_currentMiddle;
	// The index is checked against both the area's count and the table's size. If it fails, as
	// with -1, the arrow points at the area's final target.
	if (middle >= 0 && middle < world->m_flyingMiddleCount[m_challengeArea] && middle < WorldManager::MAX_FLYING_MIDDLE)
		target = world->m_flyingPositionsMiddle[m_challengeArea][middle];
	const btVector3 origin = m_ghostObject->getWorldTransform().getOrigin();
	btVector3 direction(target.X - origin.x(), target.Y - origin.y(), target.Z - origin.z());
	direction.setZ(0.0f); // level: the arrow turns about the vertical only
	// A skater at (0, 0) with a target at (30, 40) gets the direction (0.6, 0.8, 0). Right above
	// or below the target there is no level direction, and an exact zero is passed on instead of a
	// tiny remainder.
	if (!direction.fuzzyZero())
		direction.normalize();
	else
		direction.setZero();
	return GetCameraToSurfaceOrientation(0, 0, 1, direction.x(), direction.y(), direction.z());
}

bool Skater::GetChallengeTrickCompleted(int pos) const
{
	if (const auto* tricks = dynamic_cast<const TricksChallenge*>(m_currentChallenge.get()))
		return tricks->GetTrickCompleted(pos);
	if (const auto* tutorial = dynamic_cast<const TutorialChallenge*>(m_currentChallenge.get()))
		return tutorial->GetTrickCompleted(pos);
	return false;
}

void Skater::ChangeChallengeLanguage()
{
	if (auto* tricks = dynamic_cast<TricksChallenge*>(m_currentChallenge.get()))
		tricks->ChangeLanguage();
	else if (auto* tutorial = dynamic_cast<TutorialChallenge*>(m_currentChallenge.get()))
		tutorial->ChangeLanguage();
}

const char* Skater::GetChallengeObjectiveText() const
{
	// Without a challenge the text is empty and not null, so the HUD can print it unchecked in
	// that case.
	return m_currentChallenge ? m_currentChallenge->m_objectiveText : "";
}
