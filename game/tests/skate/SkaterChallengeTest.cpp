// The skater's side of the challenges: creation by id with its constants in the table's order, giver
// zones, the leave-area countdown on injected ticks, the end on flat ground with the completion saved,
// the trophy for the 36th completion, and the skater's 137-byte replay record played back.
#include "challenge/Challenge.h"
#include "challenge/ChallengeServices.h"
#include "challenge/TransferChallenge.h"
#include "challenge/TricksChallenge.h"
#include "challenge/TutorialChallenge.h"
#include "core/Application.h"
#include "events/EventManager.h"
#include "events/GameEvents.h"
#include "hud/HudMenu.h"
#include "hud/IHudGame.h"
#include "io/BufferStream.h"
#include "menu/RudezeRA.h"
#include "menus/GameMenu.h"
#include "replay/ReplayManager.h"
#include "script/ScriptTestSupport.h"
#include "skate/SkaterConfiguration.h"
#include "skate/SkaterResource.h"
#include "skate/SkaterRideHooks.h"
#include "skate/SkaterTestLevel.h"
#include "text/StringMgr.h"
#include "trophy/Trophy.h"
#include "world/AnimatedTriggerObject.h"
#include "world/AnimatedWorldObject.h"
#include "world/SpawnPoints.h"
#include "world/WorldManager.h"
#include "world/colObjectProperty.h"
#include "world/ZoneInformation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
using skater_test::TestLevel;
using skater_test::TestServices;

// Attached by SetUp to the bus for ids 0 to 69, it keeps the ids in the order the events were
// raised, so a test can check both how often something happened and what came first. An event with
// an id of 70 or more would not reach it.
struct Log : IEventReceiver
{
	// Tests clear this list, or take a count beforehand, when earlier steps of the same test may
	// already have raised the event they look for.
	std::vector<int> ids;
	std::vector<int> texts; // the text ids of the dialogues and instruction windows shown
	std::vector<int> hints; // the trick-list lines whose key hint was shown
	// Null until a test sets it; until then pause and resume events are recorded but change
	// nothing on the skater.
	Skater* skater = nullptr; // stands in for the in-game state, which pauses the tutorial's window
	// The id is stored before the payload is looked at, so count() covers events that have no
	// branch here. The id alone picks the cast, so a new branch must name the type that is raised
	// under that id.
	bool onEvent(const IEvent* event, const EventManager*) override
	{
		const int id = event->getEventID();
		ids.push_back(id);
		if (id == EventId::EvShowDialog)
			texts.push_back(static_cast<const EvShowDialog*>(event)->m_textId);
		else if (id == EventId::EvShowTutorialText)
			texts.push_back(static_cast<const EvShowTutorialText*>(event)->m_textId);
		else if (id == EventId::EvInitChallengeControls)
			hints.push_back(static_cast<const EvInitChallengeControls*>(event)->pos);
		else if (skater && (id == EventId::EvPauseGame || id == EventId::EvResumeGame))
			skater->m_isTutorialPaused = id == EventId::EvPauseGame;
		return true;
	}
	int count(int id) const { return static_cast<int>(std::count(ids.begin(), ids.end(), id)); }
};

// Drives the skater's challenge code without the game around it: the clock, the current area, the
// giver, the texts and the constants are answered by the members below. A test changes a member
// and calls updateChallenge, and the callbacks installed in SetUp report the new value.
class SkaterChallenge : public ::testing::Test
{
protected:
	// The skater is spawned last, once the services, hooks, bus and floor it may use are in place.
	// What was installed before is kept in m_previousHooks and m_previousChallenge, since the new
	// callbacks capture this fixture and must not outlive it.
	void SetUp() override
	{
		services.bus = &bus;
		services.install();
		// The services in force are read, one callback is replaced and the set is put back, so the
		// other entries stay as install() left them.
		SkaterServices s = SkaterServices::Get();
		s.unlockTrophy = [this](int id) { trophies.push_back(id); };
		SkaterServices::Set(s);
		m_previousHooks = SkaterRideHooks::Get();
		// Starts from an empty set of hooks, not from the previous one. Tests that need a further
		// hook read this set with Get(), add to it and set it again, which keeps the career, area
		// and giver answers.
		SkaterRideHooks hooks;
		hooks.career = [] { return true; };
		hooks.currentArea = [this] { return area; };
		// Goes to the same list as the callback in SkaterServices above, so a trophy unlocked
		// through both routes would show up twice in trophies.
		hooks.unlockTrophy = [this](int id) { trophies.push_back(id); };
		hooks.challengeGiverEffect = [this]() -> AnimatedWorldObject* { return giverHere ? &giver : nullptr; };
		SkaterRideHooks::Set(hooks);
		m_previousChallenge = ChallengeServices::Get();
		ChallengeServices c = ChallengeServices::Get();
		// Time stands still unless a test moves services.now. The unit is a millisecond: adding
		// 1000 takes one second off the leave-area countdown.
		c.realTime = [this] { return services.now; };
		// Notes the key and answers 5 whatever is asked, so time limits, score targets and counts
		// all come out as 5 unless a test replaces this callback.
		c.constant = [this](const char* key) {
			asked.push_back(key);
			return 5;
		};
		// Text 25 is the countdown with its place for the seconds and 26 the abort notice. Other
		// ids give an empty string rather than null.
		c.text = [](int id) -> const char* { return id == 25 ? "Back in %d s!" : id == 26 ? "Aborted" : ""; };
		c.bus = &bus;
		c.saveValue = nullptr;
		c.storedValue = nullptr;
		ChallengeServices::Set(c);
		for (int id = 0; id < 70; ++id)
			bus.attach(id, &log);
		level.AddFloor();
		skater = level.Spawn(btVector3(0, 0, 0));
		// With either flag false, the first updateChallenge of a career starts the intro or the
		// tutorial instead of the step under test. Tests about those two clear the flags
		// themselves.
		skater->m_hasShownIntro = skater->m_hasSeenTutorial = true; // a career under way
	}
	// The skater goes first, while the fixture's hooks still answer: destroying it in the middle
	// of a challenge ends that challenge and raises events. Only then are the earlier hooks put
	// back.
	void TearDown() override
	{
		skater.reset();
		SkaterRideHooks::Set(m_previousHooks);
		ChallengeServices::Set(m_previousChallenge);
	}

	TestServices services;
	EventManager bus;
	Log log;
	TestLevel level;
	std::unique_ptr<Skater> skater;
	std::vector<int> trophies;
	std::vector<std::string> asked;
	// What the currentArea hook reports. A test makes the skater leave a challenge's area by
	// setting this to something other than m_challengeArea.
	int area = 1;
	// While false, the giver hook returns null, as if no giver stood nearby.
	bool giverHere = false;
	AnimatedWorldObject giver{-1};
	SkaterRideHooks m_previousHooks;
	ChallengeServices m_previousChallenge;
};

// Runs initChallenge for a sample of ids and compares the created kind and the constants it asked
// for, then walks the whole table and the ids just outside it.
TEST_F(SkaterChallenge, EachIdCreatesItsKindReadingItsConstantsInOrder)
{
	const struct
	{
		int id;
		int kind;
		std::vector<std::string> keys; // the challenge's own keys, in the order read
	} cases[] = {
	    {1, Challenge::HIGH_SCORE, {"a1c1ScoreTarget", "a1c1TimeLimit"}},
	    {2, Challenge::TIME_LAP, {"a1c2TimeLimit", "a1c2WayPoints"}},
	    {3, Challenge::TRICK_LIST, {"a1c3Bail", "a1c3List", "a1c3TimeLimit"}},
	    {4, Challenge::TRANSFER, {"a1c4NbTransfers"}},
	    {5, Challenge::VALVE, {"a2c1NbValves"}},
	    {6, Challenge::FLYING_BULLET, {"a2c2TimeLimit"}},
	    {8, Challenge::COLLECT, {"a2c4NbCollectables", "a2c4TimeLimit"}},
	    {9, Challenge::KING, {"a3c1aScoreTarget"}},
	    {12, Challenge::MANUAL, {"a3c4aManualType"}},
	    {14, Challenge::TRANSFER, {"a3c2bNbTransfers"}},
	    {23, Challenge::ROOF, {}},
	    {28, Challenge::KING, {"a5c4ScoreTarget"}},
	    {29, Challenge::THREE_GRINDS, {}},
	    {33, Challenge::FOUNTAIN, {"a7c2NbRotations"}},
	    {40, Challenge::MEGA_RAMP, {"a8c5ScoreTarget", "a8c5TimeLimit"}},
	    {41, Challenge::TUTORIAL, {}},
	    {45, Challenge::TUTORIAL, {}},
	};
	for (const auto& c : cases)
	{
		// Drops the keys of the previous row, and those read while the skater was spawned, so that
		// the list holds this challenge's reads alone.
		asked.clear();
		skater->m_challengeId = c.id;
		skater->initChallenge();
		ASSERT_NE(nullptr, skater->GetCurrentChallenge()) << c.id;
		EXPECT_EQ(c.kind, skater->GetCurrentChallengeType()) << c.id;
		std::vector<std::string> own;
		// Keeps keys that begin with 'a', a digit and 'c', such as "a1c1ScoreTarget", and drops
		// shared ones such as "cnst_move_1". The size test comes first so that the three
		// characters looked at exist. The order of the reads is preserved, which is what the
		// comparison below relies on.
		for (const std::string& key : asked)
			if (key.size() > 3 && key[0] == 'a' && std::isdigit(static_cast<unsigned char>(key[1])) && key[2] == 'c')
				own.push_back(key);
		EXPECT_EQ(c.keys, own) << c.id;
	}
	// Every id of the table creates a challenge; others create none but still mark one as running.
	for (int id = 1; id <= 45; ++id)
	{
		skater->m_challengeId = id;
		skater->initChallenge();
		EXPECT_NE(nullptr, skater->GetCurrentChallenge()) << id;
	}
	// The loop above leaves challenge 45 in place, so a null here also shows that initChallenge
	// lets go of the old challenge when the new id has none.
	for (int id : {0, 46, -1})
	{
		skater->m_challengeId = id;
		skater->initChallenge();
		EXPECT_EQ(nullptr, skater->GetCurrentChallenge()) << id;
		EXPECT_TRUE(skater->m_isInChallenge);
	}
}

