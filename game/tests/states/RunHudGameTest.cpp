// The run's HUD operations on the real skater made by the level load and the challenge it runs: the running
// challenge's kind, objective, score, pause and lines as the HUD sees them, and the tutorial's operations
// with the HUD's record of the skater kept up to date.
#include "../world/LevelTestSupport.h"

#include "challenge/ChallengeServices.h"
#include "challenge/HighScoreChallenge.h"
#include "challenge/MegaRampChallenge.h"
#include "skate/Skater.h"
#include "skate/SkaterFactory.h"
#include "skate/SkaterResource.h"
#include "states/RunHudGame.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace
{
using leveltest::quiet;

class RunHudGameTest : public testing::Test, public leveltest::LevelFolder
{
protected:
	void SetUp() override
	{
		write(fixtures::level::skatePark(leveltest::PRS));
		SkaterFactory::Install();
		const auto scene = fixtures::level::piecesScene({{"skater", "", {{-15, -10, 10}, {15, 10, 160}}, {200, 30, 30, 255}, {}}});
		zaz::test::saveBytes(folder / GetSkaterResource(0)->m_daeFile, fixtures::bdae::writeBdae(scene));
		world = WorldManager::CreateInstance(smgr);
		quiet([&] { load(*world); });
		skater = dynamic_cast<Skater*>(world->GetSkater());
		// The challenges' clock and texts under the test's hand; the skater's own part stays bound.
		ChallengeServices& services = ChallengeServices::Get();
		m_realTime = services.realTime;
		m_text = services.text;
		services.realTime = [this] { return now; };
		services.text = [this](int id) {
			std::snprintf(m_textBuffer, sizeof m_textBuffer, "text %d:%d", id >> 16, id & 0xffff);
			return m_textBuffer;
		};
	}
	void TearDown() override
	{
		ChallengeServices::Get().realTime = m_realTime;
		ChallengeServices::Get().text = m_text;
		if (skater)
			quiet([&] { skater->deinitChallenge(); });
		quiet([&] { world->Unload(); });
		SkaterFactory::Uninstall();
	}
	//! The skater runs the challenge of that id.
	void run(int id)
	{
		skater->m_challengeId = id;
		quiet([&] { skater->initChallenge(); });
	}

	WorldManager* world = nullptr;
	Skater* skater = nullptr;
	zaz::u32 now = 5000;

private:
	std::function<zaz::u32()> m_realTime;
	std::function<const char*(int)> m_text;
	char m_textBuffer[32] = {};
};

TEST_F(RunHudGameTest, WithoutAChallengeTheHudSeesNone)
{
	ASSERT_NE(skater, nullptr);
	RunHudGame hud(*world);
	EXPECT_EQ(hud.ChallengeType(), IHudGame::NO_CHALLENGE);
	EXPECT_STREQ(hud.ObjectiveText(), "");
	EXPECT_EQ(hud.MegaRamp(), nullptr);
	EXPECT_FALSE(hud.GetTrickCompleted(1));
	hud.PauseChallenge(); // nothing to pause
	hud.AddHighScore(100);
}

TEST_F(RunHudGameTest, TheHudSeesTheKindOfTheChallengeTheSkaterRuns)
{
	ASSERT_NE(skater, nullptr);
	RunHudGame hud(*world);
	// Challenge ids of the catalogue and the kinds the HUD tells apart.
	const struct
	{
		int id, type;
	} cases[] = {{1, IHudGame::TYPE_HIGHSCORE}, {9, IHudGame::TYPE_KING_OF_THE_HILL}, {40, IHudGame::TYPE_MEGA_RAMP},
	             {41, IHudGame::TYPE_TUTORIAL}, {2, 4 /* a timed lap: none the HUD names */}};
	for (const auto& c : cases)
	{
		run(c.id);
		EXPECT_EQ(hud.ChallengeType(), c.type) << "challenge " << c.id;
		EXPECT_EQ(hud.MegaRamp() != nullptr, c.type == IHudGame::TYPE_MEGA_RAMP) << "challenge " << c.id;
	}
	quiet([&] { hud.deinitChallenge(); });
	EXPECT_EQ(hud.ChallengeType(), IHudGame::NO_CHALLENGE);
	EXPECT_EQ(skater->GetCurrentChallenge(), nullptr);
}

TEST_F(RunHudGameTest, LandedTotalsReachTheScoreChallengesAndTheMegaRampsAttempt)
{
	ASSERT_NE(skater, nullptr);
	RunHudGame hud(*world);
	run(1);
	hud.AddHighScore(250);
	hud.AddHighScore(40);
	EXPECT_EQ(static_cast<HighScoreChallenge*>(skater->GetCurrentChallenge())->m_nbCurrentScore, 290);

	run(40);
	IHudGame::MegaRampState* ramp = hud.MegaRamp();
	ASSERT_NE(ramp, nullptr);
	ramp->m_nbScore += 75; // as the HUD adds a total landed off the ramp
	EXPECT_EQ(static_cast<MegaRampChallenge*>(skater->GetCurrentChallenge())->m_nbScore, 75);
	hud.AddHighScore(500); // the mega ramp is scored through its state alone
	EXPECT_EQ(static_cast<MegaRampChallenge*>(skater->GetCurrentChallenge())->m_nbScore, 75);
}

TEST_F(RunHudGameTest, APausedChallengeCountsNoneOfThePauseInItsTime)
{
	ASSERT_NE(skater, nullptr);
	RunHudGame hud(*world);
	run(2);
	Challenge* challenge = skater->GetCurrentChallenge();
	ASSERT_NE(challenge, nullptr);
	const zaz::u32 started = challenge->m_nbStartTime;
	now += 1000;
	hud.PauseChallenge();
	EXPECT_TRUE(challenge->m_bIsPaused);
	now += 3000;
	hud.PauseChallenge(); // a second pause while paused changes nothing
	now += 500;
	hud.ResumeChallenge();
	EXPECT_FALSE(challenge->m_bIsPaused);
	EXPECT_EQ(challenge->m_nbStartTime, started + 3500) << "the 3.5 s paused are taken off";
}

TEST_F(RunHudGameTest, TheChallengeStartedIsTheRowTheHudsRecordHasJustChosen)
{
	ASSERT_NE(skater, nullptr);
	RunHudGame hud(*world);
	skater->m_challengesObj.size = 2;
	skater->m_challengesObj.chalId[0] = 5;
	skater->m_challengesObj.chalId[1] = 7;
	hud.Pull();
	hud.Skater()->m_selectedCallengeId = 1; // the list's second row, chosen in this HUD frame
	quiet([&] { hud.StartChallenge(); });
	EXPECT_EQ(skater->m_challengeId, 7);
	EXPECT_EQ(skater->m_challengeNameId, TextId(3, 29)) << "the trick list of the second giver's area";
}

TEST_F(RunHudGameTest, TheRunningChallengesObjectiveAndTheTutorialsDoneLinesReachTheHud)
{
	ASSERT_NE(skater, nullptr);
	RunHudGame hud(*world);
	run(3); // a trick list: its objective is the third table's entry 127
	EXPECT_STREQ(hud.ObjectiveText(), "text 3:127");
	ChallengeServices::Get().text = [](int id) { return id == TextId(3, 127) ? "Fais ces figures" : ""; };
	quiet([&] { hud.ChangeLanguage(); });
	EXPECT_STREQ(hud.ObjectiveText(), "Fais ces figures") << "rewritten in the new language";
	run(42); // the air lesson: a shuv-it, then a nose grab
	EXPECT_STREQ(hud.ObjectiveText(), "") << "a lesson has no objective until it is done";
	EXPECT_FALSE(hud.GetTrickCompleted(1));
	quiet([&] { skater->ReportTrickToChallenge(TextId(5, 10)); }); // the nose grab, the second line
	EXPECT_FALSE(hud.GetTrickCompleted(1));
	EXPECT_TRUE(hud.GetTrickCompleted(2));
	EXPECT_FALSE(hud.GetTrickCompleted(3)) << "past the list";
}

TEST_F(RunHudGameTest, SkippingTheTutorialReachesTheHudsRecordOfTheSkater)
{
	ASSERT_NE(skater, nullptr);
	RunHudGame hud(*world);
	skater->m_isInTutorial = true;
	skater->m_isInDialog = true;
	hud.Pull();
	quiet([&] { hud.SkipTutorial(); });
	EXPECT_FALSE(skater->m_isInTutorial);
	EXPECT_FALSE(hud.Skater()->m_isInTutorial) << "the HUD reads the skipped tutorial at once";
	EXPECT_FALSE(hud.Skater()->m_isInDialog);
	EXPECT_FALSE(hud.Skater()->m_waitingStartTutoChallenge);
}

TEST_F(RunHudGameTest, ResetForTheTutorialIsWrittenIntoTheSkaterWithTheHudsOwnChanges)
{
	ASSERT_NE(skater, nullptr);
	RunHudGame hud(*world);
	hud.Pull();
	hud.Skater()->m_tutorialPress = true; // the HUD's own change, not written back yet
	hud.resetForTutorial();
	EXPECT_TRUE(skater->m_waitingStartTutoChallenge);
	EXPECT_TRUE(hud.Skater()->m_waitingStartTutoChallenge);
	EXPECT_TRUE(hud.Skater()->m_tutorialPress) << "kept through the skater's reset";
	hud.Push();
	EXPECT_TRUE(skater->m_tutorialPress);
}
} // namespace
