// Trophy counters through an unlock spy: the rail rider, water slides, car hopper, melon squasher, sky
// dive, rainbow and the streak of clean challenge wins.
#include "trophy/Trophy.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class TrophyTest : public ::testing::Test
{
protected:
	std::vector<int> unlocked;
	Trophy trophy{[this](int id) { unlocked.push_back(id); }};
};

TEST_F(TrophyTest, ThreeGrindsInARowUnlockTheRailRiderAndOnlyStartedGrindsCount)
{
	trophy.StartGrinding();
	trophy.StopGrinding();
	trophy.StopGrinding(); // a manual's end: no grind was started
	trophy.StartGrinding();
	trophy.StopGrinding();
	EXPECT_TRUE(unlocked.empty());
	trophy.ResetRailRider();
	for (int grind = 0; grind < 3; ++grind)
	{
		trophy.StartGrinding();
		trophy.StopGrinding();
	}
	EXPECT_EQ(std::vector<int>{Trophy::RAIL_RIDER}, unlocked);
	EXPECT_EQ(0, trophy.m_nbGrindDone);
}

TEST_F(TrophyTest, ThreeDifferentWaterSlidesUnlockAndTheListStartsOver)
{
	for (int id : {24, 24, 25, 24, 30})
		trophy.WaterslidesGrindDone(id);
	EXPECT_EQ(std::vector<int>{Trophy::WATERSLIDES}, unlocked);
	EXPECT_EQ(0, trophy.nbWaterslidesGrindDone);
	trophy.WaterslidesGrindDone(24);
	EXPECT_EQ(1, trophy.nbWaterslidesGrindDone);
}

TEST_F(TrophyTest, TheThirdCleanChallengeWinUnlocksBringItOnAndABailBreaksTheStreak)
{
	trophy.ChallengeDone();
	trophy.BailedDuringChallenge();
	trophy.ChallengeDone(); // after a bail: resets instead of counting
	trophy.ChallengeDone();
	trophy.ChallengeDone();
	EXPECT_TRUE(unlocked.empty());
	trophy.ChallengeDone();
	EXPECT_EQ(std::vector<int>{Trophy::BRING_IT_ON}, unlocked);
	trophy.ChallengeDone();
	trophy.ResetBringItOn(); // a lost challenge
	trophy.ChallengeDone();
	trophy.ChallengeDone();
	EXPECT_EQ(1u, unlocked.size());
}

TEST_F(TrophyTest, CarHopperNeedsAJumpFromACarOntoACar)
{
	trophy.IsOnCar(true);
	trophy.IsOnCar(true);
	EXPECT_TRUE(unlocked.empty());
	trophy.Jumped();
	trophy.IsOnCar(false); // the ground between: the hop is lost
	trophy.IsOnCar(true);
	EXPECT_TRUE(unlocked.empty());
	trophy.Jumped();
	trophy.IsOnCar(true);
	EXPECT_EQ(std::vector<int>{Trophy::CAR_HOPPER}, unlocked);
}

TEST_F(TrophyTest, MelonSquasherTransfers)
{
	const struct
	{
		RampTransfer first, second;
		bool melonBoth;
		bool unlocks;
	} cases[] = {
	    {{10, 12}, {12, 10}, true, false}, // lands where the first started
	    {{10, 12}, {12, 11}, true, true},
	    {{10, 12}, {12, 11}, false, false}, // no melon in the air
	    {{11, 12}, {12, 10}, true, false},  // zone 11 starts no attempt
	    {{10, 12}, {11, 10}, true, false},  // not from where the first landed
	};
	for (const auto& c : cases)
	{
		unlocked.clear();
		trophy.ResetMelonSquasher();
		trophy.MelonSquasherTrickDone(Trophy::MELON_TRICK);
		trophy.TransferDone(c.first);
		if (c.melonBoth)
			trophy.MelonSquasherTrickDone(Trophy::MELON_TRICK);
		trophy.TransferDone(c.second);
		EXPECT_EQ(c.unlocks, !unlocked.empty()) << c.first.m_from << "->" << c.first.m_too << ", " << c.second.m_from
		                                        << "->" << c.second.m_too;
	}
	unlocked.clear();
	trophy.ResetMelonSquasher();
	for (RampTransfer t : {RampTransfer{10, 12}, RampTransfer{12, 10}, RampTransfer{10, 11}})
	{
		trophy.MelonSquasherTrickDone(Trophy::MELON_TRICK);
		trophy.TransferDone(t);
	}
	EXPECT_TRUE(unlocked.empty()) << "a second transfer that breaks the rule starts no new attempt";
}

TEST_F(TrophyTest, SkyDiveIntoThePoolAndTheRainbowGrind)
{
	trophy.LandedInPool();
	trophy.DoveFromSky();
	trophy.ResetSkydiving();
	trophy.LandedInPool();
	trophy.OverTheRainbowGrindDone();
	EXPECT_TRUE(unlocked.empty());
	trophy.DoveFromSky();
	trophy.LandedInPool();
	trophy.GrindedOnRainbow();
	trophy.OverTheRainbowGrindDone();
	trophy.OverTheRainbowGrindDone();
	EXPECT_EQ((std::vector<int>{Trophy::SKYDIVING, Trophy::OVER_RAINBOW}), unlocked);
}
} // namespace
