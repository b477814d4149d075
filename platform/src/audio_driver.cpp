// The choice of SDL's audio driver on the desktop.
#include "platform/audio_driver.h"

#include "platform/debug_log.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace platform
{
namespace
{
// Settles which driver SDL's audio will use through SDL_AUDIODRIVER, so it has to run before SDL's
// audio is initialised. A value already set wins; otherwise "dummy" is chosen only when the probes
// find neither a sound server nor a playback device.
bool isSet(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

bool soundServerReachable()
{
    if (isSet("PULSE_SERVER"))
        return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // F_OK asks only whether the socket exists; no connection is tried.
    return runtime && *runtime && access((std::string(runtime) + "/pulse/native").c_str(), F_OK) == 0;
}

// ALSA names its playback devices /dev/snd/pcmC<card>D<device>p.
bool alsaPlaybackDevicePresent()
{
    DIR* devices = opendir("/dev/snd");
    if (!devices)
        return false;
    bool found = false;
    // The prefix test runs first, so the last-character index never meets an empty name: pcmC0D0p
    // counts, pcmC0D0c does not.
    while (const dirent* entry = readdir(devices))
        found = found || (std::strncmp(entry->d_name, "pcm", 3) == 0 &&
                          entry->d_name[std::strlen(entry->d_name) - 1] == 'p');
    closedir(devices);
    return found;
}
} // namespace

void chooseAudioDriver()
{
    if (isSet("SDL_AUDIODRIVER"))
        return;
    if (!soundServerReachable() && !alsaPlaybackDevicePresent() && access("/dev/dsp", F_OK) != 0)
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    debugLog("SDL audio driver: %s", isSet("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "SDL's choice");
}
} // namespace platform
