// The trick score on a clock the test moves: combos, timed moves, the multiplier bonus, the total's cap, the
// best score, the challenges fed, and the three score trophies with thresholds from the constant table.
#include "hud/HudTestSupport.h"

#include <gtest/gtest.h>

#include <climits>

using namespace hud_test;

namespace
{
// Move texts: a plain trick and a grind of the string tables.
constexpr int TRICK = (5 << 16) | 3;
// Table number in the high 16 bits, entry in the low ones. Table 5, counted from 0, is TRICKS in
// hud_strings(), where entries 24 to 35 read "grind" and the rest "trick", so 24 is the first
// grind.
constexpr int GRIND = (5 << 16) | 24;

class HudScore : public HudTest
{
protected:
	void SetUp() override
	{
		// The base comes first: it installs the movie, constants, clock and fake game that
		// makeHud() needs when it runs Init.
		HudTest::SetUp();
		makeHud();
	}
	// Only moves the clock, which starts at 100000 ms; the HUD notices at its next call.
	void advance(zaz::u32 ms) { TestClock::s_now += ms; }
};
} // namespace

TEST_F(HudScore, PlainMovesAddUpAndTheLandingMultipliesByTheirCount)
{
	for (int score : {100, 200, 300})
	{
		hud->Push_move(TRICK, score, false);
		EXPECT_EQ(hud->member("moveName"), "trick3");
	}
	// take() also empties the record, so the list checked after the landing holds the landing's
	// calls alone.
	EXPECT_EQ(hud->take(), (std::vector<std::string>{"start_combo:", "push_move:", "push_score:", "push_move:",
	                                                 "push_score:", "push_move:", "push_score:"}))
		<< "the combo starts once";
	EXPECT_EQ(hud->member("tempScore"), "600");
	hud->Landed_trick(0);
	// Three moves worth 600 together: 600 x 3 = 1800. The movie gets text with a thousands comma,
	// the HUD keeps the plain number.
	EXPECT_EQ(hud->member("currScore"), "1,800");
	EXPECT_EQ(hud->m_totalScore, 1800);
	EXPECT_EQ(hud->take(), (std::vector<std::string>{"push_score:", "landed_trick:", "push_hiScore:"}))
		<< "the landing ends the timed move first, which shows the combo";
	EXPECT_FALSE(hud->m_isDoingTrick);
	EXPECT_EQ(hud->m_comboMultiplier, 0);
	EXPECT_TRUE(hud->m_hasLandedMove);
}

TEST_F(HudScore, ATimedMoveEarnsPerSecondAndItsShownScoreGrowsEachFrame)
{
	// With true as the last argument the score is a rate, here 50 points a second.
	hud->Push_move(TRICK, 50, true);
	EXPECT_EQ(hud->m_comboScore, 0) << "nothing is earned before the move ends";
	advance(1000);
	hud->Update();
	EXPECT_EQ(hud->member("tempScore"), "50") << "the display follows the running move";
	EXPECT_EQ(hud->m_comboScore, 0);
	advance(1500);
	hud->Landed_trick(0);
	// 1000 + 1500 ms at 50 a second is 125, and a single move multiplies by 1.
	EXPECT_EQ(hud->member("currScore"), "125");
	EXPECT_EQ(hud->m_totalScore, 125);

	// A paused timed move does not grow; the paused time is taken off on resume.
	hud->Push_move(TRICK, 100, true);
	advance(1000);
	hud->PauseTimedTrick();
	advance(5000);
	hud->MultBonus(2.0f, 0.0f);
	EXPECT_EQ(hud->m_multBonusScore, 0) << "a paused move counts as stopped";
	hud->ResumeTimedTrick();
	advance(1000);
	hud->StopTimedTrick();
	// One second before the pause and one after it, at 100 a second; the five paused seconds add
	// nothing.
	EXPECT_EQ(hud->m_comboScore, 200);
}

TEST_F(HudScore, AWorldPauseMovesTheTimedMoveButNeverIntoTheFuture)
{
	hud->Push_move(TRICK, 100, true);
	advance(1000);
	hud->PauseTrickTimer();
	advance(4000);
	hud->RestartTrickTimer();
	// Begun at 100000 and paused from 101000 to 105000, so the start shifts by 4000 and the move
	// still has 1000 ms behind it.
	EXPECT_EQ(hud->m_currentTrickStartTime, 104000u);
	hud->m_startPauseTime = 90000; // a pause stamped before the move began
	// The shift would now be 105000 - 90000 = 15000, giving a start of 119000. A start later than
	// now would wrap in an unsigned subtraction.
	hud->RestartTrickTimer();
	EXPECT_EQ(hud->m_currentTrickStartTime, TestClock::s_now) << "held at now";
}

