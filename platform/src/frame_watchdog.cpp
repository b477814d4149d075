// A watch on the frames a scripted run shows, on a thread of its own.
#include "platform/frame_watchdog.h"

#include <algorithm>

namespace platform
{
namespace
{
// How often the watch looks at the frame count: a small part of any sensible limit.
const std::chrono::milliseconds lookEvery(100);
} // namespace

frame_watchdog::frame_watchdog(std::chrono::milliseconds limit, stall_handler onStall)
    : m_limit(limit)
    , m_onStall(std::move(onStall))
{
}

frame_watchdog::~frame_watchdog()
{
    stop();
}

void frame_watchdog::start()
{
    if (m_thread.joinable())
        return;
    m_stopRequested = false;
    m_thread = std::thread(&frame_watchdog::watch, this);
}

void frame_watchdog::stop()
{
    if (!m_thread.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopRequested = true;
    }
    m_stopped.notify_all();
    m_thread.join();
}

void frame_watchdog::watch()
{
    using clock = std::chrono::steady_clock;
    int64_t frames = m_frames;
    clock::time_point lastFrame = clock::now();
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stopped.wait_for(lock, std::min(lookEvery, m_limit), [this] { return m_stopRequested; }))
    {
        const clock::time_point now = clock::now();
        if (m_frames != frames)
        {
            frames = m_frames;
            lastFrame = now;
        }
        else if (now - lastFrame >= m_limit)
        {
            m_onStall(frames);
            return;
        }
    }
}
} // namespace platform
