// Frame shots: the frames the player sees, written as pictures for tests and developers to look at.
#ifndef PLATFORM_FRAME_SHOTS_H
#define PLATFORM_FRAME_SHOTS_H

#include <cstdint>
#include <string>

namespace platform
{
// Reads SKATE_SHOTS (a folder) and SKATE_SHOT_EVERY (n, default 1) from the environment once. While a folder is
// named, every n-th frame shown (counted from 1) is written there as "frame_<number, six digits>.ppm": the
// landscape picture of the window, 480 x 320, binary RGB. A frame that cannot be written is reported once on
// standard error and the program goes on.
class frame_shots
{
public:
    frame_shots();

    bool enabled() const { return !m_folder.empty(); }
    // Counts a frame shown; true when it is due, to be handed to writeFrame (the picture of a frame that is
    // not written need not be made).
    bool countFrame();
    // Writes the frame counted last; `landscape` is 480 x 320 RGBA, rows top-down.
    void writeFrame(const uint8_t* landscape);

private:
    bool write(const std::string& path, const uint8_t* landscape) const;

    std::string m_folder;
    uint32_t m_every = 1;
    uint32_t m_frame = 0;
    bool m_reported = false;
};
} // namespace platform

#endif
