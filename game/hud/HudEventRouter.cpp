// HudEventRouter: one table from event id to HUD call; payloads are read only from events of the class
// their id names.
#include "hud/HudEventRouter.h"

#include "events/EventManager.h"
#include "events/GameEvents.h"
#include "hud/HudMenu.h"
#include "hud/IHudGame.h"
#include "text/StringMgr.h"

namespace
{
//! The event as the class its id names; null when it was raised as another class.
template <class E>
const E* as(const IEvent& event)
{
	// The id is only a number given at construction, so an IEvent built directly with some class's
	// id would pass an id check. The run-time cast keeps a route from reading members that such an
	// object does not have.
	return dynamic_cast<const E*>(&event);
}

//! The localized string of a positive id; "" for none.
const char* stringOrEmpty(int id)
{
	// Zero and negative ids count as no string. A missing string manager and a failed lookup end
	// in "" as well, so callers can pass the result on without a null test.
	const char* text = id > 0 && StringMgr::Get() ? StringMgr::Get()->GetString(id) : nullptr;
	return text ? text : "";
}

// Ids without an event class of their own.
constexpr int SHOW_CHALLENGE_BUTTON = 24;
// These ids carry no payload class, so their routes fetch what they show from the running game,
// and do nothing while there is none.
constexpr int UPDATE_OBJECTIVES = 43;
constexpr int SHOW_OBJECTIVES = 44;
} // namespace

// The lambda captures nothing, so it converts to the plain function pointer in Entry; the router
// comes in as r. Braces do not shield commas from the preprocessor, so a comma in a body must
// stand inside parentheses: "int a = 1, b = 2;" would split the argument. The cast to void quiets
// the unused parameter in routes that ignore the event.
#define HUD_ROUTE(body) [](HudEventRouter & r, const IEvent & e) { (void)e; body; }

