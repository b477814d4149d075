// Frame pacing: how many logic steps a frame is worth, the clamped frame time and where m_lastTicks moves.
#include "core/Application.h"

#include <gtest/gtest.h>

#include <ostream>

namespace
{
struct PacingCase
{
	const char* what;
	float factor;
	zaz::u32 lastTicks;
	zaz::u32 now;
	int steps;
	zaz::u32 lastTicksAfter;
	float dt;
};

void PrintTo(const PacingCase& c, std::ostream* out)
{
	*out << c.what;
}

const PacingCase PacingCases[] = {
    {"three step boundaries crossed", 1.0f, 990, 1090, 3, 1090, 0.1f},
    {"no boundary crossed still counts one", 1.0f, 1000, 1005, 1, 1005, 0.005f},
    {"a long frame is worth four steps at most", 1.0f, 1000, 2500, 4, 2500, 0.2f},
    {"slow motion: too little time for a step", 0.5f, 1000, 1040, 0, 1000, 0.04f},
    {"slow motion keeps the remainder", 0.5f, 1000, 1150, 2, 1132, 0.15f},
    {"slow motion: a long frame is worth four steps", 0.5f, 1000, 2000, 4, 2000, 0.2f},
    {"slow motion stays exact at large tick counts", 0.5f, 4000000000u, 4000000150u, 2, 4000000132u, 0.15f},
    {"the clock's wrap is one short frame", 1.0f, 0xFFFFFFF0u, 0x10u, 1, 0x10u, 0.032f},
};

class FramePacingTest : public ::testing::TestWithParam<PacingCase>
{
protected:
	void TearDown() override
	{
		app.m_updateSpeedFactor = 1.0f;
		app.FlushDTHistory();
	}
	Application& app = Application::GetInstance();
};

TEST_P(FramePacingTest, StepsAndClockFollowTheTable)
{
	const PacingCase& c = GetParam();
	app.m_targetFPS = 30;
	app.m_updateSpeedFactor = c.factor;
	app.m_lastTicks = c.lastTicks;
	EXPECT_EQ(c.steps, app.PaceFrame(c.now));
	EXPECT_EQ(c.steps, Application::m_numUpdatesNeeded);
	EXPECT_EQ(c.lastTicksAfter, app.m_lastTicks);
	EXPECT_NEAR(c.dt, Application::getDT(true), 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Table, FramePacingTest, ::testing::ValuesIn(PacingCases));

TEST(FrameTimeTest, HistoryKeepsUnclampedTimesInARingOfTwenty)
{
	Application& app = Application::GetInstance();
	app.m_targetFPS = 30;
	app.FlushDTHistory();
	EXPECT_EQ(-1.0f, Application::m_dtHistory[0]);
	app.m_lastTicks = 0;
	app.PaceFrame(1500);
	EXPECT_NEAR(1.5f, Application::m_dtHistory[0], 1e-6f);
	for (int i = 1; i < Application::DT_HISTORY_SIZE; ++i)
		app.PaceFrame(app.m_lastTicks + 10);
	EXPECT_EQ(0, Application::m_dtId);
	app.FlushDTHistory();
}

TEST(FrameTimeTest, RateBeyondOneStepPerMillisecondPacesByTheMillisecond)
{
	Application& app = Application::GetInstance();
	app.m_targetFPS = 5000;
	app.m_lastTicks = 1000;
	EXPECT_EQ(3, app.PaceFrame(1003));
	app.m_targetFPS = 0;
	EXPECT_EQ(1, app.PaceFrame(1010)) << "an unset rate paces at the default 30 frames per second";
	app.m_targetFPS = 30;
}

TEST(FrameTimeTest, FixedStepIsOneOverTheTargetRate)
{
	Application& app = Application::GetInstance();
	app.m_targetFPS = 30;
	app.m_lastTicks = 0;
	app.PaceFrame(1500);
	EXPECT_FLOAT_EQ(1.0f / 30.0f, Application::getDT(false));
	EXPECT_FLOAT_EQ(1.0f / 30.0f, Application::getAverageDT());
}
} // namespace
