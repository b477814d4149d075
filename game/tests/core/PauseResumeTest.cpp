// Pause gate of the frame: focus loss freezes the game clock and draws nothing; focus back resumes and asks
// for the pause menu through one further pause and resume.
#include "core/ApplicationFixture.h"
#include "replay/ReplayManager.h"
#include "replay/ReplayProbe.h"
#include "support/TempAppFolder.h"

#include <vector>

namespace
{
// Registered as both an updatable and a drawable, so one object shows which parts of a frame ran.
// update() also keeps the step it was handed.
class CountingClient : public IUpdatable, public IDrawable
{
public:
	void update(double ms) override
	{
		++updates;
		lastMs = ms;
	}
	void draw() const override { ++draws; }
	void Draw2D() const override { ++draws2D; }
	int getDrawingLayer() const override { return 0; }

	int updates = 0;
	double lastMs = 0;
	// Mutable because draw() and Draw2D() are const, yet have to count.
	mutable int draws = 0;
	mutable int draws2D = 0;
};

class PauseResumeTest : public ApplicationFixture
{
protected:
	void SetUp() override
	{
		ApplicationFixture::SetUp();
		app.RegisterForUpdate(&client);
		app.RegisterForDrawingInScene(&client);
	}

	//! One frame, 40 ms after the last.
	void frame()
	{
		// At full speed 40 ms is enough for one 33 ms step but not for two. At half speed it
		// counts as 20 ms, which is less than a step.
		g_fakeNow += 40;
		app.Update();
	}

	float timerSpeed() { return m_device->getTimer()->getSpeed(); }

	CountingClient client;
};

TEST_F(PauseResumeTest, RunningFrameUpdatesOnceWithTheFixedStepAndDraws)
{
	frame();
	EXPECT_EQ(1, client.updates);
	// The client is handed the fixed step of 33 ms, not the 40 ms that passed.
	EXPECT_EQ(33.0, client.lastMs);
	EXPECT_EQ(1, client.draws);
	EXPECT_EQ(1, client.draws2D);
}

TEST_F(PauseResumeTest, FocusLossStopsTheClockAndDrawsNothing)
{
	zaz::isInterrupted = true;
	zaz::isOpenIGM = true;
	frame();
	EXPECT_TRUE(app.m_bPaused);
	EXPECT_EQ(0.0f, timerSpeed());
	EXPECT_FALSE(zaz::isOpenIGM) << "the pause consumes the menu request";
	// A second frame without focus shows that the gate holds, and not just on the frame that
	// paused.
	frame();
	EXPECT_EQ(0, client.updates);
	EXPECT_EQ(0, client.draws);
}

TEST_F(PauseResumeTest, FocusBackResumesThenTheMenuRequestPausesAndResumesOnceMore)
{
	zaz::isInterrupted = true;
	frame();
	// The main loop sets the menu request when the focus comes back.
	zaz::isInterrupted = false;
	zaz::isOpenIGM = true;

	frame();
	EXPECT_FALSE(app.m_bPaused);
	EXPECT_EQ(1.0f, timerSpeed());
	EXPECT_EQ(1, client.draws) << "the frame of the return runs and draws";

	// The request is still set after the resume, so this frame pauses again and clears it. With
	// the request gone and the focus present, the next frame resumes.
	frame();
	EXPECT_TRUE(app.m_bPaused);
	EXPECT_FALSE(zaz::isOpenIGM);
	EXPECT_EQ(1, client.draws);

	frame();
	EXPECT_FALSE(app.m_bPaused);
	EXPECT_EQ(2, client.draws);
}

TEST_F(PauseResumeTest, PauseInARunRequestsThePauseMenuButNotDuringTheIntro)
{
	app.m_bIsInGame = true;
	app.m_bIsOnIntro = true;
	app.Pause();
	EXPECT_FALSE(app.m_bPauseRequested);
	// Resumed so that the second Pause() starts from a running game too, and only the intro flag
	// differs.
	app.Resume();
	app.m_bIsOnIntro = false;
	app.Pause();
	EXPECT_TRUE(app.m_bPauseRequested);
}

TEST_F(PauseResumeTest, APauseWithoutAWorldMakesTheWorldManagerOnTheDevicesSceneManager)
{
	// A world left by an earlier test would make the later pointer check prove nothing about the
	// pause.
	ASSERT_EQ(WorldManager::GetInstance(), nullptr);
	zaz::isInterrupted = true;
	frame();
	WorldManager* world = WorldManager::GetInstance();
	ASSERT_NE(world, nullptr);
	EXPECT_EQ(world->m_defaultSceneManager, m_device->getSceneManager());
	zaz::isInterrupted = false;
	frame();
	EXPECT_EQ(WorldManager::GetInstance(), world) << "the resume takes the same one";
}

TEST_F(PauseResumeTest, ResumeRestoresTheSlowMotionSpeed)
{
	app.SetSlowMotion(0.5f);
	app.Pause();
	EXPECT_EQ(0.0f, timerSpeed());
	app.Resume();
	EXPECT_EQ(0.5f, timerSpeed());
}

TEST_F(PauseResumeTest, SlowMotionFrameWithoutAStepIsDrawnButNotUpdated)
{
	app.SetSlowMotion(0.5f);
	frame();
	EXPECT_EQ(0, client.updates);
	EXPECT_EQ(1, client.draws);
	frame();
	EXPECT_EQ(1, client.updates) << "80 ms at half speed are one step";
}
} // namespace

TEST_F(PauseResumeTest, AFocusLossHoldsTheReplayRecordingUntilTheFocusReturns)
{
	// Declared before the manager, so it is destroyed after it and the folder outlasts the replay.
	TempAppFolder folder;
	ReplayManager replay;
	ASSERT_TRUE(replay.Init(nullptr));
	ReplayProbe probe(20, false, 1);
	replay.Register(&probe);
	replay.SwitchState(ReplayManager::RECORD);
	app.m_replayManager = &replay;
	app.Pause();
	EXPECT_EQ(ReplayManager::PAUSE, replay.m_state);
	app.Resume();
	EXPECT_EQ(ReplayManager::RECORD, replay.m_state);
	// The manager is local to this test, so the application must not keep its address past the
	// end.
	app.m_replayManager = nullptr;
}