// The constructor, the destructor and onEvent all walk this table, so a new row is subscribed,
// released and dispatched without further changes. onEvent stops at the first match, so a second
// row with the same id would not run.
const HudEventRouter::Entry HudEventRouter::ROUTES[] = {
	{EventId::EvTrickDone, HUD_ROUTE(if (auto* t = as<EvTrickDone>(e)) r.m_hud.Push_move(t->m_trickText, t->m_score, t->m_timed))},
	{EventId::EvTrickMultBonus,
	 HUD_ROUTE(if (auto* t = as<EvTrickMultBonus>(e)) r.m_hud.MultBonus(t->m_multiplier, t->m_comboLockTimer))},
	{EventId::EvTimedTrickFinish, HUD_ROUTE(r.m_hud.StopTimedTrick())},
	{EventId::EvTrickCompleted, HUD_ROUTE(if (auto* t = as<EvTrickCompleted>(e)) r.m_hud.Landed_trick(t->m_score))},
	{EventId::EvTrickBail, HUD_ROUTE(r.m_hud.Bail())},
	{EventId::EvTrickPause, HUD_ROUTE(r.m_hud.PauseTimedTrick())},
	{EventId::EvTrickResetScore, HUD_ROUTE(r.m_hud.ResetScore())},
	{EventId::EvTrickResume, HUD_ROUTE(r.m_hud.ResumeTimedTrick())},
	{EventId::EvBalanceInit, HUD_ROUTE(if (auto* b = as<EvBalanceInit>(e)) {
		 // Orientation 2 becomes true, which InitBalance writes to the movie as "vert". The sides
		 // and the start value are set before the balance is shown.
		 r.m_hud.InitBalance(b->m_ori == 2, b->m_side1, b->m_side2);
		 r.m_hud.ShowBalance();
	 })},
	{EventId::EvBalanceDeinit, HUD_ROUTE(r.m_hud.HideBalance())},
	{SHOW_CHALLENGE_BUTTON, HUD_ROUTE(if (auto* s = HudMenu::skater()) r.m_hud.ShowChallengeBtn(s->m_challengeNameId, -1, -1))},
	{EventId::EvHideChallengeButton, HUD_ROUTE(r.m_hud.HideChallengeBtn())},
	{EventId::EvShowDialogHud, HUD_ROUTE(r.m_hud.ShowChallengeHud())},
	{EventId::EvHideDialogHud, HUD_ROUTE(r.m_hud.HideChallengeHud())},
	{EventId::EvShowDialog, HUD_ROUTE(if (auto* d = as<EvShowDialog>(e)) {
		 // Copied into the router, since page turns come as later events, when the producer's text
		 // may be gone.
		 r.m_dialogText = d->m_textStr != nullptr ? d->m_textStr : "";
		 // The value -1 makes showPage use the copied text. A dialog with a text and the id 12
		 // therefore stores -1, and the same dialog without a text stores 12.
		 r.m_dialogTextId = d->m_textStr != nullptr ? -1 : d->m_textId;
		 // Kept because each page turn passes the picture again.
		 r.m_dialogImage = d->m_imageId;
		 r.m_hud.ResetChallengeText();
		 // An id beyond the narrator table is logged there and leaves the former picture; a
		 // negative id selects the last entry.
		 r.m_hud.SetDialogImage(d->m_imageId);
		 // Intended: wrong result: the first page is shown without turning a page, so a new dialog neither skips to its
		 // second page nor reports a page before its first.
		 r.showPage(false, false);
	 })},
	{EventId::EvShowPrevPage, HUD_ROUTE(r.showPage(false, true))},
	{EventId::EvShowNextPage, HUD_ROUTE(r.showPage(true, false))},
	{EventId::EvShowChallenge, HUD_ROUTE(if (auto* c = as<EvShowChallenge>(e)) r.m_hud.ShowChallenge(
		 c->titleId, c->challengeTitle, c->challengeDifficulty, c->challengeDone, c->challengeId))},
	{EventId::EvShowChallengeDesc,
	 HUD_ROUTE(if (auto* c = as<EvShowChallengeDesc>(e)) r.m_hud.ShowChallengeDesc(c->desc, c->previousscore, c->difficulty))},
	{EventId::EvShowChallengeTrickList,
	 HUD_ROUTE(if (auto* c = as<EvShowChallengeTrickList>(e)) r.m_hud.ShowChallengeTricks(c->tricklist, c->arrow))},
	{EventId::EvRemoveChallengeTrickList, HUD_ROUTE(if (auto* c = as<EvRemoveChallengeTrickList>(e))
	                                                    r.m_hud.RemoveChallenge(c->pos, c->tricklist, c->arrow, c->remove))},
	{EventId::EvHideChallengeTrickList, HUD_ROUTE(r.m_hud.HideChallengeTricks())},
	{EventId::EvRefreshChallengeTrickList, HUD_ROUTE(r.m_hud.RefreshChallengeTricks())},
	{EventId::EvInitChallengeControls, HUD_ROUTE(if (auto* c = as<EvInitChallengeControls>(e))
	                                                 r.m_hud.ShowInitChallengeControls(c->pos, c->key1, c->key2, c->desc))},
	{EventId::EvUpdateChallengeMove,
	 HUD_ROUTE(if (auto* c = as<EvUpdateChallengeMove>(e)) r.m_hud.UpdateChallengeMove(c->pos, c->move))},
	{EventId::EvInitChallengeObjective, HUD_ROUTE(r.m_hud.InitChallengeObjective())},
	{EventId::EvDeinitChallengeObjective, HUD_ROUTE(r.m_hud.DeinitChallengeObjective())},
	{EventId::EvCreateChallengeObjective, HUD_ROUTE(if (auto* c = as<EvCreateChallengeObjective>(e)) r.m_hud.CreateChallengeObjective(
		 c->challengeTitle, c->challengeSubtitle, c->challengeResult))},
	{UPDATE_OBJECTIVES, HUD_ROUTE(if (IHudGame::s_game) r.m_hud.UpdateObjectives(IHudGame::s_game->ObjectiveText()))},
	{SHOW_OBJECTIVES, HUD_ROUTE(r.m_hud.ShowObjectives())},
	{EventId::EvHideObjectives, HUD_ROUTE(r.m_hud.HideObjectives())},
	{EventId::EvUpdateAlert, HUD_ROUTE(if (auto* s = HudMenu::skater()) r.m_hud.UpdateAlert(s->m_alertText))},
	{EventId::EvShowAlert, HUD_ROUTE(r.m_hud.ShowAlert())},
	{EventId::EvHideAlert, HUD_ROUTE(r.m_hud.HideAlert())},
	{EventId::EvShowScore, HUD_ROUTE(r.m_hud.ShowScore())},
	{EventId::EvHideScore, HUD_ROUTE(r.m_hud.HideScore())},
	{EventId::EvShowUnlockedItem,
	 HUD_ROUTE(if (auto* u = as<EvShowUnlockedItem>(e)) r.m_hud.ShowUnlockedItem(u->m_itemType, u->m_itemId))},
	{EventId::EvHideUnlockedItem, HUD_ROUTE(r.m_hud.HideUnlockedItem())},
	{EventId::EvShowUnlockedTrophy, HUD_ROUTE(if (auto* u = as<EvShowUnlockedTrophy>(e)) r.m_hud.ShowUnlockedTrophy(u->m_trophyId))},
	{EventId::EvHideUnlockedTrophy, HUD_ROUTE(r.m_hud.HideUnlockedTrophy())},
	{EventId::EvTimer, HUD_ROUTE(if (auto* t = as<EvTimer>(e)) {
		 // The time goes in first, so that the clock does not appear with an old value. Each timer
		 // event also shows the clock again, until EvHideTimer.
		 r.m_hud.setTimer(t->m_time);
		 r.m_hud.ShowTimer(true);
	 })},
	{EventId::EvHideTimer, HUD_ROUTE(r.m_hud.ShowTimer(false))},
	{EventId::EvShowTutorialHud, HUD_ROUTE(r.m_hud.ShowTutorialHud())},
	{EventId::EvShowTutorialText, HUD_ROUTE(if (auto* t = as<EvShowTutorialText>(e)) {
		 // The body text decides for the title too, so a message comes wholly from strings or
		 // wholly from ids. An id of 0 or less gives an empty text.
		 const bool byText = t->m_textStr != nullptr;
		 r.m_hud.ShowTutorialText(t->m_id, byText ? t->m_textStr : stringOrEmpty(t->m_textId),
		                          byText ? t->m_titletextStr : stringOrEmpty(t->m_titletextId), t->m_framenum, t->m_loop,
		                          t->m_blink);
	 })},
	{EventId::EvHideTutorialHud, HUD_ROUTE(r.m_hud.HideTutorialHud())},
	{EventId::EvReduceTutorialHud, HUD_ROUTE(r.m_hud.ReduceTutorialHud())},
	{EventId::EvShowSkipTutorial, HUD_ROUTE(r.m_hud.ShowSkipTutorial())},
	{EventId::EvHideSkipTutorial, HUD_ROUTE(r.m_hud.HideSkipTutorial())},
	{EventId::EvShowMapIcon, HUD_ROUTE(r.m_hud.MapShow())},
	{EventId::EvHideMapIcon, HUD_ROUTE(r.m_hud.MapHide())},
	{EventId::EvPauseGame, HUD_ROUTE(r.m_hud.PauseGame())},
	{EventId::EvResumeGame, HUD_ROUTE(r.m_hud.ResumeGame())},
};