TEST_F(SkaterChallenge, TheStartedChallengeIsNamedAndTheValveGiverNamesItsSecondOnceTheFirstIsDone)
{
	// Text ids carry one number in the upper 16 bits and the line in the lower 16: T3 is 196608,
	// so T3 + 20 is 196628.
	const int T3 = 3 * 65536;
	const int UNNAMED = 77;
	const struct
	{
		int selected; // -1: no row selected
		bool valveDone;
		int name;
	} cases[] = {{1, false, T3 + 0},   {5, false, T3 + 20},  {5, true, T3 + 24},  {6, false, T3 + 24},
	             {13, false, T3 + 59}, {23, false, T3 + 109}, {25, true, T3 + 210}, {40, false, T3 + 282},
	             {41, false, UNNAMED}, {-1, false, UNNAMED}};
	for (const auto& c : cases)
	{
		// The flag of challenge 5 decides between two names for the same row: undone it gives T3 +
		// 20, done it gives T3 + 24, the name challenge 6 has. The id that starts stays 5 in both
		// cases.
		skater->m_isChallengeCompleted[5] = c.valveDone;
		skater->m_challengeNameId = UNNAMED;
		skater->m_challengesObj.size = 1;
		skater->m_challengesObj.chalId[0] = c.selected;
		// This is an index into chalId and not a challenge id: the list holds one row, so it is 0,
		// or -1 when nothing is selected. In the latter case m_challengeId ends up as -1 too.
		skater->m_selectedCallengeId = c.selected < 0 ? -1 : 0;
		skater->m_isInChallengeDialog = true;
		skater->StartChallenge();
		EXPECT_EQ(c.selected, skater->m_challengeId) << c.selected;
		EXPECT_FALSE(skater->m_isInChallengeDialog);
		EXPECT_EQ(c.name, skater->m_challengeNameId) << c.selected << " valve done " << c.valveDone;
	}
}

// A run left in the middle of a challenge (the level unloaded with the skater) ends the challenge: its timer
// is taken off the screen.
TEST_F(SkaterChallenge, ASkaterUnloadedInTheMiddleOfAChallengeEndsIt)
{
	skater->m_challengeId = 1;
	skater->initChallenge();
	ASSERT_NE(nullptr, skater->GetCurrentChallenge());
	// Cleared after the challenge has started, so an EvHideTimer found below can come only from
	// the skater's destruction.
	log.ids.clear();
	skater.reset();
	EXPECT_NE(std::find(log.ids.begin(), log.ids.end(), EventId::EvHideTimer), log.ids.end());
}

// The ids that close the panel are the ones that read a TimeLimit constant in the test of the keys
// above: 1, 2, 3, 6, 8 and the mega ramp, 40. The others in the table read none.
TEST_F(SkaterChallenge, AClockedChallengeOrTheMegaRampClosesTheMusicPanelAsItStarts)
{
	// The panel is not handed to the skater; initChallenge reaches it by itself.
	HudMenu hud(nullptr);
	const struct
	{
		int id;
		bool closes;
	} cases[] = {{1, true},  {2, true},  {3, true},   {6, true},   {8, true},   {40, true},  {4, false},
	             {5, false}, {9, false}, {12, false}, {23, false}, {29, false}, {33, false}, {41, false}};
	for (const auto& c : cases)
	{
		// Opened again for each row, because the previous challenge may have closed it.
		hud.m_isMusicPlayerOpen = true;
		skater->m_challengeId = c.id;
		skater->initChallenge();
		EXPECT_EQ(!c.closes, hud.m_isMusicPlayerOpen) << c.id;
	}
	// Ends the last challenge while hud still exists.
	skater->deinitChallenge();
}

// EvHideScore serves as the mark of an offer, so the counts 1, 1, 2, 2 tell which steps made one.
// A visit starts when the zone is passed in and ends when a step gets null.
TEST_F(SkaterChallenge, RollingIntoAGiversZoneAtSpeedOpensItsOfferOncePerVisit)
{
	ZoneInformation giverZone;
	giverZone.m_isNPC = true;
	giverZone.m_challengeId = 4;
	giverHere = true;
	skater->m_currentSpeed = 300.0f;
	skater->AddCompletedTrick(0x50001, 100.0f, false); // a combo under way is dropped silently
	// One step does three things: it drops the trick in progress without reporting it, opens the
	// menu for challenge 4 and stops the skater. That is why the speed has to be set again before
	// the next attempt.
	skater->updateChallenge(&giverZone, 1.0f / 30.0f);
	EXPECT_EQ(1, log.count(EventId::EvHideScore));
	EXPECT_EQ(0, log.count(EventId::EvTrickCompleted));
	EXPECT_TRUE(skater->m_trickCompletedQueue.empty());
	EXPECT_TRUE(skater->m_isInChallengeMenu);
	EXPECT_EQ(4, skater->m_npcChallengeId);
	EXPECT_EQ(0.0f, skater->m_currentSpeed);
	// The menu is closed without a challenge; standing in the zone and rolling again does not reopen it.
	skater->m_isInChallengeMenu = false;
	skater->m_currentSpeed = 300.0f;
	skater->updateChallenge(&giverZone, 1.0f / 30.0f);
	EXPECT_EQ(1, log.count(EventId::EvHideScore));
	skater->updateChallenge(nullptr, 1.0f / 30.0f); // left the zone
	// The speed of 300 is still there, since the step that made no offer did not stop the skater.
	// Having left the zone is what makes the offer possible again.
	skater->updateChallenge(&giverZone, 1.0f / 30.0f);
	EXPECT_EQ(2, log.count(EventId::EvHideScore));
	// Entering standing still counts as handled without the offer.
	skater->m_isInChallengeMenu = false;
	skater->updateChallenge(nullptr, 1.0f / 30.0f);
	skater->m_currentSpeed = 0.0f;
	// Coming in at speed 0 uses up the visit: the next step is fast enough but stays in the same
	// zone, so no offer follows and the count stays at 2.
	skater->updateChallenge(&giverZone, 1.0f / 30.0f);
	skater->m_currentSpeed = 300.0f;
	skater->updateChallenge(&giverZone, 1.0f / 30.0f);
	EXPECT_EQ(2, log.count(EventId::EvHideScore));
}

// The two conditions are tried one at a time, so each is shown to hold the offer back without the
// other.
TEST_F(SkaterChallenge, NoGiverMakesAnOfferWhileACutSceneOrARespawnRuns)
{
	ZoneInformation giverZone;
	giverZone.m_isNPC = true;
	giverZone.m_challengeId = 4;
	giverHere = true;
	bool cutScene = false, respawning = false;
	SkaterRideHooks hooks = SkaterRideHooks::Get();
	hooks.cutScenePlaying = [&cutScene] { return cutScene; };
	hooks.respawning = [&respawning] { return respawning; };
	SkaterRideHooks::Set(hooks);
	skater->m_currentSpeed = 300.0f;
	cutScene = true;
	skater->updateChallenge(&giverZone, 1.0f / 30.0f);
	cutScene = false;
	respawning = true;
	skater->updateChallenge(&giverZone, 1.0f / 30.0f);
	EXPECT_EQ(0, log.count(EventId::EvHideScore));
	EXPECT_FALSE(skater->m_isInChallengeMenu);
	respawning = false;
	// The skater has been in this zone since the first step and the offer still comes. A step
	// blocked by a scene or a respawn does not use up the visit, unlike one that enters standing
	// still.
	skater->updateChallenge(&giverZone, 1.0f / 30.0f);
	EXPECT_EQ(1, log.count(EventId::EvHideScore)) << "once the scene is over the giver makes the offer";
	EXPECT_TRUE(skater->m_isInChallengeMenu);
}

