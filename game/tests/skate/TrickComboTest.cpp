// Trick reports and combos: the repeat penalty over four reports of one trick, the truncated and saturated scores, a
// completed combo that restarts the repeat table, a bail that keeps it, a combo of more distinct tricks
// than the table holds, and manuals.
#include "SkaterRideSupport.h"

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
} // namespace
