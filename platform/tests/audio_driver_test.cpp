// The audio driver choice: a driver the user named stays; without any sound device SDL's dummy driver is taken.
#include "platform/audio_driver.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// Checks which SDL_AUDIODRIVER value chooseAudioDriver leaves behind for different surroundings.
// The tests change the process's environment, so the fixture records three variables before each
// test and puts them back afterwards.
class AudioDriverChoice : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* name : {"SDL_AUDIODRIVER", "PULSE_SERVER", "XDG_RUNTIME_DIR"})
        {
            const char* value = std::getenv(name);
            // The flag tells an unset variable from one set to an empty string, which TearDown
            // restores differently. The value is copied because a later setenv may invalidate
            // getenv's pointer.
            m_saved.push_back({name, value ? value : "", value != nullptr});
        }
    }
    void TearDown() override
    {
        for (const Saved& saved : m_saved)
            saved.present ? setenv(saved.name, saved.value.c_str(), 1) : unsetenv(saved.name);
    }
    struct Saved
    {
        const char* name;
        std::string value;
        bool present;
    };
    std::vector<Saved> m_saved;
};

TEST_F(AudioDriverChoice, ADriverNamedByTheUserStays)
{
    setenv("SDL_AUDIODRIVER", "disk", 1);
    platform::chooseAudioDriver();
    EXPECT_STREQ(std::getenv("SDL_AUDIODRIVER"), "disk");
}

TEST_F(AudioDriverChoice, ASoundServerIsLeftToSDL)
{
    unsetenv("SDL_AUDIODRIVER");
    setenv("PULSE_SERVER", "127.0.0.1", 1);
    platform::chooseAudioDriver();
    EXPECT_EQ(std::getenv("SDL_AUDIODRIVER"), nullptr);
}

TEST_F(AudioDriverChoice, NoSoundDeviceGivesTheDummyDriver)
{
    // Device nodes cannot be hidden through the environment, so the test only runs where neither
    // exists.
    if (access("/dev/snd", F_OK) == 0 || access("/dev/dsp", F_OK) == 0)
        GTEST_SKIP() << "this machine has sound devices";
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("PULSE_SERVER");
    // PulseAudio's per-user socket is normally found under this folder, so a missing one hides a
    // running server.
    setenv("XDG_RUNTIME_DIR", "/nonexistent", 1);
    platform::chooseAudioDriver();
    EXPECT_STREQ(std::getenv("SDL_AUDIODRIVER"), "dummy");
}
} // namespace