TEST_F(SkaterChallenge, ARespawnOutsideTheTutorialStopsNeitherTheLeaveAreaCountdownNorTheAbortAlert)
{
	SkaterRideHooks hooks = SkaterRideHooks::Get();
	hooks.respawning = [] { return true; };
	SkaterRideHooks::Set(hooks);
	// Sets the abort alert running directly, as if a challenge had just been aborted. The step of
	// 2.5 s is longer than the 2 s left, so one step is enough to hide it.
	skater->m_challengeAbortTimer = 2.0f;
	skater->updateChallenge(nullptr, 2.5f);
	EXPECT_EQ(1, log.count(EventId::EvHideAlert)) << "the aborted alert goes after its 2 s";

	skater->m_challengeId = 9;
	skater->initChallenge();
	// The challenge belongs to area 1 and the hook now reports area 2, which starts the countdown
	// on the next step.
	skater->m_challengeArea = 1;
	area = 2;
	skater->updateChallenge(nullptr, 1.0f);
	EXPECT_STREQ("Back in 10 s!", skater->GetAlertText());
	// The seconds come from the injected clock and not from the step length: dt is 1.0, but 4000
	// ms have gone. With 6000 ms left the text shows 6 + 1 = 7.
	services.now += 4000;
	skater->updateChallenge(nullptr, 1.0f);
	EXPECT_STREQ("Back in 7 s!", skater->GetAlertText());
}

// Calls the script functions by name, as a level script would, and checks the window state kept in
// m_isInDialog: the window event is raised only when that flag is false, and the line event each
// time a line is given.
TEST_F(SkaterChallenge, ADialogueLineOpensTheDialogueWindowFirstAndOnlyOnce)
{
	ASSERT_FALSE(skater->m_isInDialog);
	callFunction(*skater, "ShowDialog", {Token::Number(12)});
	ASSERT_EQ(2, std::count_if(log.ids.begin(), log.ids.end(), [](int id) {
		          return id == EventId::EvShowDialogHud || id == EventId::EvShowDialog;
	          }));
	// If the window event were missing, the first find would give end(), which is not before
	// anything, so this also proves that the event was raised.
	EXPECT_LT(std::find(log.ids.begin(), log.ids.end(), int(EventId::EvShowDialogHud)),
	          std::find(log.ids.begin(), log.ids.end(), int(EventId::EvShowDialog)))
	    << "the window opens before its line shows";
	EXPECT_TRUE(skater->m_isInDialog);
	callFunction(*skater, "ShowDialogStr", {Token::String("Hey!")});
	EXPECT_EQ(1, log.count(EventId::EvShowDialogHud)) << "an open window is not opened again";
	EXPECT_EQ(2, log.count(EventId::EvShowDialog));

	// A literal line opens a closed window as well.
	skater->m_isInDialog = false;
	callFunction(*skater, "ShowDialogStr", {Token::String("Hey!")});
	EXPECT_EQ(2, log.count(EventId::EvShowDialogHud));
	// Without a line nothing opens.
	skater->m_isInDialog = false;
	// A call without arguments must leave the flag alone too. Otherwise the next real line would
	// take the window for open and show in none.
	callFunction(*skater, "ShowDialog", {});
	callFunction(*skater, "ShowDialogStr", {});
	EXPECT_EQ(2, log.count(EventId::EvShowDialogHud));
	EXPECT_FALSE(skater->m_isInDialog);
}

// Two states work together here: the static m_startCaravanShacking asks the caravan to shake, and
// the skater's m_canStartShacking allows the request once until the challenge is stopped.
TEST_F(SkaterChallenge, TheCaravanGiversDialogueStartsTheCaravanShakingOncePerChallenge)
{
	// The flag is static and outlives a test, so it is cleared here and again at the end.
	AnimatedTriggerObject::ResetSharedState();
	skater->m_challengeId = 9;
	skater->initChallengeDialog();
	EXPECT_FALSE(AnimatedTriggerObject::m_startCaravanShacking) << "another giver's dialogue";
	skater->endChallengeDialog();
	skater->m_challengeId = 10;
	skater->initChallengeDialog();
	EXPECT_TRUE(AnimatedTriggerObject::m_startCaravanShacking);
	EXPECT_FALSE(skater->m_canStartShacking);
	// Clears the request but not the skater's own flag. A second dialogue that wrongly asked again
	// would therefore be visible below.
	AnimatedTriggerObject::ResetSharedState();
	skater->endChallengeDialog();
	skater->initChallengeDialog();
	EXPECT_FALSE(AnimatedTriggerObject::m_startCaravanShacking) << "it shakes already";
	// Stopping the challenge through the script gives the permission back, while ending the
	// dialogue, as above, does not.
	callFunction(*skater, "StopChallenge", {});
	EXPECT_TRUE(skater->m_canStartShacking);
	skater->m_challengeId = 10;
	skater->initChallengeDialog();
	EXPECT_TRUE(AnimatedTriggerObject::m_startCaravanShacking) << "a stopped challenge may start it again";
	AnimatedTriggerObject::ResetSharedState();
}

TEST_F(SkaterChallenge, TheCaravanGrindCountsInAnAnyOrderTrickList)
{
	ChallengeServices c = ChallengeServices::Get();
	c.constant = [](const char* key) {
		const std::string k = key;
		return k == "a3c2aList" ? 0 : k == "cnst_move_1" ? int(TricksChallenge::TRICK_GRIND_CARAVAN)
		                            : k == "cnst_move_2" ? int(TricksChallenge::TRICK_KICK_FLIP)
		                            : k == "cnst_move_3" ? -1
		                                                 : 5;
	};
	ChallengeServices::Set(c);
	skater->m_challengeId = 10;
	skater->initChallenge();
	ASSERT_EQ(Challenge::TRICK_ANY_ORDER, skater->GetCurrentChallengeType());
	skater->AddCompletedTrick(TricksChallenge::trickStrings[TricksChallenge::TRICK_KICK_FLIP], 100, false);
	skater->ClearCompletedTrick();
	EXPECT_FALSE(skater->GetChallengeTrickCompleted(1)) << "no caravan grinded";
	EXPECT_TRUE(skater->GetChallengeTrickCompleted(2));
	// The grind is an ordinary one from the grinds table; this flag is what tells the list that it
	// took place on the caravan.
	skater->m_grindedCaravan = true;
	skater->AddCompletedTrick(TricksChallenge::grinds[0], 100, false);
	skater->ClearCompletedTrick();
	EXPECT_TRUE(skater->GetChallengeTrickCompleted(1)) << "a grind on the caravan";
}

TEST_F(SkaterChallenge, AStanceChangeShowsTheKeyHintsOfTheLinesStillToDoOnly)
{
	ChallengeServices c = ChallengeServices::Get();
	c.constant = [](const char* key) {
		const std::string k = key;
		return k == "a3c2aList" ? 0 : k == "cnst_move_1" ? int(TricksChallenge::TRICK_SHUV_IT)
		                            : k == "cnst_move_2" ? int(TricksChallenge::TRICK_KICK_FLIP)
		                            : k == "cnst_move_3" ? int(TricksChallenge::TRICK_INDY)
		                            : k == "cnst_move_4" ? -1
		                                                 : 5;
	};
	ChallengeServices::Set(c);
	skater->m_challengeId = 10;
	skater->initChallenge();
	skater->AddCompletedTrick(TricksChallenge::trickStrings[TricksChallenge::TRICK_KICK_FLIP], 100, false);
	skater->ClearCompletedTrick();
	ASSERT_TRUE(skater->GetChallengeTrickCompleted(2));
	// Starting the challenge and doing a trick may have shown hints already; only those of the
	// stance change matter here.
	log.hints.clear();
	skater->ChangeGoofiness();
	EXPECT_EQ((std::vector<int>{1, 3}), log.hints) << "the done line keeps its trick's name; lines 4 and 5 hold none";
	skater->m_isInChallenge = false;
	log.hints.clear();
	skater->ChangeFacing();
	EXPECT_TRUE(log.hints.empty()) << "a finished challenge's list stays as it is";

	skater->m_challengeId = 42; // two tricks
	skater->initChallenge();
	const auto* stage = dynamic_cast<const TutorialChallenge*>(skater->GetCurrentChallenge());
	ASSERT_NE(nullptr, stage);
	// Makes the check below worth something: with a full list of five lines, hints sent for lines
	// past the stage's own could not be told from correct ones.
	ASSERT_LT(stage->m_trickListSize, 5);
	log.hints.clear();
	skater->ChangeGoofiness();
	std::vector<int> stageLines;
	for (int line = 1; line <= stage->m_trickListSize; ++line)
		stageLines.push_back(line);
	EXPECT_EQ(stageLines, log.hints) << "a tutorial stage shows its own lines only";
}

