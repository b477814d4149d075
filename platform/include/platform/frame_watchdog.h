// A watch on the frames a scripted run shows: a run whose frames stop is ended instead of waiting for ever.
#ifndef PLATFORM_FRAME_WATCHDOG_H
#define PLATFORM_FRAME_WATCHDOG_H

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace platform
{
// While started, a thread of its own checks that frames keep coming: when none has come for `limit` of wall
// time, it calls the stall handler once with the number of frames shown so far, on that thread. The one
// place a scripted run reads the wall clock: everything else in such a run counts frames.
class frame_watchdog
{
public:
    using stall_handler = std::function<void(int64_t framesShown)>;

    frame_watchdog(std::chrono::milliseconds limit, stall_handler onStall);
    ~frame_watchdog();
    frame_watchdog(const frame_watchdog&) = delete;
    frame_watchdog& operator=(const frame_watchdog&) = delete;

    // Starts watching from now (a running watch goes on).
    void start();
    // A frame was shown: the limit counts again from now.
    void frameShown() { ++m_frames; }
    // Stops watching; returns once the watching thread has ended.
    void stop();

private:
    void watch();

    const std::chrono::milliseconds m_limit;
    const stall_handler m_onStall;
    std::atomic<int64_t> m_frames{0};
    std::mutex m_mutex;
    std::condition_variable m_stopped;
    bool m_stopRequested = false;
    std::thread m_thread;
};
} // namespace platform

#endif
