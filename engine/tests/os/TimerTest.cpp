// Engine clock driven by a fake real-time source: speed, nested stops, set time, ticks and the 32-bit wrap.
#include "CTimer.h"
#include "osTimer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

namespace zaz
{
namespace
{
u32 FakeNow = 0;

u32 fakeRealTime()
{
	return FakeNow;
}

//! Each test starts from a running clock at speed 1, virtual time 0, real time `start`.
class Clock : public ::testing::Test
{
protected:
	void SetUp() override { startAt(1000); }

	void TearDown() override { os::Timer::setRealTimeSource(nullptr); }

	void startAt(u32 start)
	{
		os::Timer::setRealTimeSource(&fakeRealTime);
		FakeNow = start;
		os::Timer::VirtualTimerStopCounter = 0;
		os::Timer::VirtualTimerSpeed = 1.0f;
		os::Timer::initTimer();
		os::Timer::setTime(0);
	}

	//! Real time passes, then the frame samples it.
	void advanceAndTick(u32 milliseconds)
	{
		FakeNow += milliseconds;
		timer->tick();
	}

	CTimer* timer = new CTimer;

	~Clock() override { timer->drop(); }
};

TEST_F(Clock, VirtualTimeIsSampledAtTicks)
{
	FakeNow += 300;
	EXPECT_EQ(0u, timer->getTime()) << "no tick yet";
	EXPECT_EQ(1300u, timer->getRealTime());
	timer->tick();
	EXPECT_EQ(300u, timer->getTime());
}

TEST_F(Clock, HalfSpeedAdvancesHalfAsFast)
{
	timer->setSpeed(0.5f);
	advanceAndTick(1000);
	EXPECT_EQ(500u, timer->getTime());
	EXPECT_FLOAT_EQ(0.5f, timer->getSpeed());
}

TEST_F(Clock, SpeedChangeKeepsTheTimeReached)
{
	advanceAndTick(400);
	timer->setSpeed(2.0f);
	advanceAndTick(100);
	EXPECT_EQ(600u, timer->getTime());
}

TEST_F(Clock, NegativeOrInvalidSpeedStopsVirtualTime)
{
	advanceAndTick(100);
	timer->setSpeed(-3.0f);
	EXPECT_EQ(0.0f, timer->getSpeed());
	advanceAndTick(1000);
	EXPECT_EQ(100u, timer->getTime());
	EXPECT_FALSE(timer->isStopped());
	timer->setSpeed(std::nanf(""));
	EXPECT_EQ(0.0f, timer->getSpeed());
}

TEST_F(Clock, StopsNestAndTimeSpentStoppedDoesNotCount)
{
	advanceAndTick(100);
	timer->stop();
	timer->stop();
	advanceAndTick(500);
	timer->start();
	EXPECT_TRUE(timer->isStopped()) << "two stops need two starts";
	advanceAndTick(500);
	EXPECT_EQ(100u, timer->getTime());
	timer->start();
	EXPECT_FALSE(timer->isStopped());
	advanceAndTick(50);
	EXPECT_EQ(150u, timer->getTime());
}

TEST_F(Clock, StartWithoutStopHoldsTheClockUntilAStop)
{
	advanceAndTick(100);
	timer->start();
	EXPECT_TRUE(timer->isStopped());
	advanceAndTick(100);
	EXPECT_EQ(0u, timer->getTime()) << "the time of the last restart";
	timer->stop();
	EXPECT_FALSE(timer->isStopped());
}

TEST_F(Clock, SetTimeWhileStoppedChangesTheFrozenValue)
{
	timer->stop();
	timer->setTime(7000);
	advanceAndTick(300);
	EXPECT_EQ(7000u, timer->getTime());
	timer->start();
	advanceAndTick(20);
	EXPECT_EQ(7020u, timer->getTime());
}

TEST_F(Clock, TicksAreCounted)
{
	const u32 before = os::Timer::TickCount;
	advanceAndTick(1);
	advanceAndTick(1);
	EXPECT_EQ(before + 2, os::Timer::TickCount);
}

TEST_F(Clock, ElapsedTimeSurvivesTheWrapOfTheRealClock)
{
	startAt(0xFFFFFF00u);
	advanceAndTick(0x200);
	EXPECT_LT(FakeNow, 0x1000u) << "the real clock wrapped";
	EXPECT_EQ(0x200u, timer->getTime());
}

TEST_F(Clock, LongRunsAdvanceInCoarserSteps)
{
	// Past 2^24 ms without a restart, the float conversion of the elapsed time rounds to 2 ms.
	advanceAndTick(1u << 24);
	advanceAndTick(1);
	EXPECT_EQ(1u << 24, timer->getTime());
}

//! A clock's reading in milliseconds, wrapped to 32 bits as the engine's times are.
u32 millisecondsOf(clockid_t clock)
{
	timespec now{};
	clock_gettime(clock, &now);
	return static_cast<u32>(static_cast<u64>(now.tv_sec) * 1000u + static_cast<u64>(now.tv_nsec) / 1000000u);
}

TEST(RealClock, TheDefaultSourceReadsTheWallClock)
{
	os::Timer::setRealTimeSource(nullptr);
	const u32 before = millisecondsOf(CLOCK_REALTIME);
	const u32 reading = os::Timer::getRealTime();
	const u32 after = millisecondsOf(CLOCK_REALTIME);
	// Between the two wall-clock readings (unsigned differences hold across a wrap). The monotonic clock
	// counts from boot and the wall clock from 1970, so a monotonic source falls far outside them.
	EXPECT_LE(reading - before, after - before);
	EXPECT_LT(after - before, 1000u);
}
} // namespace
} // namespace zaz