// Counts different grinds within one combo while the skater is in area 6. The trophy counters
// belong to the test and their callback writes to unlocked, so the fixture's trophies list is not
// involved.
TEST_F(SkaterChallenge, ThreeDifferentWaterslideGrindsInTheWaterParkEarnTheirTrophy)
{
	std::vector<int> unlocked;
	Trophy counters([&unlocked](int id) { unlocked.push_back(id); });
	SkaterRideHooks hooks = SkaterRideHooks::Get();
	hooks.trophies = [&counters] { return &counters; };
	bool earned = false;
	hooks.trophyUnlocked = [&earned](int id) { return id == Trophy::WATERSLIDES && earned; };
	SkaterRideHooks::Set(hooks);
	const int grindA = TricksChallenge::grinds[0], grindB = TricksChallenge::grinds[1],
	          grindC = TricksChallenge::grinds[3];
	auto combo = [this](std::vector<int> ids) {
		for (int id : ids)
			skater->AddCompletedTrick(id, 100, false);
	};
	area = 6;
	// Three grinds but two different ones, so nothing is unlocked yet. If the count survived the
	// end of the combo, grindC in the next one would be the third and unlock the trophy too early.
	combo({grindA, grindB, grindA});
	skater->ClearCompletedTrick();
	combo({grindC});
	EXPECT_TRUE(unlocked.empty()) << "the count starts over with each combo";
	// Continues the combo that grindC opened, as it was not cleared: C, A and B make three
	// different grinds.
	combo({grindA, grindB});
	EXPECT_EQ(std::vector<int>{Trophy::WATERSLIDES}, unlocked);
	skater->ClearCompletedTrick();

	unlocked.clear();
	area = 5;
	combo({grindA, grindB, grindC});
	EXPECT_TRUE(unlocked.empty()) << "outside the water park";
	skater->ClearCompletedTrick();
	area = 6;
	// Three tricks with two grinds among them, so a count of tricks instead of grinds would fail
	// here.
	combo({TricksChallenge::trickStrings[TricksChallenge::TRICK_KICK_FLIP], grindA, grindB});
	EXPECT_TRUE(unlocked.empty()) << "a flip is no grind";
	skater->ClearCompletedTrick();
	earned = true;
	combo({grindA, grindB, grindC});
	EXPECT_TRUE(unlocked.empty()) << "an earned trophy is not followed";
}

// The step that first finds the skater outside starts the countdown. The texts show the whole
// seconds left plus one, at most 10: after 0 ms 10, after 1000 ms 9 + 1 = 10, after 2000 ms 8 + 1
// = 9.
TEST_F(SkaterChallenge, LeavingTheAreaCountsDownFromTenAndAbortsAfterTenSeconds)
{
	skater->m_challengeId = 9; // king: no clock of its own
	skater->initChallenge();
	skater->m_challengeArea = 1;
	area = 2;
	std::vector<std::string> alerts;
	for (int tick = 0; tick < 10; ++tick)
	{
		skater->updateChallenge(nullptr, 1.0f);
		alerts.push_back(skater->GetAlertText());
		services.now += 1000;
	}
	EXPECT_EQ((std::vector<std::string>{"Back in 10 s!", "Back in 10 s!", "Back in 9 s!", "Back in 8 s!",
	                                    "Back in 7 s!", "Back in 6 s!", "Back in 5 s!", "Back in 4 s!",
	                                    "Back in 3 s!", "Back in 2 s!"}),
	          alerts);
	// The loop moved the clock 10000 ms past the start. One millisecond less leaves 9999 gone and
	// the text at 1; at exactly 10000 the challenge is aborted.
	services.now -= 1;
	skater->updateChallenge(nullptr, 1.0f);
	EXPECT_STREQ("Back in 1 s!", skater->GetAlertText());
	EXPECT_NE(nullptr, skater->GetCurrentChallenge());
	services.now += 1;
	skater->updateChallenge(nullptr, 1.0f);
	EXPECT_STREQ("Aborted", skater->GetAlertText());
	EXPECT_EQ(nullptr, skater->GetCurrentChallenge());
	EXPECT_FALSE(skater->m_isInChallenge);
	// The abort notice runs on the step length, not on the clock used by the countdown. Its 2 s
	// begin after the aborting step: that step's own second is not taken off, or the 1.5 s below
	// would already hide it.
	const int hidden = log.count(EventId::EvHideAlert);
	skater->updateChallenge(nullptr, 1.5f);
	EXPECT_EQ(hidden, log.count(EventId::EvHideAlert)); // 0.5 s of the 2 s left
	skater->updateChallenge(nullptr, 0.5f);
	EXPECT_EQ(hidden + 1, log.count(EventId::EvHideAlert));
}

TEST_F(SkaterChallenge, ComingBackBeforeTheEndHidesTheCountdown)
{
	skater->m_challengeId = 9;
	skater->initChallenge();
	skater->m_challengeArea = 1;
	area = 2;
	skater->updateChallenge(nullptr, 0.1f);
	services.now += 3000;
	skater->updateChallenge(nullptr, 0.1f);
	// Back in the challenge's area after 3 s, well before the limit. The next step hides the alert
	// once, sets the timer back to NO_COUNTDOWN and lets the challenge go on.
	area = 1;
	const int hidden = log.count(EventId::EvHideAlert);
	skater->updateChallenge(nullptr, 0.1f);
	EXPECT_EQ(hidden + 1, log.count(EventId::EvHideAlert));
	EXPECT_EQ(Skater::NO_COUNTDOWN, skater->GetAlertTimer());
	EXPECT_NE(nullptr, skater->GetCurrentChallenge());
}

TEST_F(SkaterChallenge, ATranslatedCountdownTextIsNeverUsedAsAFormat)
{
	ChallengeServices c = ChallengeServices::Get();
	// Taken as a printf format, this text would read two strings and write through a pointer, none
	// of which are passed. The text must come out letter for letter, with the seconds added after
	// a space instead of in place of the %d.
	c.text = [](int id) -> const char* { return id == 25 ? "%s%s%n %d" : ""; };
	ChallengeServices::Set(c);
	skater->m_challengeId = 9;
	skater->initChallenge();
	skater->m_challengeArea = 1;
	area = 2;
	skater->updateChallenge(nullptr, 0.1f);
	EXPECT_STREQ("%s%s%n %d 10", skater->GetAlertText());
}

// The character record's completion flags as python3 reads them from the save file.
std::string completionFlags(const TestServices& services)
{
	// Reads the file without SkaterConfiguration, so a mistake shared by its saving and loading
	// cannot hide. The flag of challenge i is the byte at 433 + i, for i from 0 to 45, and the
	// result looks like "492 [23]": the file's length and the ids that are set.
	const std::string command = "python3 -c \"p=open('" + services.folder.path("tatooguy.sav") +
	                            "','rb').read(); print(len(p), [i for i in range(46) if p[433+i]])\"";
	std::string output;
	// If python3 cannot be run, the output stays empty and the comparison in the test fails rather
	// than passing by accident.
	if (FILE* pipe = popen(command.c_str(), "r"))
	{
		char buffer[256];
		while (std::fgets(buffer, sizeof buffer, pipe))
			output += buffer;
		pclose(pipe);
	}
	if (!output.empty() && output.back() == '\n')
		output.pop_back();
	return output;
}

TEST_F(SkaterChallenge, ACompletedChallengeClosesOnlyOnNearlyFlatGroundAndIsSaved)
{
	skater->m_challengeId = 23; // roof
	skater->initChallenge();
	// Keeps the skater inside the challenge's area, so the leave-area countdown does not start and
	// mix with the ending.
	skater->m_challengeArea = area;
	ZoneInformation roof;
	roof.m_isRoofChallenge = true;
	skater->updateChallenge(&roof, 0.1f);
	// The goal is reached as soon as the skater is in the roof zone; winning and closing are
	// separate, and the steps below look at the closing.
	ASSERT_TRUE(skater->GetCurrentChallenge()->m_result);
	skater->m_currentSpeed = 200.0f;
	// The sideways part of this normal is 0.5 long, a slope of about 30 degrees, so the won
	// challenge stays open. The normal below gives sqrt(0.04 + 0.04) = 0.28, about 16 degrees, and
	// lets it close.
	skater->m_rayNormal[0] = btVector3(0.5f, 0.0f, 0.866f); // a slope
	skater->updateChallenge(&roof, 0.1f);
	EXPECT_TRUE(skater->m_isInChallenge);
	skater->m_rayNormal[0] = btVector3(0.2f, 0.2f, 0.96f); // leaning 0.28: nearly flat
	skater->updateChallenge(&roof, 0.1f);
	EXPECT_FALSE(skater->m_isInChallenge);
	EXPECT_TRUE(skater->m_isChallengeCompleted[23]);
	EXPECT_TRUE(skater->m_needStartChallengeMenu);
	EXPECT_EQ(1, log.count(EventId::EvDeinitChallengeObjective));
	// The saved file holds the completion at once, without any call to save from the test.
	EXPECT_EQ("492 [23]", completionFlags(services));
}