TEST_F(HudScore, TheMultiplierBonusJoinsTheComboOrIsLost)
{
	hud->Push_move(TRICK, 500, false);
	hud->MultBonus(1.0f, 9.0f);
	EXPECT_EQ(hud->m_multBonusScore, 0);
	hud->MultBonus(3.0f, 9.0f);
	// The bonus is the combo score times the factor less one: 500 x (3 - 1) = 1000. A factor of 1
	// therefore gives 0. It stays apart from the combo until applied.
	EXPECT_EQ(hud->m_multBonusScore, 1000);
	hud->take();
	hud->OnFSCommand("apply_bonus", "yes");
	EXPECT_EQ(hud->m_comboScore, 500) << "only \"true\" applies the bonus";
	// Command and argument are both matched without regard to case.
	hud->OnFSCommand("APPLY_BONUS", "TRUE");
	EXPECT_EQ(hud->m_comboScore, 1500);
	EXPECT_EQ(hud->m_multBonusScore, 0);
	EXPECT_EQ(hud->take(), std::vector<std::string>{"push_score:"});
	EXPECT_EQ(hud->member("tempScore"), "1,500");
	hud->Bail();
	EXPECT_EQ(hud->m_comboScore, 0);
	EXPECT_FALSE(hud->m_isDoingTrick);
	hud->Landed_trick(0);
	EXPECT_EQ(hud->member("currScore"), "0") << "the bailed combo and its bonus are gone";
}

TEST_F(HudScore, TheTotalOnlyAccumulatesInAHighScoreChallengeAndIsCappedBeforeThePendingBonus)
{
	hud->Push_move(TRICK, 1000, false);
	hud->Landed_trick(0);
	hud->Push_move(TRICK, 400, false);
	hud->Landed_trick(0);
	EXPECT_EQ(hud->m_totalScore, 400) << "outside a high-score challenge the last landing stands";

	fake.take();
	fake.challenge = IHudGame::TYPE_HIGHSCORE;
	// Type 2 keeps the free ride's best score out of play, so no "save" mixes with the challenge
	// calls checked below.
	fake.world.m_gameType = 2;
	hud->ResetScore();
	hud->Push_move(TRICK, 9999000, false);
	hud->Landed_trick(0);
	EXPECT_EQ(hud->m_totalScore, 9999000);
	hud->Push_move(TRICK, 5000, false);
	hud->MultBonus(1.5f, 0.0f); // a bonus of 2500, still pending at the landing
	hud->Landed_trick(0);
	// 9999000 + 5000 is held to 9999999 first and the pending 2500 is added after, so the total
	// can pass the cap. The challenge is given the landing's 5000 without the bonus.
	EXPECT_EQ(hud->m_totalScore, 9999999 + 2500);
	EXPECT_EQ(hud->member("hiScore"), "10,002,499");
	EXPECT_EQ(fake.take(), (std::vector<std::string>{"AddHighScore 9999000", "AddHighScore 5000"}));
}

TEST_F(HudScore, AHugeComboSaturatesInsteadOfTurningNegative)
{
	fake.challenge = IHudGame::TYPE_HIGHSCORE;
	fake.world.m_gameType = 2;
	// Two of these moves sum to INT_MAX - 1; the third would overflow the sum, and the landing's
	// multiplier of 3 would overflow it again.
	for (int i = 0; i < 3; ++i)
		hud->Push_move(TRICK, INT_MAX / 2, false);
	EXPECT_EQ(hud->m_comboScore, INT_MAX);
	hud->Landed_trick(INT_MAX);
	EXPECT_EQ(fake.take(), std::vector<std::string>{"AddHighScore " + std::to_string(INT_MAX)});
	// The cap applies to the total only; the challenge received the full INT_MAX.
	EXPECT_EQ(hud->m_totalScore, 9999999);
	hud->Push_move(TRICK, 1, false);
	hud->MultBonus(3e9f, 0.0f);
	EXPECT_EQ(hud->m_multBonusScore, INT_MAX);
	hud->Landed_trick(0);
	// The capped 9999999 plus a pending INT_MAX saturates as well.
	EXPECT_EQ(hud->m_totalScore, INT_MAX);
}

TEST_F(HudScore, LandingsFeedTheRunningChallengeByItsKind)
{
	const struct
	{
		int type;
		bool grinded, inAir;
		std::vector<std::string> calls;
		int rampScore;
	} cases[] = {
		{IHudGame::TYPE_HIGHSCORE, false, false, {"AddHighScore 300"}, 0},
		{IHudGame::TYPE_KING_OF_THE_HILL, false, false, {"AddHighScore 300"}, 0},
		{IHudGame::TYPE_MEGA_RAMP, true, true, {}, 300},
		{IHudGame::TYPE_MEGA_RAMP, true, false, {}, 0},
		{IHudGame::TYPE_TRICK_LIST, false, false, {}, 0},
	};
	fake.world.m_gameType = 2; // no best score to save
	for (const auto& c : cases)
	{
		fake.challenge = c.type;
		// A fresh state for each row, or the 300 of the first ramp row would still be there in the
		// next, which expects 0.
		fake.megaRamp = IHudGame::MegaRampState();
		fake.megaRamp.m_grinded = c.grinded;
		fake.megaRamp.m_inAirFromRamp = c.inAir;
		hud->Push_move(TRICK, 150, false);
		// A move worth nothing still raises the multiplier: 150 x 2 = 300.
		hud->Push_move(TRICK, 0, false);
		hud->Landed_trick(0);
		EXPECT_EQ(fake.take(), c.calls) << c.type;
		EXPECT_EQ(fake.megaRamp.m_nbScore, c.rampScore) << c.type;
	}
}

