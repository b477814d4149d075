// The clock of scripted runs: the engine's clock (and the movies' script timer with it) moves only by the steps
// the frames give it, and every frame so moved is worth exactly one logic step, whatever the game's rate.
#include "core/Application.h"
#include "core/FrameClock.h"

#include "base/rt_timer.h"
#include "osTimer.h"

#include <gtest/gtest.h>

namespace
{
class FrameClockTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		m_previousSpeed = zaz::os::Timer::getSpeed();
		zaz::os::Timer::setSpeed(1.0f);
		FrameClock::Install();
	}
	void TearDown() override
	{
		FrameClock::Uninstall();
		zaz::os::Timer::setSpeed(m_previousSpeed);
		app.m_targetFPS = 30;
		app.FlushDTHistory();
	}
	Application& app = Application::GetInstance();
	zaz::f32 m_previousSpeed = 1.0f;
};

TEST_F(FrameClockTest, TheEnginesAndTheMoviesClocksShowTheFramesTime)
{
	EXPECT_EQ(zaz::os::Timer::getRealTime(), FrameClock::START_MS);
	const zaz::u32 virtualStart = zaz::os::Timer::getTime();
	FrameClock::Advance(33);
	FrameClock::Advance(34);
	zaz::os::Timer::tick();
	EXPECT_EQ(zaz::os::Timer::getRealTime(), FrameClock::START_MS + 67);
	EXPECT_EQ(swf::rt_timer::get_ticks(), FrameClock::START_MS + 67u);
	EXPECT_EQ(zaz::os::Timer::getTime() - virtualStart, 67u) << "the virtual clock follows at speed 1";

	FrameClock::Uninstall();
	EXPECT_FALSE(FrameClock::IsInstalled());
	FrameClock::Advance(1000);
	EXPECT_EQ(zaz::os::Timer::setRealTimeSource(nullptr), &zaz::os::Timer::getWallClockMilliseconds);
}

TEST_F(FrameClockTest, EachFrameIsWorthOneLogicStepAtEveryRate)
{
	for (int rate : {30, 60, 25, 7, 1000})
	{
		app.m_targetFPS = rate;
		app.m_lastTicks = zaz::os::Timer::getRealTime();
		for (int frame = 0; frame < 100; ++frame)
		{
			FrameClock::Advance(app.logicStepMs());
			ASSERT_EQ(app.PaceFrame(zaz::os::Timer::getRealTime()), 1) << rate << " frames a second, frame " << frame;
		}
	}
}
} // namespace