TEST_F(SkaterChallenge, The36thCompletedChallengeUnlocksItsTrophy)
{
	for (int id = 1; id <= 35; ++id)
		skater->m_isChallengeCompleted[id] = true;
	skater->m_challengeId = 36;
	skater->initChallenge();
	// Stands in for playing the challenge: the next step treats it as won. Exactly one entry in
	// trophies also shows that the unlock is not sent through both callbacks.
	skater->GetCurrentChallenge()->m_bCheatWin = true;
	skater->updateChallenge(nullptr, 0.1f);
	EXPECT_EQ(std::vector<int>{13}, trophies);
}

TEST_F(SkaterChallenge, GiversAreDoneWhenAllTheirChallengesAreAndTheSpecialOnesDoNotCount)
{
	EXPECT_FALSE(skater->isAllChallengesCompleted(0));
	EXPECT_FALSE(skater->isAllChallengesCompleted(18));
	// Leaves 13 to 16 open: 40 ids less these four are the 36 that the trophy in the test above
	// needs. The whole is reported complete regardless of them.
	for (int id = 1; id <= 40; ++id)
		if (id < 13 || id > 16)
			skater->m_isChallengeCompleted[id] = true;
	EXPECT_TRUE(skater->areAllChallengesCompleted());
	// Taking back this one completion undoes giver 17 and the total, while giver 16 stays done.
	skater->m_isChallengeCompleted[33] = false;
	EXPECT_FALSE(skater->isAllChallengesCompleted(17));
	EXPECT_TRUE(skater->isAllChallengesCompleted(16));
	EXPECT_FALSE(skater->areAllChallengesCompleted());
}

TEST_F(SkaterChallenge, TheReplayRecordIs137BytesAndAFlippedFacingTurnsTheSkaterInItsStance)
{
	// The same stream is written first and then read from its beginning, so it needs both modes.
	const int mode = Stream::MODE_READ | Stream::MODE_WRITE;
	EXPECT_EQ(137, skater->CalculateReplaySize());
	BufferStream same(mode, 0, nullptr);
	skater->UpdateRecordReplay(same);
	EXPECT_EQ(137, same.Tell());

	// The record of the skater facing the other way in the same stance, and somewhere else.
	const bool goofy = skater->m_isGoofy;
	const float facing = skater->m_facingDeg;
	// ChangeFacing also switches the stance, so ChangeGoofiness follows to switch it back. What
	// remains is a skater turned by half a turn in the stance it had.
	skater->ChangeFacing(); // switches the stance too
	skater->ChangeGoofiness();
	ASSERT_EQ(goofy, skater->m_isGoofy);
	const zaz::core::vector3df home = skater->m_position;
	skater->m_position = home + zaz::core::vector3df(120.0f, -40.0f, 0.0f);
	BufferStream turned(mode, 0, nullptr);
	skater->UpdateRecordReplay(turned);
	// The same pair again undoes the turn, so both playbacks start from the pose of the first
	// record and the change can come only from the stream.
	skater->ChangeFacing();
	skater->ChangeGoofiness();
	skater->m_position = home;
	ASSERT_EQ(facing, skater->m_facingDeg);

	// Same facing and stance: neither changes.
	same.Seek(0, Stream::ORIGIN_START);
	// Writing left the stream at its end, hence the seek to the start before it is read.
	skater->UpdatePlaybackReplay(same);
	EXPECT_EQ(facing, skater->m_facingDeg);
	EXPECT_EQ(goofy, skater->m_isGoofy);

	// The other facing: the facing turns by half a turn and the stance, switched with it, is switched back.
	turned.Seek(0, Stream::ORIGIN_START);
	skater->UpdatePlaybackReplay(turned);
	EXPECT_EQ(137, turned.Tell());
	// The fmod keeps the angle below a full turn: a facing of 270 would become 450 and then 90.
	EXPECT_FLOAT_EQ(std::fmod(facing + 180.0f, 360.0f), skater->m_facingDeg);
	EXPECT_EQ(goofy, skater->m_isGoofy);
	EXPECT_FLOAT_EQ(home.X + 120.0f, skater->m_position.X);
	EXPECT_FLOAT_EQ(home.Y - 40.0f, skater->m_position.Y);

	// A short frame changes nothing.
	BufferStream shortFrame(mode, 0, nullptr);
	const float half[4] = {1, 2, 3, 4};
	// Four floats are 16 bytes where 137 are needed. The frame has to be refused as a whole: had
	// the first values been taken as a position, X would have changed.
	shortFrame.Write(half, sizeof half);
	shortFrame.Seek(0, Stream::ORIGIN_START);
	skater->UpdatePlaybackReplay(shortFrame);
	EXPECT_FLOAT_EQ(home.X + 120.0f, skater->m_position.X);
}
TEST_F(SkaterChallenge, TheTutorialMovesThroughItsBoxesOnTheTouchesOfThePlayer)
{
	// Lets the log answer the pause and resume events by setting m_isTutorialPaused on this
	// skater. Without it the instruction window would never appear to pause the game.
	log.skater = skater.get();
	skater->m_hasSeenTutorial = false;
	auto touch = [this] { bus.raise(EvVirtualButton(EvVButton::ButtonState::PRESSED, EvVButton::ButtonType::ANYWHERE)); };
	const int T3 = 3 * 65536;
	skater->updateChallenge(nullptr, 0.1f); // the career starts the tutorial
	EXPECT_TRUE(skater->m_isInTutorial);
	EXPECT_EQ(std::vector<int>{T3 + 184}, log.texts);
	// 500 ms after the start the touch is ignored, and after another 600, at 1100 ms, it is heard.
	// The following touches come without moving the clock, so the delay applies to the start and
	// not between boxes.
	services.now += 500;
	touch(); // within a second of the start: not heard
	EXPECT_EQ(0, skater->m_currentTutorial);
	services.now += 600;
	touch(); // dialogue to dialogue
	EXPECT_EQ(1, skater->m_currentTutorial);
	touch(); // to the first instruction window, which pauses the game
	EXPECT_EQ(2, skater->m_currentTutorial);
	EXPECT_TRUE(skater->m_isTutorialPaused);
	EXPECT_EQ(41, skater->m_challengeId);
	// With the window closed the stage starts as challenge 41, whose id was already set when the
	// window opened.
	touch(); // the window closes and its stage starts
	EXPECT_FALSE(skater->m_isTutorialPaused);
	ASSERT_NE(nullptr, skater->GetCurrentChallenge());
	EXPECT_EQ(Challenge::TUTORIAL, skater->GetCurrentChallengeType());
	EXPECT_TRUE(skater->m_waitingTutorialUp);
	skater->m_maxSpeed = 300.0f; // moving: "up" is let go
	skater->updateChallenge(nullptr, 0.1f);
	EXPECT_FALSE(skater->m_waitingTutorialUp);
	skater->ReportTrickToChallenge(5 * 65536); // an ollie
	skater->updateChallenge(nullptr, 0.1f);
	EXPECT_TRUE(skater->m_waitingTutorialInput);
	// A further step without time passing stays on box 2: finishing the stage does not bring the
	// next box by itself.
	skater->updateChallenge(nullptr, 0.1f);
	EXPECT_EQ(2, skater->m_currentTutorial);
	services.now += 2600; // the next box comes 2.5 s after the stage
	skater->updateChallenge(nullptr, 0.1f);
	EXPECT_EQ(3, skater->m_currentTutorial);
	EXPECT_TRUE(skater->m_isTutorialPaused);
	// Dialogue lines and instruction windows share this list: the first two entries are the
	// dialogues, the last two the windows of boxes 2 and 3.
	EXPECT_EQ((std::vector<int>{T3 + 184, T3 + 185, T3 + 191, T3 + 195}), log.texts);
}

