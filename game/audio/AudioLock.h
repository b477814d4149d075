// AudioLock: holds SDL's audio lock for a scope, so the mixer's callbacks never run while it is held.
#ifndef GAME_AUDIO_AUDIO_LOCK_H
#define GAME_AUDIO_AUDIO_LOCK_H

#include <SDL.h>

//! SDL's audio lock is recursive, and the mixer's own calls take it too: they may be made while it is held.
class AudioLock
{
public:
	AudioLock() { SDL_LockAudio(); }
	~AudioLock() { SDL_UnlockAudio(); }
	AudioLock(const AudioLock&) = delete;
	AudioLock& operator=(const AudioLock&) = delete;
};

#endif
