// Trick reports and combos: the repeat penalty over four reports of one trick, the truncated and saturated scores, a
// completed combo that restarts the repeat table, a bail that keeps it, a combo of more distinct tricks
// than the table holds, and manuals.
#include "SkaterRideSupport.h"

#include "challenge/ManualChallenge.h"
#include "challenge/ThreeGrindsChallenge.h"
#include "challenge/TricksChallenge.h"
#include "trophy/Trophy.h"

#include <climits>
#include <cmath>

namespace
{
using namespace ride_test;

class Combos : public RideTest
{
protected:
	Combos() { spawn(); }
	void report(int id, float score)
	{
		CallFunc call;
		call.AddArg(Token::Number(static_cast<float>(id)));
		call.AddArg(Token::Number(score));
		skater->script_AddCompletedTrick(call);
	}
};

TEST_F(Combos, TheSameTrickFourTimesScoresWithTheFourMultipliers)
{
	for (int i = 0; i < 5; ++i)
		report(0x50001, 1000.9f); // the score counts as 1000
	EXPECT_EQ(log.scores, (std::vector<int>{1000, 750, 500, 250, 250}));
	EXPECT_EQ(skater->m_trickCompletedQueue.size(), 5u);
}

TEST_F(Combos, ACompletedComboRestartsTheRepeatCountsAndABailKeepsThem)
{
	report(0x50001, 100);
	report(0x50001, 100);
	skater->ClearCompletedTrick();
	EXPECT_EQ(log.count(EventId::EvTrickCompleted), 1);
	EXPECT_TRUE(skater->m_trickCompletedQueue.empty());
	report(0x50001, 100);
	EXPECT_EQ(log.scores.back(), 100) << "a new combo starts the count again";

	skater->BailTrick();
	EXPECT_EQ(log.count(EventId::EvTrickBail), 1);
	EXPECT_TRUE(skater->m_trickCompletedQueue.empty());
	report(0x50001, 100);
	EXPECT_EQ(log.scores.back(), 75) << "the repeat count survives the bail";

	const int completed = log.count(EventId::EvTrickCompleted);
	skater->BailTrick();
	skater->ClearCompletedTrick();
	EXPECT_EQ(log.count(EventId::EvTrickCompleted), completed) << "an empty combo completes nothing";
	report(0x50001, 100);
	EXPECT_EQ(log.scores.back(), 100) << "but its repeat table is cleared";
}

// Put at a named point (a warp, the map's teleport) the skater leaves the combo it was doing behind: a grab done
// while falling off the park scored as the skater arrived.
TEST_F(Combos, ARespawnAtANamedPointDropsTheComboUnderWay)
{
	report(0x50008, 500);
	skater->Respawn("./missing.gmap", "nowhere");
	EXPECT_EQ(log.count(EventId::EvTrickBail), 1);
	EXPECT_TRUE(skater->m_trickCompletedQueue.empty());
	skater->ClearCompletedTrick();
	EXPECT_EQ(log.count(EventId::EvTrickCompleted), 0) << "nothing is left to complete";
}

// A fall with nothing below keeps its combo in the air: the world's respawn, once the skater is below the level,
// is what drops it.
TEST_F(Combos, AFallWithNoFloorBelowKeepsItsComboUntilTheRespawn)
{
	services.constants["Gravity"] = 1000;
	services.install();
	spawn(btVector3(0, 0, 2000)); // the level has no floor
	report(0x50008, 500);
	skater->m_previousMovement = btVector3(0, 5, -1);
	const float dt = 1.0f / 30.0f;
	for (int step = 0; step < 30; ++step)
		level.Step(*skater, dt);
	ASSERT_LT(skater->GetWorldTransform().getOrigin().z(), 1800.0f) << "it fell";
	ASSERT_LT(skater->m_landingTime, 0.0f) << "with no landing ahead";
	EXPECT_EQ(log.count(EventId::EvTrickBail), 0);
	EXPECT_EQ(skater->m_trickCompletedQueue.size(), 1u);
}

TEST_F(Combos, NoIdChangesNothing)
{
	CallFunc none;
	skater->script_AddCompletedTrick(none);
	report(-1, 100);
	EXPECT_TRUE(log.scores.empty());
	EXPECT_TRUE(skater->m_trickCompletedQueue.empty());
}

// A score out of an int's range was converted without a check (1e30 became INT_MIN on this machine, and the
// conversion is undefined): it saturates, and NaN counts as nothing.
TEST_F(Combos, AScoreOutOfRangeSaturatesAtTheIntBounds)
{
	const float scores[] = {1e30f, -1e30f, std::nanf("")};
	for (int i = 0; i < 3; ++i)
		report(0x50001 + i, scores[i]); // distinct tricks: each scores in full
	EXPECT_EQ(log.scores, (std::vector<int>{INT_MAX, INT_MIN, 0}));
}

TEST_F(Combos, MoreDistinctTricksThanTheTableHoldsStayWithinIt)
{
	for (int id = 1; id <= Skater::MAX_MOVES + 5; ++id)
		report(id, 100);
	EXPECT_EQ(skater->m_numMovesStored, Skater::MAX_MOVES);
	report(Skater::MAX_MOVES + 3, 100);
	EXPECT_EQ(log.scores.back(), 100) << "a trick beyond the table counts as first done";
	report(7, 100);
	EXPECT_EQ(log.scores.back(), 75);
}

TEST_F(Combos, AManualEndsWithAnotherTrickButNotWithItsOwn)
{
	CallFunc tail;
	tail.AddArg(Token::String("tail"));
	skater->script_SetManual(tail);
	ASSERT_TRUE(skater->m_isInManual);
	EXPECT_EQ(log.balanceInits.back(), (std::vector<int>{2, 1, 2}));
	report(0x5000c, 10);
	EXPECT_TRUE(skater->m_isInManual);
	report(0x50002, 10);
	EXPECT_FALSE(skater->m_isInManual);
}

TEST_F(Combos, NoManualStartsOnABoardLeaningFiftyDegrees)
{
	level.Ghost().setWorldTransform(btTransform(btQuaternion(btVector3(1, 0, 0), 0.9f), btVector3(0, 0, 80)));
	skater->m_isWallCollision = true;
	CallFunc tail;
	tail.AddArg(Token::String("tail"));
	skater->script_SetManual(tail);
	EXPECT_FALSE(skater->m_isInManual);
	EXPECT_TRUE(skater->m_isWallCollision) << "not even the wall collision is cleared";
}

TEST_F(Combos, AManualRemembersALongClipNameCutToItsField)
{
	skater->SetAnim(LONG_CLIP, false, 0, 1.0f);
	ASSERT_EQ(clip(), LONG_CLIP);
	CallFunc nose;
	nose.AddArg(Token::String("nose"));
	skater->script_SetManual(nose);
	EXPECT_EQ(std::string(skater->m_animNameBeforeJump), std::string(LONG_CLIP).substr(0, Skater::CLIP_NAME_CAPACITY - 1));
}

TEST_F(Combos, ACompletedComboSwitchesOffTheGrindsGlowGroupWithinTheTable)
{
	skater->m_challengeId = 0;
	skater->m_currentChallenge = std::make_unique<ManualChallenge>(1);
	skater->m_ChallengeVisibility[3] = true;
	skater->m_glowId = 3;
	skater->ClearCompletedTrick();
	EXPECT_FALSE(skater->m_ChallengeVisibility[3]);
	EXPECT_EQ(skater->m_glowId, -1);
	skater->m_glowId = 100000; // a glow group number from the level's data beyond the table
	skater->ClearCompletedTrick();
	EXPECT_EQ(skater->m_glowId, -1);
}

TEST_F(Combos, ACompletedComboWithABigAirTrickUnlocksItsTrophy)
{
	std::vector<int> unlocked;
	SkaterRideHooks hooks = SkaterRideHooks::Get();
	hooks.unlockTrophy = [&unlocked](int id) { unlocked.push_back(id); };
	SkaterRideHooks::Set(hooks);
	skater->m_manualAutomatTurnAngle = 1.5f;
	report(0x5002c, 10);
	skater->ClearCompletedTrick();
	EXPECT_TRUE(unlocked.empty());
	EXPECT_FLOAT_EQ(skater->m_manualAutomatTurnAngle, 0.0f) << "an air trick clears the in-air turn";
	report(0x5002d, 10);
	skater->ClearCompletedTrick();
	EXPECT_EQ(unlocked, std::vector<int>{6});
}
TEST_F(Combos, ARailOfSeveralPartsCountsForTheThreeGrindsOnceEveryPartWasRidden)
{
	struct Case
	{
		int challengeId;
		std::vector<int> ridden;
		bool counted;
	} cases[] = {{39, {1}, false}, {39, {1, 2}, true}, {29, {}, true}};
	for (const Case& c : cases)
	{
		skater->m_currentChallenge = std::make_unique<ThreeGrindsChallenge>();
		auto& grinds = static_cast<ThreeGrindsChallenge&>(*skater->m_currentChallenge);
		skater->m_challengeId = c.challengeId;
		skater->m_grindPartSizes[2] = 2; // the level's rail 2 has two parts
		skater->m_grindedId = 2;
		for (int part : c.ridden)
			skater->m_grindPartIds[part] = true;
		skater->ClearCompletedTrick();
		EXPECT_EQ(grinds.m_grinded[1], c.counted) << c.challengeId << ", parts ridden " << c.ridden.size();
		EXPECT_EQ(skater->m_grindedId, -1);
		for (bool part : skater->m_grindPartIds)
			EXPECT_FALSE(part);
	}
}

TEST_F(Combos, TheGrindAfterALipIsNotCountedByATrickChallengeOnce)
{
	skater->m_currentChallenge = std::make_unique<TricksChallenge>(-1, false, true, 0);
	auto& tricks = static_cast<TricksChallenge&>(*skater->m_currentChallenge);
	tricks.m_trickList[0] = TricksChallenge::TRICK_GRIND_3_TIMES;
	tricks.m_trickListSize = 1;
	skater->m_wasOnLip = true;
	report(0x50021, 100);
	skater->ClearCompletedTrick();
	EXPECT_EQ(tricks.m_timesGrinded, 0);
	EXPECT_FALSE(skater->m_wasOnLip);
	report(0x50021, 100);
	skater->ClearCompletedTrick();
	EXPECT_EQ(tricks.m_timesGrinded, 1);
}

TEST_F(Combos, OnlyABailDuringAChallengeSpoilsTheChallengeStreak)
{
	Trophy counters([](int) {});
	SkaterRideHooks hooks = SkaterRideHooks::Get();
	hooks.trophies = [&counters] { return &counters; };
	SkaterRideHooks::Set(hooks);
	skater->BailTrick();
	EXPECT_EQ(counters.m_bailedDuringChallenge, 0) << "no challenge runs";
	skater->m_currentChallenge = std::make_unique<ManualChallenge>(1);
	skater->BailTrick();
	EXPECT_EQ(counters.m_bailedDuringChallenge, 1);
}

TEST_F(Combos, AManualOfNoKnownSideStartsNothingForTheManualChallenge)
{
	skater->m_currentChallenge = std::make_unique<ManualChallenge>(1);
	auto& challenge = static_cast<ManualChallenge&>(*skater->m_currentChallenge);
	skater->m_manualType = 1; // left from an earlier tail manual
	CallFunc call;
	call.AddArg(Token::String("sideways"));
	skater->script_SetManual(call);
	EXPECT_FALSE(skater->m_isInManual);
	EXPECT_FALSE(challenge.m_isInManual);
	CallFunc tail;
	tail.AddArg(Token::String("tail"));
	skater->script_SetManual(tail);
	EXPECT_TRUE(challenge.m_isInManual);
}
} // namespace
