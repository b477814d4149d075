// The choice of SDL's audio driver on the desktop.
#ifndef PLATFORM_AUDIO_DRIVER_H
#define PLATFORM_AUDIO_DRIVER_H

namespace platform
{
// Call before SDL_Init. Leaves an audio driver named in SDL_AUDIODRIVER alone; otherwise, when the machine
// has no sound device SDL could reach (no sound server socket, no ALSA playback device, no OSS device),
// picks SDL's "dummy" driver, so the game runs silent without the sound libraries' complaints.
void chooseAudioDriver();
} // namespace platform

#endif