TEST_F(SkaterChallenge, TwoAndAHalfSecondsAfterTheLastStageTheSkaterIsRespawnedOnceBeforeTheLastBox)
{
	log.skater = skater.get();
	int respawns = 0;
	SkaterRideHooks hooks = SkaterRideHooks::Get();
	hooks.startRespawn = [&respawns] { ++respawns; };
	SkaterRideHooks::Set(hooks);
	// The last stage (box 8) is under way when its tricks are done.
	skater->m_hasSeenTutorial = false;
	// The following lines put the tutorial on box 8 by hand instead of playing through it. The
	// box, the challenge id and the title have to agree, as they do after normal play.
	skater->m_justFinishedIntro = true;
	skater->m_isInTutorial = true;
	skater->m_currentTutorial = 8;
	skater->m_challengeId = 45;
	skater->m_prevChallengeId = 45;
	skater->m_tutorialTitleId = Skater::tutBox[8].titleId;
	skater->initChallenge();
	skater->m_initialTutoChallenge = true;
	services.now = 10000;
	skater->CompleteTutorial();
	skater->updateChallenge(nullptr, 0.1f);
	// 2400 ms after the stage ended nothing happens; with the 200 ms below it is 2600, past the
	// wait of 2500.
	services.now += 2400;
	skater->updateChallenge(nullptr, 0.1f);
	EXPECT_EQ(0, respawns) << "not before 2.5 s";
	EXPECT_FALSE(skater->m_tutorialRespawn);
	services.now += 200;
	skater->updateChallenge(nullptr, 0.1f);
	EXPECT_EQ(1, respawns);
	EXPECT_TRUE(skater->m_tutorialRespawn);
	EXPECT_EQ(8, skater->m_currentTutorial) << "the respawn comes first";
	// The respawn and the last box take two separate steps: the first sets m_tutorialRespawn and
	// stays on box 8, the second sees the flag and moves on to 9.
	skater->updateChallenge(nullptr, 0.1f);
	EXPECT_EQ(9, skater->m_currentTutorial);
	EXPECT_EQ(std::vector<int>{3 * 65536 + 207}, log.texts) << "the tutor's last words";
	// Three more steps, each longer apart than the wait, must neither respawn the skater again nor
	// leave the last box.
	for (int step = 0; step < 3; ++step)
	{
		services.now += 3000;
		skater->updateChallenge(nullptr, 0.1f);
	}
	EXPECT_EQ(1, respawns) << "once";
	EXPECT_EQ(9, skater->m_currentTutorial);
}

// Boxes that belong together share a title: 7 goes back to 6 and 5 to 4, while 2, 3 and 6 are the
// first of theirs and stay. The challenge id is taken from the box returned to.
TEST_F(SkaterChallenge, ShowingTheInstructionsAgainGoesBackToTheFirstBoxOfTheirTitle)
{
	const struct
	{
		int from, to;
	} cases[] = {{7, 6}, {6, 6}, {5, 4}, {2, 2}, {3, 3}};
	for (const auto& c : cases)
	{
		skater->m_currentTutorial = c.from;
		skater->m_tutorialTitleId = Skater::tutBox[c.from].titleId;
		skater->goToFirstTutorialBox();
		EXPECT_EQ(c.to, skater->m_currentTutorial) << c.from;
		EXPECT_EQ(Skater::tutBox[c.to].challengeId, skater->m_challengeId) << c.from;
	}
}

TEST_F(SkaterChallenge, AChallengesGlowingObjectsShowWhileItRunsAndHideWhenItEnds)
{
	skater->m_numChallengeVisibleObjects[41] = 3; // the first tutorial challenge's, past the career ids
	// Glow numbers run from 1 to GLOW_SLOTS - 1 here, so a count of 99 has to stop at the end of
	// the array instead of writing past it.
	skater->m_numChallengeVisibleObjects[40] = 99; // more than any level load counts: only the table's numbers
	const struct
	{
		int id;
		int lit; // glow numbers 1 to lit show while it runs
	} cases[] = {{41, 3}, {40, IWorldSkater::GLOW_SLOTS - 1}, {45, 0}};
	for (const auto& c : cases)
	{
		skater->m_challengeId = c.id;
		skater->initChallenge();
		// The script call made at the start of a challenge; after it the objects numbered up to
		// the level's count for this id are visible.
		callFunction(*skater, "SetChallengeArea", {});
		for (int glow = 1; glow < IWorldSkater::GLOW_SLOTS; ++glow)
			EXPECT_EQ(glow <= c.lit, skater->m_ChallengeVisibility[glow]) << c.id << " glow " << glow;
		skater->deinitChallenge();
		EXPECT_EQ(-1, skater->m_challengeId);
		// Looks at the whole array, slot 0 included, so nothing stays lit for the next challenge.
		for (bool glowing : skater->m_ChallengeVisibility)
			EXPECT_FALSE(glowing) << c.id;
	}
}

TEST_F(SkaterChallenge, AFallDuringAnUnfinishedChallengeRestartsItFromItsStart)
{
	// The points are static, so they are emptied before use and again at the end, and a later test
	// does not find the one set here.
	ChallengeSpawnPoint::ResetSpawnPoints();
	ChallengeSpawnPoint::points[9].SetValues(9, zaz::core::vector3df(300, 0, 0), 0, 0, 0);
	const struct
	{
		bool asked;     // the challenge menu asked for a restart (m_respawnChallenge)
		bool completed; // the challenge was already won
		bool restarted;
	} cases[] = {{true, false, true}, {false, false, false}, {true, true, false}};
	// Otherwise the fall goes back to the floor last ridden: one pose remembered, away from the start point.
	skater->m_previousFloorType = colObjectProperty::FLOOR;
	skater->setMeshCoordinates(-500, 0, 0);
	// Stores the pose at x = -500 as the floor last ridden. A fall that does not restart the
	// challenge then lands clearly away from the start point at x = 300, and x alone tells the two
	// outcomes apart.
	skater->UpdateFloorHistory(5000);
	for (const auto& c : cases)
	{
		skater->m_challengeId = 9; // king of the rail
		skater->initChallenge();
		skater->GetCurrentChallenge()->m_bCheatWin = c.completed;
		skater->m_respawnChallenge = c.asked;
		// This and the next lines fill in state that a restart has to clear: speeds, the open list
		// and dialogue, and the camera position.
		skater->m_currentSpeed = skater->m_maxSpeed = 300.0f;
		skater->m_challengesObj.size = 1;
		skater->m_isInChallengeDialog = true;
		skater->m_cameraPosition = zaz::core::vector3df(5, 6, 7);
		skater->RespawnAfterFade(false);
		const float x = static_cast<float>(skater->GetWorldTransform().getOrigin().x());
		// Compares two truths, so the rows without a restart are checked as well: there the skater
		// must not be at x = 300.
		EXPECT_EQ(c.restarted, std::fabs(x - 300.0f) < 1e-3f) << c.asked << c.completed << " x " << x;
		if (c.restarted)
		{
			EXPECT_EQ(0.0f, skater->m_maxSpeed);
			EXPECT_EQ(0.0f, skater->m_currentSpeed);
			EXPECT_EQ(0, skater->m_challengesObj.size);
			EXPECT_FALSE(skater->m_isInChallengeDialog);
			EXPECT_EQ(zaz::core::vector3df(), skater->GetCameraPosition());
			EXPECT_NE(nullptr, skater->GetCurrentChallenge()) << "the same challenge goes on";
		}
		skater->deinitChallenge();
	}
	ChallengeSpawnPoint::ResetSpawnPoints();
}

TEST_F(SkaterChallenge, SkippingTheIntroStartsTheTutorialAndSkippingTheTutorialEndsItAndSavesIt)
{
	skater->m_hasShownIntro = skater->m_hasSeenTutorial = false;
	skater->updateChallenge(nullptr, 0.1f); // the career's first step plays the intro
	ASSERT_FALSE(skater->m_isInTutorial);
	// The same call does two jobs depending on what is running: during the intro it moves on to
	// the tutorial, and during the tutorial it ends it and marks it as seen.
	skater->SkipTutorial();
	EXPECT_TRUE(skater->m_isInTutorial);
	EXPECT_EQ(std::vector<int>{3 * 65536 + 184}, log.texts) << "the tutor's first words";
	EXPECT_FALSE(skater->m_hasSeenTutorial);
	skater->SkipTutorial();
	EXPECT_FALSE(skater->m_isInTutorial);
	EXPECT_TRUE(skater->m_hasSeenTutorial);
	// Reads the record back from disk, which shows that the skip saved it and did not just change
	// the skater in memory.
	SkaterConfiguration record;
	record.Load("tatooguy.sav");
	EXPECT_EQ(1, record.m_tutorial);
}

namespace
{
//! A pause menu that writes down the font of each glyph preload instead of filling the font cache.
class PreloadLog : public GameMenu
{
public:
	std::vector<std::string> fonts;

protected:
	void Preload(RudezeRA&, const PreloadCall& call) override { fonts.push_back(call.font); }
};

//! A run that has nothing but its pause menu.
class RunWithPauseMenu : public IHudGame
{
public:
	PreloadLog menu;
	GameMenu* InGameMenu() override { return &menu; }

