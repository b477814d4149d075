// The challenge kinds on a fake clock: each kind shown, progressing, won and (where it can) failed, with
// the objective texts, timers, sounds, markers and best values they give; the pause rule.
#include "challenge/ChallengeTestSupport.h"

#include "challenge/CollectChallenge.h"
#include "challenge/FlyingBulletChallenge.h"
#include "challenge/FountainChallenge.h"
#include "challenge/HighScoreChallenge.h"
#include "challenge/KingChallenge.h"
#include "challenge/ManualChallenge.h"
#include "challenge/MegaRampChallenge.h"
#include "challenge/RoofChallenge.h"
#include "challenge/ThreeGrindsChallenge.h"
#include "challenge/TimeLapChallenge.h"
#include "challenge/TransferChallenge.h"
#include "challenge/ValveChallenge.h"

#include "CEmptySceneNode.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

using namespace challenge_test;

namespace
{
const std::string COUNT_TITLE = "T3:288", SCORE_TITLE = "T3:291";

//! The objective texts raised (the progress shown), in order.
std::vector<std::string> objectives(const Harness& h)
{
	return h.recorder.Of(EventId::EvCreateChallengeObjective);
}

// One case of the table. The test builds the challenge, forgets what the construction raised, runs
// play and then compares the texts, the outcome and the saved types.
struct Scenario
{
	const char* name;
	// A factory and not an object, because the challenge must be built after the test's Harness,
	// whose recorder catches the events of the construction.
	std::function<std::unique_ptr<Challenge>()> make;
	std::function<void(Challenge&, Harness&)> play;
	std::vector<std::string> objectives; // every objective text after construction
	bool completed;
	// Separate from completed: a challenge that ran out of time is completed with a false result.
	bool result;
	std::vector<int> savedTypes; // best values saved, by type
};

// The challenge keeps a pointer to the zone, so the zone must outlive the call that sets it. A
// copy local to enter would be gone at the next Update.
ZoneInformation zone;
// Puts the skater in the zone and runs one update. The zone stays set, so later plain updates
// still see it.
void enter(Challenge& c, ZoneInformation z)
{
	zone = z;
	c.m_zoneInfo = &zone;
	c.Update();
}
// A waypoint of a time lap with its place in the order. The end flag marks the finish.
ZoneInformation lap(int id, bool end = false)
{
	ZoneInformation z;
	z.m_timelapId = id;
	z.m_timelapEnd = end;
	return z;
}

// Score kinds show the points still missing after a #, count kinds show done/goal. An empty text
// list means that nothing was shown after the construction.
const Scenario SCENARIOS[] = {
    {"high score won by two combos", [] { return std::make_unique<HighScoreChallenge>(1000, 60000); },
     [](Challenge& c, Harness& h) {
	     auto& s = static_cast<HighScoreChallenge&>(c);
	     h.Advance(1000);
	     // 600 of 1000 leaves 400. The next 500 goes past the goal, and the text stops at 0
	     // instead of going below it.
	     s.AddHighScore(600);
	     c.Update();
	     s.AddHighScore(500);
	     c.Update();
     },
     {"#400", "#0"}, true, true, {0}},
    {"high score combo landed exactly at the limit fails", [] { return std::make_unique<HighScoreChallenge>(1000, 5000); },
     [](Challenge& c, Harness& h) {
	     // The limit itself is already too late: at 5000 of 5000 ms a combo worth the whole goal
	     // neither shows progress nor saves a value.
	     h.Advance(5000);
	     static_cast<HighScoreChallenge&>(c).AddHighScore(1000);
	     c.Update();
     },
     {}, true, false, {}},
    {"king: two grinds of 800 and 500 do not add up", [] { return std::make_unique<KingChallenge>(1000, false); },
     [](Challenge& c, Harness&) {
	     auto& k = static_cast<KingChallenge&>(c);
	     // The start of a grind shows the full goal. 800 points leave 200, the second grind begins
	     // at 1000 again, and its 500 points leave 500, so 1300 points on rails do not win.
	     k.setIsGrinding(true);
	     c.Update();
	     k.AddHighScore(800);
	     k.setIsGrinding(false);
	     c.Update();
	     k.AddHighScore(400); // off the rail: not counted
	     k.setIsGrinding(true);
	     c.Update();
	     k.AddHighScore(500);
	     c.Update();
     },
     {"#1000", "#200", "#1000", "#500"}, false, false, {}},
    {"king won within one grind", [] { return std::make_unique<KingChallenge>(1000, false); },
     [](Challenge& c, Harness&) {
	     auto& k = static_cast<KingChallenge&>(c);
	     k.setIsGrinding(true);
	     c.Update();
	     k.AddHighScore(1200);
	     c.Update();
     },
     {"#1000", "#0"}, true, true, {0}},
    {"mega ramp: points without the grind count nothing, a bail restarts", [] { return std::make_unique<MegaRampChallenge>(500, 10000); },
     [](Challenge& c, Harness&) {
	     auto& m = static_cast<MegaRampChallenge&>(c);
	     c.Update();
	     m.m_grinded = true;
	     c.Update();
	     m.m_inAirFromRamp = true;
	     // The 300 points count since the grind and the jump from the ramp are both set by now:
	     // 500 - 300 = 200.
	     m.m_nbScore = 300;
	     c.Update();
	     m.ResetAttempt();
	     c.Update();
     },
     {"#200"}, false, false, {}},
    {"time lap: waypoints only in order, won at the end", [] { return std::make_unique<TimeLapChallenge>(60000, 3); },
     [](Challenge& c, Harness&) {
	     // Waypoint 2 comes before 1 and is ignored, and it counts when it is entered again in its
	     // turn.
	     enter(c, lap(2));
	     enter(c, lap(1));
	     enter(c, lap(2));
	     enter(c, lap(3, true));
     },
     {"1/3", "2/3", "3/3"}, true, true, {1}},
    {"time lap: the end zone out of its turn counts nothing", [] { return std::make_unique<TimeLapChallenge>(60000, 3); },
     [](Challenge& c, Harness&) {
	     enter(c, lap(3, true));
	     enter(c, lap(1));
	     enter(c, lap(1)); // still in the first: it counted once
	     enter(c, lap(3, true)); // the second skipped
     },
     {"1/3"}, false, false, {}},
    {"time lap: the limit passes", [] { return std::make_unique<TimeLapChallenge>(5000, 3); },
     [](Challenge& c, Harness& h) {
	     enter(c, lap(1));
	     // The full 5000 ms have passed when waypoint 2 is reached, so it is not counted and the
	     // challenge is lost.
	     h.Advance(5000);
	     enter(c, lap(2));
     },
     {"1/3"}, true, false, {}},
    {"roof: reached", [] { return std::make_unique<RoofChallenge>(); },
     [](Challenge& c, Harness&) {
	     // An ordinary zone must change nothing, so the single text belongs to the roof zone.
	     enter(c, ZoneInformation());
	     ZoneInformation roof;
	     roof.m_isRoofChallenge = true;
	     enter(c, roof);
     },
     {"1/1"}, true, true, {1}},
    {"fountain: a loop lost by leaving the rail, then two loops in one grind", [] { return std::make_unique<FountainChallenge>(2); },
     [](Challenge& c, Harness&) {
	     auto& f = static_cast<FountainChallenge&>(c);
	     // The text counts the whole task and not the loops, so one loop of two still reads 0/1.
	     // Leaving the rail clears the loops in the setter, without an update in between. Without
	     // that, the first loop after coming back would already win.
	     f.setIsGrinding(true);
	     f.IncrementRotation();
	     c.Update();
	     f.setIsGrinding(false); // off the rail: the count is lost
	     f.setIsGrinding(true);
	     f.IncrementRotation();
	     c.Update();
	     f.IncrementRotation();
	     c.Update();
     },
     {"0/1", "0/1", "1/1"}, true, true, {1}},
    {"three grinds in the order 3, 1, 2", [] { return std::make_unique<ThreeGrindsChallenge>(); },
     [](Challenge& c, Harness&) {
	     auto& g = static_cast<ThreeGrindsChallenge&>(c);
	     // Rails are numbered from 0. Rail 2 done twice counts once, and the number 7 leaves the
	     // count at three.
	     g.SetGrinded(2);
	     g.SetGrinded(0);
	     g.SetGrinded(2);
	     c.Update();
	     g.SetGrinded(1);
	     g.SetGrinded(7); // no such rail
	     c.Update();
     },
     {"1/3", "2/3", "2/3", "3/3", "3/3"}, true, true, {1}},
};

class ChallengeScenario : public ::testing::TestWithParam<Scenario>
{
};

// Runs one row of the table on its own Harness, so the clock, events and saves start fresh for
// each case.
TEST_P(ChallengeScenario, ShowsProgressAndEndsAsPlayed)
{
	const Scenario& scenario = GetParam();
	Harness h;
	std::unique_ptr<Challenge> challenge = scenario.make();
	// A copy, because the recorder is cleared before the scenario is played.
	const std::vector<Captured> shown = h.recorder.events;
	ASSERT_FALSE(shown.empty());
	// Every kind of these opens its objective box first and shows a progress text at once.
	EXPECT_EQ(EventId::EvInitChallengeObjective, shown.front().id);
	EXPECT_EQ(1u, h.recorder.Of(EventId::EvCreateChallengeObjective).size());
	h.recorder.Clear();
	scenario.play(*challenge, h);
	EXPECT_EQ(scenario.objectives, objectives(h));
	EXPECT_EQ(scenario.completed, challenge->IsCompleted());
	EXPECT_EQ(scenario.result, challenge->m_result);
	std::vector<int> types;
	for (const auto& save : h.saves)
		types.push_back(save.type);
	EXPECT_EQ(scenario.savedTypes, types);
}

// The cases are named by index because their descriptions hold spaces and punctuation, which
// GoogleTest does not accept in test names.
INSTANTIATE_TEST_SUITE_P(Kinds, ChallengeScenario, ::testing::ValuesIn(SCENARIOS),
                         [](const ::testing::TestParamInfo<Scenario>& info) { return "Case" + std::to_string(info.index); });

TEST(ChallengeObjective, CountKindsUseTheCountTitlesAndScoreKindsTheScoreTitles)
{
	Harness h;
	ValveChallenge valve(2);
	ASSERT_FALSE(h.recorder.events.empty());
	EXPECT_EQ(COUNT_TITLE, h.recorder.events.back().lines[0]);
	EXPECT_EQ("0/2", h.recorder.events.back().text);
	HighScoreChallenge score(12345, 1000);
	// The score challenge raises a further event after its objective, the reset of the trick
	// score, so the objective is the last but one. For the valve challenge it was the last.
	const auto& created = h.recorder.events[h.recorder.events.size() - 2];
	EXPECT_EQ(SCORE_TITLE, created.lines[0]);
	EXPECT_EQ("T3:290", created.lines[1]);
	EXPECT_EQ("#12345", created.text);
	EXPECT_EQ(EventId::EvTrickResetScore, h.recorder.events.back().id);
}

// The three updates come at 1, 60000 and 65000 ms of a 60000 ms limit. 59.999 s shows as 59, and
// past the limit the text stays at 0 instead of going negative.
TEST(ChallengeClock, SecondsLeftDropFractionsAndShowZeroOncePast)
{
	Harness h;
	HighScoreChallenge c(1000, 60000);
	h.recorder.Clear();
	h.Advance(1);
	c.Update(); // 59999 ms left
	h.Advance(59999);
	c.Update();
	h.Advance(5000);
	c.Update();
	EXPECT_EQ((std::vector<std::string>{"59", "0", "0"}), h.recorder.Of(EventId::EvTimer));
	EXPECT_TRUE(c.IsCompleted());
	EXPECT_FALSE(c.m_result);
}

// The challenge runs 10 s and is then paused for 5 + 2 = 7 s, so the timer reads 50 before and
// after. Had the second Pause moved the start, 2 s would be taken off and the timer would read 45.
TEST(ChallengeClock, APauseFreezesTheTimerAndTheBestTime)
{
	Harness h;
	CollectChallenge c(1, 60000);
	h.Advance(10000);
	c.Update();
	c.Pause();
	h.Advance(5000);
	c.Pause(); // a second pause keeps the first one's start
	h.Advance(2000);
	c.Resume();
	c.Resume(); // no pause: nothing
	c.Update();
	EXPECT_EQ((std::vector<std::string>{"50", "50"}), h.recorder.Of(EventId::EvTimer));
	zaz::scene::CEmptySceneNode node(nullptr, nullptr, -1);
	node.setName("pickup");
	// The item is counted at the next update and not at this call, so the 3 s that follow are part
	// of the saved time.
	c.collectObject(&node);
	h.Advance(3000);
	c.Update();
	ASSERT_EQ(1u, h.saves.size());
	EXPECT_EQ(13000u, h.saves[0].value); // 20 s since the start less the 7 s paused
}

TEST(ChallengeClock, APausedHighScoreChallengeDoesNotUpdate)
{
	Harness h;
	HighScoreChallenge c(100, 60000);
	c.Pause();
	h.recorder.Clear();
	c.Update();
	EXPECT_TRUE(h.recorder.events.empty());
}

// A new kind of challenge has to be added to this list by hand to be covered.
TEST(ChallengeCheat, TheCheatWinsEveryKindWhateverItsProgress)
{
	Harness h;
	std::vector<std::unique_ptr<Challenge>> all;
	all.push_back(std::make_unique<HighScoreChallenge>(100, 1000));
	all.push_back(std::make_unique<KingChallenge>(100, true));
	all.push_back(std::make_unique<MegaRampChallenge>(100, 1000));
	all.push_back(std::make_unique<TimeLapChallenge>(1000, 2));
	all.push_back(std::make_unique<FlyingBulletChallenge>(1000));
	all.push_back(std::make_unique<RoofChallenge>());
	all.push_back(std::make_unique<ManualChallenge>(1));
	all.push_back(std::make_unique<CollectChallenge>(3, 1000));
	all.push_back(std::make_unique<FountainChallenge>(3));
	all.push_back(std::make_unique<ValveChallenge>(3));
	all.push_back(std::make_unique<ThreeGrindsChallenge>());
	all.push_back(std::make_unique<TransferChallenge>(2, false, -1));
	for (auto& c : all)
	{
		EXPECT_FALSE(c->IsCompleted()) << c->m_type;
		// No update runs after the flag is set. IsCompleted itself has to set the result, so it is
		// called before m_result is read.
		c->m_bCheatWin = true;
		EXPECT_TRUE(c->IsCompleted()) << c->m_type;
		EXPECT_TRUE(c->m_result) << c->m_type;
	}
}

TEST(ChallengeBestValue, TimesSaveWhenShorterOrFirstAndScoresWhenHigher)
{
	const struct
	{
		zaz::u32 stored;
		zaz::u32 elapsed;
		// A stored 0 stands for no time yet, so 40000 is saved. An equal time of 30000 is not an
		// improvement.
		bool saved;
	} times[] = {{0, 40000, true}, {30000, 25000, true}, {30000, 30000, false}, {30000, 31000, false}};
	for (const auto& t : times)
	{
		// A new Harness in each round starts the clock and the list of saves again.
		Harness h;
		h.stored[1] = t.stored;
		RoofChallenge c;
		h.Advance(t.elapsed);
		ZoneInformation roof;
		roof.m_isRoofChallenge = true;
		enter(c, roof);
		EXPECT_EQ(t.saved, !h.saves.empty()) << t.stored << " " << t.elapsed;
	}
	Harness h;
	h.stored[1] = 1100;
	KingChallenge equal(1000, false);
	equal.setIsGrinding(true);
	equal.Update();
	// 1100 points win the goal of 1000 but only equal the stored best.
	equal.AddHighScore(1100);
	equal.Update();
	EXPECT_TRUE(h.saves.empty()); // an equal score is no better
}

// The middle zones are numbered from 0 and count in that order: zone 1 alone leaves the counter at
// 0, then zones 0 and 1 take it to 2. The target zone wins and sets the counter back to 0.
TEST(FlyingBullet, MiddleZonesAdvanceTheCounterInOrderAndTheTargetWins)
{
	Harness h;
	FlyingBulletChallenge c(10000);
	ZoneInformation middle;
	middle.m_isFlyingBulletMiddle = 1;
	enter(c, middle);
	EXPECT_EQ(0, h.middle);
	middle.m_isFlyingBulletMiddle = 0;
	enter(c, middle);
	middle.m_isFlyingBulletMiddle = 1;
	enter(c, middle);
	EXPECT_EQ(2, h.middle);
	ZoneInformation target;
	target.m_isFlyingBullet = true;
	enter(c, target);
	EXPECT_TRUE(c.m_result);
	EXPECT_EQ(0, h.middle);
	h.recorder.Clear();
	// Updates after the win still raise the timer and close the objective box each time, but the
	// passing limit must not turn the result into a loss.
	h.Advance(10000);
	c.Update();
	c.Update();
	EXPECT_EQ((std::vector<int>{EventId::EvTimer, EventId::EvDeinitChallengeObjective, EventId::EvTimer,
	                            EventId::EvDeinitChallengeObjective}),
	          h.recorder.Ids());
	EXPECT_TRUE(c.m_result); // reached before the limit
}

TEST(Manual, OnlyTheRequiredManualOnTheConveyorFromOneEndToTheOtherWins)
{
	Harness h;
	ManualChallenge c(1);
	h.recorder.Clear();
	ZoneInformation start, end, between;
	start.m_isManualStart = true;
	end.m_isManualEnd = true;
	c.setManual(2); // a nose manual never starts a run
	enter(c, end);
	EXPECT_FALSE(c.m_triggeredStart);
	c.setManual(1);
	enter(c, end); // begun in an end zone: a start zone finishes
	c.onConveyor(true);
	// The run began in an end zone, so entering an end zone again does not finish it, even on the
	// conveyor.
	enter(c, end);
	EXPECT_FALSE(c.IsCompleted());
	c.onConveyor(false); // stepping off cancels
	enter(c, start);
	EXPECT_TRUE(c.m_triggeredStart); // a new run, from the start zone
	c.onConveyor(true);
	enter(c, between);
	enter(c, end);
	EXPECT_TRUE(c.IsCompleted());
	EXPECT_EQ((std::vector<std::string>{"1/1"}), objectives(h));
}

// A run left off the conveyor is over: reaching the far end does not finish it, whether the skater got back on the
// conveyor or not; there a new run starts, which finishes back at the start only on the conveyor.
TEST(Manual, ARunSteppedOffTheConveyorIsOverAndTheFarEndStartsANewOne)
{
	ZoneInformation start, end, between;
	start.m_isManualStart = true;
	end.m_isManualEnd = true;
	const struct
	{
		const char* what;
		bool backOn; // on the conveyor again before the far end, so the new run rides it from its start
	} cases[] = {{"back on the conveyor", true}, {"off the conveyor", false}};
	for (const auto& c : cases)
	{
		Harness h;
		ManualChallenge manual(1);
		h.recorder.Clear();
		manual.setManual(1);
		enter(manual, start);
		manual.onConveyor(true);
		enter(manual, between);
		manual.onConveyor(false);
		if (c.backOn)
			manual.onConveyor(true);
		// This zone would have finished the run begun at the start. Since that run was cancelled,
		// the zone starts one in the opposite direction.
		enter(manual, end);
		EXPECT_FALSE(manual.IsCompleted()) << c.what;
		EXPECT_TRUE(objectives(h).empty()) << c.what;
		// The way back counts only if the skater rides the conveyor: the first case wins here and
		// the second does not.
		enter(manual, start);
		EXPECT_EQ(manual.IsCompleted(), c.backOn) << c.what;
		if (!c.backOn)
		{
			// The run begun at the far end is still open, because it was not cancelled by a step
			// off the conveyor. Getting on and entering the start zone again finishes it.
			manual.onConveyor(true);
			enter(manual, start);
			EXPECT_TRUE(manual.IsCompleted()) << c.what;
		}
		EXPECT_EQ((std::vector<std::string>{"1/1"}), objectives(h)) << c.what;
	}
}

// Recorded items wait for the next update, which is why hasCollected is false before it. Five
// calls with items come to two: a counts once however often it is given, and null is ignored.
TEST(Collect, ItemsCountFromTheUpdateAfterTheyWereRecordedAndOnlyOnce)
{
	Harness h;
	CollectChallenge c(3, 60000);
	h.recorder.Clear();
	zaz::scene::CEmptySceneNode a(nullptr, nullptr, -1), b(nullptr, nullptr, -1), d(nullptr, nullptr, -1);
	a.setName("can_a");
	b.setName("can_b");
	d.setName("can_d");
	c.collectObject(&a);
	c.collectObject(&a);
	c.collectObject(&b);
	c.collectObject(nullptr);
	EXPECT_FALSE(c.hasCollected(&a));
	c.Update();
	EXPECT_TRUE(c.hasCollected(&a));
	EXPECT_FALSE(c.hasCollected(&d));
	c.collectObject(&a);
	c.Update();
	// Time runs out with two of three items, so the challenge ends as completed without a win and
	// shows no further text.
	h.Advance(60000);
	c.Update();
	EXPECT_EQ((std::vector<std::string>{"2/3"}), objectives(h));
	EXPECT_TRUE(c.IsCompleted());
	EXPECT_FALSE(c.m_result);
}

TEST(Collect, LongNodeNamesAndLargeGoalsAreKeptWhole)
{
	Harness h;
	CollectChallenge c(40, 60000);
	h.recorder.Clear();
	std::vector<std::unique_ptr<zaz::scene::CEmptySceneNode>> items;
	for (int i = 0; i < 40; ++i)
	{
		items.push_back(std::make_unique<zaz::scene::CEmptySceneNode>(nullptr, nullptr, -1));
		// The names differ only in the number at their end. Cut to a shorter length they would
		// look the same, and far fewer than 40 items would count.
		items.back()->setName(("a_collectable_with_a_name_longer_than_thirty_two_characters_" + std::to_string(i)).c_str());
		// All 40 are recorded between two updates, so the waiting list has to hold them together.
		c.collectObject(items.back().get());
	}
	c.Update();
	EXPECT_EQ((std::vector<std::string>{"40/40"}), objectives(h));
	EXPECT_TRUE(c.m_result);
	EXPECT_TRUE(c.hasCollected(items[39].get()));
}

// A goal of INT_MAX from the constant table costs nothing up front: the challenge runs and counts.
TEST(Collect, AGoalOfIntMaxRunsAndCounts)
{
	Harness h;
	CollectChallenge c(std::numeric_limits<int>::max(), 60000);
	h.recorder.Clear();
	zaz::scene::CEmptySceneNode a(nullptr, nullptr, -1);
	a.setName("can_a");
	c.collectObject(&a);
	c.Update();
	EXPECT_EQ((std::vector<std::string>{"1/2147483647"}), objectives(h));
	EXPECT_FALSE(c.IsCompleted());
}

// Zone 7 counts once however often it is entered, but each visit while grinding shows the text
// again: 1/3 twice, then 2/3 and 3/3. The entry without grinding shows nothing.
TEST(Valve, DistinctValveZonesWhileGrindingAndTheValveOpensAgainInAValveZoneAfterTheWin)
{
	Harness h;
	ValveChallenge c(3);
	h.recorder.Clear();
	ZoneInformation valve;
	valve.m_isValve = true;
	valve.m_zoneId = 7;
	enter(c, valve); // not grinding
	c.setGrinding(true);
	enter(c, valve);
	enter(c, valve);
	valve.m_zoneId = 8;
	enter(c, valve);
	valve.m_zoneId = 9;
	// The clock moves before the winning valve, so the time saved is 1000 ms and not 0, the stored
	// value that stands for no time.
	h.Advance(1000);
	enter(c, valve);
	valve.m_zoneId = 10;
	// The win plays the sound and changes object 1 once more here, while the count stays at three.
	// The clock has not moved, so the second time equals the first and is not saved.
	enter(c, valve); // a further valve after the win counts no more
	EXPECT_EQ((std::vector<std::string>{"1/3", "1/3", "2/3", "3/3", "3/3"}), objectives(h));
	EXPECT_TRUE(c.IsCompleted());
	EXPECT_EQ((std::vector<std::string>{"rust_valv_open_wav", "rust_valv_open_wav"}), h.sounds);
	EXPECT_EQ((std::vector<std::pair<int, bool>>{{1, false}, {1, false}}), h.objects);
	EXPECT_EQ(1u, h.saves.size()) << "the same time again is no better";
}

TEST(Valve, GoalsAboveFiveAreCounted)
{
	Harness h;
	ValveChallenge c(7);
	c.setGrinding(true);
	ZoneInformation valve;
	valve.m_isValve = true;
	for (int id = 0; id < 7; ++id)
	{
		valve.m_zoneId = id;
		enter(c, valve);
	}
	// The texts of the construction were not cleared, so the last one is looked at and not the
	// whole list.
	EXPECT_EQ("7/7", objectives(h).back());
	EXPECT_TRUE(c.IsCompleted());
}

// The marker number is the rail number plus one, so rails 2, 0 and 1 put out markers 3, 1 and 2.
// Markers change at once in SetGrinded, but the result waits for the next update.
TEST(ThreeGrinds, EachRailsMarkerGoesOutInTurn)
{
	Harness h;
	ThreeGrindsChallenge c;
	c.SetGrinded(2);
	c.SetGrinded(0);
	c.SetGrinded(1);
	EXPECT_EQ((std::vector<std::pair<int, bool>>{{3, false}, {1, false}, {2, false}}), h.objects);
	EXPECT_FALSE(c.m_result);
	c.Update();
	EXPECT_TRUE(c.m_result);
}

TEST(MegaRamp, TheAttemptRunsOutAndTheNextGrindStartsAFreshClock)
{
	Harness h;
	MegaRampChallenge c(500, 4000);
	// The construction sets markers too, so they are forgotten here to leave those of the first
	// attempt.
	h.objects.clear();
	c.m_grinded = true;
	c.Update(); // first attempt timed from the start
	EXPECT_EQ((std::vector<std::pair<int, bool>>{{1, false}, {2, false}, {3, true}}), h.objects);
	h.Advance(4000);
	c.Update();
	EXPECT_TRUE(c.m_grinded) << "at its limit the attempt still runs";
	// The attempt ends once more than 4000 ms have passed, not at 4000. Its start time goes back
	// to 0, so the next grind takes the present time as its start.
	h.Advance(1);
	c.Update();
	EXPECT_FALSE(c.m_grinded);
	EXPECT_EQ(0u, c.m_nbStartTime);
	h.Advance(10000);
	c.m_grinded = true;
	c.Update();
	EXPECT_EQ(h.now, c.m_nbStartTime);
	c.m_inAirFromRamp = true;
	c.m_nbScore = 600;
	// This is 3000 ms into the new attempt and well past 4000 ms since the first one, so the win
	// depends on the fresh clock.
	h.Advance(3000);
	c.Update();
	EXPECT_TRUE(c.m_result);
	ASSERT_EQ(1u, h.saves.size());
	// The points made are saved, 600, and not the goal of 500.
	EXPECT_EQ(600u, h.saves[0].value);
}

// A pair is the same in both directions, so {B, A} adds nothing to {A, B}. The ramp B may be used
// again with another partner: {B, C} is a new pair.
TEST(Transfer, EachPairOfRampsCountsOnceAndOnlyTheLastLandingIsConsidered)
{
	Harness h;
	TransferChallenge c(2, false, -1);
	h.recorder.Clear();
	const int A = 1, B = 2, C = 3, D = 4;
	c.transferDone({A, B});
	c.Update();
	c.transferDone({B, A});
	c.Update();
	// A second landing before the update takes the place of the first, so D does not become a
	// completed ramp.
	c.transferDone({C, D}); // replaced before the update
	c.transferDone({B, C});
	c.Update();
	EXPECT_EQ((std::vector<std::string>{"1/2", "2/2"}), objectives(h));
	EXPECT_TRUE(c.IsCompleted());
	EXPECT_TRUE(c.wasTransferCompleted(A));
	EXPECT_TRUE(c.wasTransferCompleted(C));
	EXPECT_FALSE(c.wasTransferCompleted(D));
}

// The first jump has no trick and the second the wrong one. Neither uses up the pair of ramps, so
// the third jump over the same pair still counts. The trick is reported before the landing that it
// belongs to.
TEST(Transfer, TheRequiredTrickMustBeDoneInTheJump)
{
	Harness h;
	const int melon = TextId(5, 9);
	// The third argument names the trick. The other transfer test passes -1 there, and its jumps
	// count without a trick.
	TransferChallenge c(5, false, melon);
	h.recorder.Clear();
	c.transferDone({1, 2});
	c.Update();
	c.trickDone(TextId(5, 8));
	c.transferDone({1, 2});
	c.Update();
	c.trickDone(melon);
	c.transferDone({1, 2});
	c.Update();
	EXPECT_EQ((std::vector<std::string>{"1/5"}), objectives(h));
}
} // namespace
