// The frame watchdog: a run whose frames stop is reported once, with the frames it showed; a stopped watch
// reports nothing.
#include "platform/frame_watchdog.h"

#include <gtest/gtest.h>

#include <future>

namespace
{
TEST(FrameWatchdog, FramesThatStopAreReportedOnceWithTheCountShown)
{
    std::promise<int64_t> reported;
    int calls = 0;
    platform::frame_watchdog watchdog(std::chrono::milliseconds(50), [&](int64_t frames) {
        ++calls;
        reported.set_value(frames);
    });
    for (int i = 0; i < 3; ++i)
        watchdog.frameShown();
    watchdog.start();
    std::future<int64_t> stall = reported.get_future();
    // The limit is 50 ms; the minute is only how long a test waits for a report that never comes.
    ASSERT_EQ(stall.wait_for(std::chrono::minutes(1)), std::future_status::ready);
    EXPECT_EQ(stall.get(), 3);
    watchdog.stop();
    EXPECT_EQ(calls, 1);
}

TEST(FrameWatchdog, AStoppedWatchReportsNothing)
{
    bool reported = false;
    platform::frame_watchdog watchdog(std::chrono::hours(1), [&](int64_t) { reported = true; });
    watchdog.start();
    watchdog.frameShown();
    watchdog.stop();
    watchdog.stop();
    EXPECT_FALSE(reported);
}
} // namespace