	WorldState& World() override { return m_world; }
	SkaterState* Skater() override { return nullptr; }
	zaz::scene::ISceneNode* SkaterRootNode() override { return nullptr; }
	float GetSpeed() override { return 0.0f; }
	void SaveSkaterConfiguration() override {}
	void StartChallenge() override {}
	void ChallengeRespawn(bool) override {}
	void ResetChallenge() override {}
	void ResetCameraPos() override {}
	void deinitChallenge() override {}
	void SetChallengeTrickDesc(int) override {}
	void Respawn(const char*, const char*) override {}
	void SkipTutorial() override {}
	void goToFirstTutorialBox() override {}
	void resetForTutorial() override {}
	void LeaveTutorial(bool) override {}
	void LoadAutomat(const char*) override {}
	void FadeOut(float, int, bool) override {}
	void SetCameraAnim(const char*) override {}
	void SetNPCFXAnim(const char*) override {}
	void StopCaravanShaking() override {}
	zaz::scene::ISceneManager* WorldSceneManager() override { return nullptr; }
	bool SkaterPosition(zaz::core::vector3df*) override { return false; }
	void Render(zaz::scene::ICameraSceneNode*, bool) override {}
	int ChallengeType() override { return NO_CHALLENGE; }
	void PauseChallenge() override {}
	void ResumeChallenge() override {}
	void AddHighScore(int) override {}
	MegaRampState* MegaRamp() override { return nullptr; }
	bool GetTrickCompleted(int) override { return false; }
	void ChangeLanguage() override {}
	const char* ObjectiveText() override { return ""; }
	zaz::scene::ISceneNode* LoadRewardModel(zaz::scene::ISceneManager*, const char*, const char*) override
	{
		return nullptr;
	}

private:
	WorldState m_world;
};
} // namespace

TEST_F(SkaterChallenge, TheIntroAndASkippedTutorialPreloadTheGlyphsTheyShow)
{
	Application& app = Application::GetInstance();
	const int language = app.m_gameLanguage;
	app.m_gameLanguage = Japanese; // the only language whose glyphs are preloaded by the game
	bool* steps = app.m_fontLoaderStep;
	// The loader steps belong to the application singleton, so they are copied here and written
	// back at the end, together with the language. The element count comes from the array's size.
	const std::vector<bool> savedSteps(steps, steps + sizeof app.m_fontLoaderStep / sizeof *steps);
	RudezeRA cache;
	GameMenu::s_fontCacheMovie = &cache;
	RunWithPauseMenu run;
	// The two static pointers now refer to locals of this test and must be cleared before it
	// returns.
	IHudGame::s_game = &run;

	skater->m_hasShownIntro = skater->m_hasSeenTutorial = false;
	skater->updateChallenge(nullptr, 0.1f); // the career's first step starts the intro
	EXPECT_TRUE(app.m_bIsOnIntro);
	EXPECT_FALSE(run.menu.fonts.empty()) << "the intro's lines";
	// Emptied so that the second check sees only the fonts preloaded by the skip.
	run.menu.fonts.clear();
	skater->SkipTutorial();
	EXPECT_FALSE(run.menu.fonts.empty()) << "the game's own lines after the skip";

	// The checks above are of the EXPECT kind, so a failed one still gets here and the shared
	// state is put back. An ASSERT before this point would leave the static pointers dangling.
	IHudGame::s_game = nullptr;
	GameMenu::s_fontCacheMovie = nullptr;
	app.m_gameLanguage = language;
	app.m_bIsOnIntro = false;
	std::copy(savedSteps.begin(), savedSteps.end(), steps);
}

TEST_F(SkaterChallenge, AGenericCharacterNeverGetsTheTutorialAndItsRecordSaysSo)
{
	services.character = 6;
	skater->m_hasSeenTutorial = false;
	skater->updateChallenge(nullptr, 0.1f);
	EXPECT_FALSE(skater->m_isInTutorial);
	EXPECT_TRUE(log.texts.empty());
	// The record is saved under the character's own file name, which is taken from the resource
	// table.
	const SkaterResource* resource = GetSkaterResource(6);
	ASSERT_NE(nullptr, resource);
	SkaterConfiguration record;
	record.Load(resource->m_saveFile);
	EXPECT_EQ(1, record.m_tutorial);
}
TEST_F(SkaterChallenge, TheStepFeedsTheTrophyCountersOnlyWhileTheirTrophiesAreToBeEarned)
{
	std::vector<int> unlocked;
	Trophy counters([&unlocked](int id) { unlocked.push_back(id); });
	SkaterRideHooks hooks = SkaterRideHooks::Get();
	hooks.trophies = [&counters] { return &counters; };
	bool railRiderEarned = false;
	hooks.trophyUnlocked = [&railRiderEarned](int id) { return id == Trophy::RAIL_RIDER && railRiderEarned; };
	SkaterRideHooks::Set(hooks);
	// Two rails in a row, one of the counters that UpdateTrophyHooks clears while the skater is on
	// the ground.
	counters.m_nbGrindDone = 2;
	skater->m_heightFromFloor = 1000.0f;
	skater->UpdateTrophyHooks();
	EXPECT_TRUE(counters.m_doveFromSky);
	EXPECT_EQ(0, counters.m_nbGrindDone) << "on the ground the rails in a row start over";
	skater->m_heightFromFloor = 0.5f;
	skater->UpdateTrophyHooks();
	EXPECT_FALSE(counters.m_doveFromSky);
	// Once the trophy is earned the counter is left alone: the 2 set below survives the same call
	// that cleared it before.
	railRiderEarned = true;
	counters.m_nbGrindDone = 2;
	skater->UpdateTrophyHooks();
	EXPECT_EQ(2, counters.m_nbGrindDone);
	EXPECT_TRUE(unlocked.empty());
}

TEST_F(SkaterChallenge, ADropIntoThePoolAfterADiveFromTheSkyEarnsTheSkydiveAndARainbowGrindCounts)
{
	std::vector<int> unlocked;
	Trophy counters([&unlocked](int id) { unlocked.push_back(id); });
	SkaterRideHooks hooks = SkaterRideHooks::Get();
	hooks.trophies = [&counters] { return &counters; };
	SkaterRideHooks::Set(hooks);
	WorldManager* world = WorldManager::CreateInstance(nullptr);
	ZoneInformation pool, other;
	// Transfer zone 20 is the pool; the neighbouring 19 is there to show that another zone does
	// not count.
	pool.m_transferId = 20;
	other.m_transferId = 19;
	const struct
	{
		ZoneInformation* zone;
		bool earned;
	} cases[] = {{&pool, true}, {&other, false}, {nullptr, false}};
	for (const auto& c : cases)
	{
		unlocked.clear();
		world->m_currentPlayerZoneInformation = c.zone;
		skater->m_isDropIn = false;
		// The first pass, high up and not yet dropping in, only remembers the dive. The second, at
		// height 40 with a drop-in, uses it up: the flag is cleared even where the zone earns
		// nothing.
		skater->m_heightFromFloor = 1000.0f;
		skater->UpdateTrophyHooks();
		ASSERT_TRUE(counters.m_doveFromSky);
		skater->m_isDropIn = true;
		skater->m_heightFromFloor = 40.0f;
		skater->UpdateTrophyHooks();
		EXPECT_EQ(unlocked, c.earned ? std::vector<int>{Trophy::SKYDIVING} : std::vector<int>{}) << c.zone;
		EXPECT_FALSE(counters.m_doveFromSky) << c.zone;
	}
	// Cleared before the manager is destroyed, as the zone it points to is a local of this test.
	world->m_currentPlayerZoneInformation = nullptr;
	WorldManager::DestroyInstance();

	// A grind over a floor whose third kind is the arch.
	const struct
	{
		std::vector<int> kinds;
		bool grinding, counted;
	} floors[] = {
		{{colObjectProperty::FLOOR, colObjectProperty::FLOOR, colObjectProperty::ARCH}, true, true},
		{{colObjectProperty::FLOOR, colObjectProperty::FLOOR, colObjectProperty::ARCH}, false, false},
		{{colObjectProperty::FLOOR, colObjectProperty::ARCH}, true, false},
	};
	for (const auto& f : floors)
	{
		// The kinds belong to the floor, so each row builds its own level. The rider is declared
		// after it and is therefore destroyed first.
		TestLevel own;
		own.AddFloor(f.kinds);
		auto rider = own.Spawn(btVector3(0, 0, 0));
		// The arch counts only as the third kind: in the last row it is the second of two and the
		// counter stays 0 despite the grind.
		counters.m_grindedOnRainbow = 0;
		rider->m_isOnGrind = f.grinding;
		rider->UpdateTrophyHooks();
		EXPECT_EQ(counters.m_grindedOnRainbow, f.counted ? 1 : 0) << f.kinds.size() << f.grinding;
	}
}

