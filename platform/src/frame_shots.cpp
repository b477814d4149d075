// Frame shots: every n-th landscape frame written as a binary PPM picture.
#include "platform/frame_shots.h"

#include "platform/durable_file.h"
#include "platform/screen_turn.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace platform
{
// Counts frames and saves every m_every-th as a picture in the folder SKATE_SHOTS names. The
// settings are read once, here; a SKATE_SHOT_EVERY that is missing, zero, negative or not a number
// gives 1. For each frame countFrame comes before writeFrame, which names the file after the
// count.
frame_shots::frame_shots()
{
    const char* folder = std::getenv("SKATE_SHOTS");
    m_folder = folder ? folder : "";
    const char* every = std::getenv("SKATE_SHOT_EVERY");
    const long n = every ? std::strtol(every, nullptr, 10) : 1;
    m_every = n > 0 ? static_cast<uint32_t>(n) : 1;
}

bool frame_shots::countFrame()
{
    if (!enabled())
        return false;
    ++m_frame;
    // With m_every = 3, frames 3, 6 and 9 are due, not the first.
    return m_frame % m_every == 0;
}

void frame_shots::writeFrame(const uint8_t* landscape)
{
    if (!enabled() || !landscape)
        return;
    char name[32];
    std::snprintf(name, sizeof name, "/frame_%06u.ppm", static_cast<unsigned>(m_frame));
    if (!write(m_folder + name, landscape) && !m_reported)
    {
        m_reported = true;
        std::fprintf(stderr, "frame shots: cannot write into %s\n", m_folder.c_str());
    }
}

// Written to a temporary name and renamed, so that a reader never sees half a picture.
bool frame_shots::write(const std::string& path, const uint8_t* landscape) const
{
    std::vector<uint8_t> rgb(static_cast<size_t>(landscapeWidth) * landscapeHeight * 3);
    // Drops alpha: pixel 1 goes from bytes 4 to 6 into bytes 3 to 5.
    for (size_t i = 0, n = static_cast<size_t>(landscapeWidth) * landscapeHeight; i < n; ++i)
        for (int c = 0; c < 3; ++c)
            rgb[i * 3 + c] = landscape[i * bytesPerPixel + c];
    std::string partial;
    FILE* out = createTemporaryFile(path, ".part", false, partial);
    if (!out)
        return false;
    std::fprintf(out, "P6\n%d %d\n255\n", landscapeWidth, landscapeHeight);
    const bool written = std::fwrite(rgb.data(), 1, rgb.size(), out) == rgb.size();
    // The stream is flushed before the rename, so a write error that shows up only then still
    // keeps a partial picture from taking the name. The file must still be open here and in the
    // clean-up, as both check the temporary against it.
    const bool placed = written && renameTemporaryIntoPlace(out, partial, path);
    if (!placed)
        removeTemporaryFile(out, partial);
    std::fclose(out);
    return placed;
}
} // namespace platform
