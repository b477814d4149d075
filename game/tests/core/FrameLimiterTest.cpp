// Frame limiting on a fake clock: the sleeps that keep the frame rate, a late frame, a change of rate.
#include "core/FrameLimiter.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
zaz::u32 s_now = 0;
std::vector<zaz::u32> s_sleeps;

zaz::u32 fakeClock()
{
	return s_now;
}

void fakeSleep(zaz::u32 milliseconds)
{
	s_sleeps.push_back(milliseconds);
	s_now += milliseconds;
}

class FrameLimiterTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		s_now = 1000;
		s_sleeps.clear();
	}
	//! One frame that takes `workMs`, then the wait for the next.
	void frame(zaz::u32 workMs, int rate = 30)
	{
		s_now += workMs;
		limiter.waitForNextFrame(rate);
	}
	FrameLimiter limiter{&fakeClock, &fakeSleep};
};

TEST_F(FrameLimiterTest, SleepsUntilEachFrameIsDueAndKeepsTheAverageRate)
{
	frame(0); // the first frame sets the schedule: due at 1000 + k * 33.3 ms
	for (int i = 0; i < 6; ++i)
		frame(5);
	// Due at 1033, 1066, 1100, 1133, 1166, 1200; each frame ends 5 ms after the last was due.
	EXPECT_EQ(s_sleeps, (std::vector<zaz::u32>{28, 28, 29, 28, 28, 29}));
	EXPECT_EQ(s_now, 1200u);
}

TEST_F(FrameLimiterTest, ALateFrameStartsTheNextAtOnceWithoutCatchingUp)
{
	frame(0);
	frame(10);  // sleeps 23, to 1033
	frame(100); // ends at 1133, 67 ms late: no sleep, the schedule starts again at 1133
	frame(3);   // due at 1166: sleeps 30
	frame(40);  // ends at 1206, 7 ms late for 1199: no sleep and no new schedule
	frame(20);  // due at 1233: sleeps 7
	EXPECT_EQ(s_sleeps, (std::vector<zaz::u32>{23, 30, 7}));
}

TEST_F(FrameLimiterTest, AChangeOfRateStartsANewScheduleAndNoRateNeverSleeps)
{
	frame(0, 30);
	frame(5, 30);  // sleeps 28
	frame(5, 10);  // a new rate: no sleep, due from 1038 every 100 ms
	frame(5, 10);  // sleeps 95
	frame(5, 0);
	frame(5, 0);
	frame(5, -1);
	EXPECT_EQ(s_sleeps, (std::vector<zaz::u32>{28, 95}));
}

TEST_F(FrameLimiterTest, ACapSlowsEveryRateAboveItAndLeavesSlowerRatesAlone)
{
	limiter.setCap(5);
	frame(0, 30);
	frame(5, 30); // capped to 5 a second: due at 1200
	frame(5, 30); // due at 1400
	frame(5, 0);  // no rate asked: the cap still holds, due at 1600
	frame(5, 0);  // due at 1800
	frame(5, 4);  // slower than the cap: a new schedule at 4 a second from 1805
	frame(5, 4);  // due at 2055
	EXPECT_EQ(s_sleeps, (std::vector<zaz::u32>{195, 195, 195, 195, 245}));
}

TEST_F(FrameLimiterTest, TheScheduleSurvivesTheClockWrap)
{
	s_now = 0xFFFFFFF0u;
	frame(0);
	frame(5); // due 33 ms after the start, 0x11 after the wrap
	EXPECT_EQ(s_sleeps, (std::vector<zaz::u32>{28}));
	EXPECT_EQ(s_now, 0x11u);
}
} // namespace