TEST_F(SkaterChallenge, AGroundStepAfterAFlightReportsTheTransferBetweenTwoZones)
{
	WorldManager* world = WorldManager::CreateInstance(nullptr);
	ZoneInformation ramp, plain; // ramp 4 is a transfer zone, the other not
	ramp.m_isTransfer = true;
	ramp.m_transferId = 4;
	auto* transfer = new TransferChallenge(2, false, 5);
	// The skater takes ownership here; the raw pointer is kept to set up and read the challenge
	// while the skater holds it.
	skater->m_currentChallenge.reset(transfer);
	const struct
	{
		bool fromVert, doingAir, vertOnly;
		int from;
		ZoneInformation* zone;
		bool reported, reset;
	} cases[] = {
		{true, false, false, 3, &ramp, true, false},
		{false, true, false, 3, &ramp, true, false}, // any flight, unless the challenge asks for vert
		{false, true, true, 3, &ramp, false, false},
		{false, false, false, 3, &ramp, false, false}, // no flight: nothing
		{true, false, false, 4, &ramp, false, true},   // back where it left
		{true, false, false, -1, &ramp, false, true},
		{true, false, false, 3, &plain, false, true},
		{true, false, false, 3, nullptr, false, true},
	};
	for (const auto& c : cases)
	{
		world->m_currentPlayerZoneInformation = c.zone;
		transfer->m_vertOnly = c.vertOnly;
		// Each row starts with no transfer (-1 to -1) and with m_trickDone set, so a report and a
		// reset leave different traces. In the first row a flight from 3 into ramp 4 gives from 3
		// to 4; in the third neither happens.
		transfer->m_lastTransfer = RampTransfer();
		transfer->m_trickDone = true;
		skater->m_inAirFromVert = c.fromVert;
		skater->m_isDoingAir = c.doingAir;
		skater->m_transferZone = c.from;
		level.Step(*skater, 1.0f / 30.0f);
		const std::string what = std::to_string(&c - cases);
		EXPECT_EQ(transfer->m_lastTransfer.m_from, c.reported ? 3 : -1) << what;
		EXPECT_EQ(transfer->m_lastTransfer.m_too, c.reported ? 4 : -1) << what;
		EXPECT_EQ(transfer->m_trickDone, !c.reset) << what;
	}
	world->m_currentPlayerZoneInformation = nullptr;
	WorldManager::DestroyInstance();
}

TEST_F(SkaterChallenge, TheMelonTransfersCountFromTheirThreeRampsAndStartOverWhenTheRunStops)
{
	WorldManager* world = WorldManager::CreateInstance(nullptr);
	ZoneInformation ramp, melon; // a transfer zone, and one of the three melon ramps
	ramp.m_isTransfer = melon.m_isTransfer = true;
	ramp.m_transferId = 4;
	melon.m_transferId = 12;
	Trophy counters([](int) {});
	SkaterRideHooks hooks = SkaterRideHooks::Get();
	hooks.trophies = [&counters] { return &counters; };
	SkaterRideHooks::Set(hooks);
	const struct
	{
		bool fromVert;
		int from;
		ZoneInformation* zone;
		bool moving;
		int before, after; // transfers counted
	} cases[] = {
		{true, 10, &ramp, true, 0, 1},    // a flight from a melon ramp into a transfer zone counts
		{true, 9, &ramp, true, 1, 0},     // a flight from elsewhere starts over
		{false, 9, nullptr, true, 1, 0},  // on the ground outside every zone
		{false, 12, &melon, false, 1, 0}, // stopped on a melon ramp
		{false, 12, &melon, true, 1, 1},  // still rolling: kept
	};
	for (const auto& c : cases)
	{
		world->m_currentPlayerZoneInformation = c.zone;
		counters.m_nbTransfersDone = c.before;
		// As if the melon had already been done in the flight, so the rows differ only in route
		// and speed.
		counters.m_trickDone = true;
		skater->m_inAirFromVert = c.fromVert;
		skater->m_transferZone = c.from;
		// Both speeds are set, so that the row that stops has no speed left to gain from or to
		// fall back on.
		skater->m_maxSpeed = c.moving ? 500.0f : 0.0f;
		skater->m_currentSpeed = c.moving ? 300.0f : 0.0f;
		level.Step(*skater, 1.0f / 30.0f);
		EXPECT_EQ(counters.m_nbTransfersDone, c.after) << &c - cases;
	}
	world->m_currentPlayerZoneInformation = nullptr;
	WorldManager::DestroyInstance();
}

// The melon is done in the air, where the skater is over no zone or another one: what counts is the transfer
// zone it took off from.
TEST_F(SkaterChallenge, TheMelonCountsForItsTrophyByTheZoneTheFlightLeftFrom)
{
	WorldManager* world = WorldManager::CreateInstance(nullptr);
	ZoneInformation melon, ramp;
	melon.m_isTransfer = ramp.m_isTransfer = true;
	melon.m_transferId = 11;
	ramp.m_transferId = 4;
	Trophy counters([](int) {});
	SkaterRideHooks hooks = SkaterRideHooks::Get();
	hooks.trophies = [&counters] { return &counters; };
	SkaterRideHooks::Set(hooks);
	const struct
	{
		// The melon ramps are zones 10 to 12; 9 and 13 test the edges on both sides and -1 stands
		// for no transfer zone.
		int takeOff;
		ZoneInformation* over;
		bool counted;
	} cases[] = {
		{10, nullptr, true}, // over no zone, from the first melon ramp
		{12, &ramp, true},   // over another transfer zone, from the last one
		{11, &melon, true},
		{9, &melon, false}, // over a melon ramp, from elsewhere
		{13, nullptr, false},
		{-1, &melon, false}, // from no transfer zone
	};
	for (const auto& c : cases)
	{
		world->m_currentPlayerZoneInformation = c.over;
		skater->m_transferZone = c.takeOff;
		counters.m_trickDone = false;
		skater->AddCompletedTrick(Trophy::MELON_TRICK, 100, false);
		EXPECT_EQ(counters.m_trickDone, c.counted) << &c - cases;
		// Empties the list so that the next row's melon is the first trick of its own.
		skater->ClearTrickList();
	}
	world->m_currentPlayerZoneInformation = nullptr;
	WorldManager::DestroyInstance();
}

TEST(SkaterReplay, ARecordedRunPlayedBackPutsTheSkaterWhereItWas)
{
	TestServices services;
	ReplayManager replay;
	ASSERT_TRUE(replay.Init(nullptr));
	// Put in place before the skater is spawned: the frame size checked below already contains the
	// skater's and the board's records, 137 + 36 = 173 bytes.
	services.replay = &replay;
	services.install();
	TestLevel level;
	level.AddFloor();
	std::unique_ptr<Skater> skater = level.Spawn(btVector3(0, 0, 0));
	skater_test::GiveTestSpeedCaps(*skater);
	EXPECT_EQ(137 + 36, replay.GetFrameSize()); // the skater's record, then its board's

	const float dt = 1.0f / 30.0f;
	std::vector<zaz::core::vector3df> path;
	replay.SwitchState(ReplayManager::RECORD);
	// Sixty steps of 1/30 s make two seconds. The replay is updated after the step, so the
	// recorded frame and the position kept in path describe the same moment.
	for (int frame = 0; frame < 60; ++frame)
	{
		TestLevel::Ride(*skater, 300.0f);
		level.Step(*skater, dt);
		replay.update(dt);
		path.push_back(skater->m_position);
	}
	replay.SwitchState(ReplayManager::IDLE);
	// Without this the checks below would also pass for a skater that hardly moved.
	ASSERT_GT(path.back().getDistanceFrom(path.front()), 100.0f) << "the skater rode";

	// Elsewhere now; the playback brings it back along the recorded path.
	skater->setMeshCoordinates(-900.0f, 700.0f, 80.0f);
	replay.SwitchState(ReplayManager::PLAYBACK);
	float worst = 0.0f;
	for (int frame = 0; frame < 60; ++frame)
	{
		replay.update(dt);
		// Each played frame is compared with the nearest recorded position and not with the one of
		// the same number, so a playback shifted by a frame still passes. The largest of these
		// distances is what counts.
		float nearest = 1e9f;
		for (const auto& recorded : path)
			nearest = std::min(nearest, skater->m_position.getDistanceFrom(recorded));
		worst = std::max(worst, nearest);
	}
	EXPECT_LT(worst, 0.01f);
	EXPECT_LT(skater->m_position.getDistanceFrom(path.back()), 0.01f);
	// The physics body has to follow as well, or the skater would be drawn in one place and
	// collide in another. It is allowed a wider tolerance of 1 unit in X and Y.
	const btVector3 origin = skater->GetWorldTransform().getOrigin();
	EXPECT_NEAR(path.back().X, origin.x(), 1.0f);
	EXPECT_NEAR(path.back().Y, origin.y(), 1.0f);
	replay.SwitchState(ReplayManager::IDLE);
	skater.reset();
}
} // namespace