TEST_F(HudScore, TheFreeRideBestScoreIsKeptAndShown)
{
	fake.skater.m_highestScore = 500;
	hud->Push_move(TRICK, 300, false);
	hud->Landed_trick(0);
	EXPECT_EQ(fake.skater.m_highestScore, 500);
	EXPECT_EQ(hud->member("hiScore"), "500") << "free ride shows the best score, not the total";
	hud->Push_move(TRICK, 700, false);
	hud->Landed_trick(0);
	EXPECT_EQ(fake.skater.m_highestScore, 700);
	// One save for two landings: the 300 that did not beat 500 wrote nothing.
	EXPECT_EQ(fake.take(), std::vector<std::string>{"save"});
	EXPECT_EQ(hud->member("hiScore"), "700");

	fake.world.m_gameType = 2;
	hud->Push_move(TRICK, 900, false);
	hud->Landed_trick(0);
	EXPECT_EQ(fake.skater.m_highestScore, 700) << "career runs keep no best score";
	EXPECT_EQ(hud->member("hiScore"), "900");
}

TEST_F(HudScore, ScoreTrophiesUnlockAtTheirThresholds)
{
	// Thresholds of the test's constant table: ComboGrinder 500 points, TeethGrinder 30, ZeroGravity 5000.
	const struct
	{
		int text;
		int perSecond;
		zaz::u32 heldMs;
		float speed;
		bool combo, teeth, zero;
	} cases[] = {
		{GRIND, 100, 5000, 0.0f, true, false, false},   // 500 points of grinding
		{GRIND, 100, 4990, 0.0f, false, false, false},  // 499
		{TRICK, 100, 5000, 0.0f, false, false, false},  // not a grind
		{(5 << 16) | 35, 100, 5000, 0.0f, true, false, false},  // the last grind text
		{(5 << 16) | 23, 100, 5000, 0.0f, false, false, false}, // the text before the grinds
		{(5 << 16) | 36, 100, 5000, 0.0f, false, false, false}, // the text after them
		{GRIND, 1, 5000, 400.0f, false, true, false},   // 5 s x 0.02 x 400 = 40 > 30
		{GRIND, 1, 5000, 290.0f, false, false, false},  // 29
		{TRICK, 2500, 2000, 0.0f, false, false, true},  // a landing of 5000
		{TRICK, 2499, 2000, 0.0f, false, false, false}, // 4998
	};
	Application& game = Application::GetInstance();
	for (const auto& c : cases)
	{
		// The flags live in the application singleton, so a trophy won in one row would show up in
		// the next.
		std::fill(std::begin(game.m_isTrophyUnlocked), std::end(game.m_isTrophyUnlocked), false);
		fake.speed = c.speed;
		hud->Push_move(c.text, c.perSecond, true);
		advance(c.heldMs);
		// Each row is a single move, so the landing is worth just rate x seconds. The combo and
		// zero columns unlock on reaching their threshold exactly, at 500 and 5000.
		hud->Landed_trick(0);
		EXPECT_EQ(game.m_isTrophyUnlocked[8], c.combo) << c.text << " " << c.heldMs;
		EXPECT_EQ(game.m_isTrophyUnlocked[5], c.teeth) << c.speed;
		EXPECT_EQ(game.m_isTrophyUnlocked[9], c.zero) << c.perSecond;
	}
}

TEST_F(HudScore, TheTutorialNeitherShowsNorChangesTheScore)
{
	// Set after makeHud(), so the HUD has to look at the skater's state when it is called, not
	// just at Init.
	fake.skater.m_isInTutorial = true;
	hud->Push_move(TRICK, 100, false);
	hud->Landed_trick(0);
	hud->UpdateComboScore(5);
	EXPECT_TRUE(hud->take().empty());
	EXPECT_EQ(hud->m_comboMultiplier, 0);
	hud->Bail();
	hud->ResetScore();
	// Bailing and resetting still reach the movie in the tutorial, unlike moves, landings and
	// combo updates.
	EXPECT_EQ(hud->take(), (std::vector<std::string>{"bail:", "push_hiScore:"}));
	EXPECT_EQ(hud->m_challengeScore, 0);
}