#undef HUD_ROUTE

// Immediate subscriptions: a deferred one would outlive a router destroyed before the next raise, and a
// new router at the same address would then lose its own to the old one's pending removal.
HudEventRouter::HudEventRouter(HudMenu& hud, EventManager& bus) : m_hud(hud), m_bus(&bus)
{
	// The bus refuses a receiver it already has for an id, and it calls receivers in the order
	// they were attached, so the moment of construction sets the HUD's place among them.
	for (const Entry& entry : ROUTES)
		m_bus->_attach(entry.id, this);
}

HudEventRouter::HudEventRouter(HudMenu& hud) : m_hud(hud), m_bus(nullptr)
{
}

HudEventRouter::~HudEventRouter()
{
	// A router made without a bus has nothing to undo. Otherwise the removal must be immediate,
	// since the bus keeps raw pointers; in the middle of a delivery it leaves null slots, which
	// raise skips.
	if (m_bus)
		for (const Entry& entry : ROUTES)
			m_bus->_detach(entry.id, this);
}

bool HudEventRouter::onEvent(const IEvent* event, const EventManager*)
{
	if (event == nullptr)
		return false;
	for (const Entry& entry : ROUTES)
		if (entry.id == event->getEventID())
		{
			entry.route(*this, *event);
			// True means that the id has a route, even if the route did nothing because the
			// payload was of another class or no game was running.
			return true;
		}
	return false;
}

void HudEventRouter::showPage(bool next, bool previous)
{
	// A dialog opens on its first page: the text from its start, with no page before it.
	m_pageFlags = m_dialogTextId >= 0 ? m_hud.ShowChallengeText(m_dialogTextId, m_dialogImage, next, previous)
	                                  : m_hud.ShowChallengeText(m_dialogText.c_str(), m_dialogImage, next, previous);
}
