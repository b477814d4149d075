// ISoundManager: the sound manager's operations that script functions call, with the manager's own names and arguments.
#ifndef GAME_SCRIPT_ISOUND_MANAGER_H
#define GAME_SCRIPT_ISOUND_MANAGER_H

#include "vector3d.h"

//! The game's sound manager implements this; scripts reach it only through these operations.
class ISoundManager
{
public:
	virtual ~ISoundManager() = default;

	// Effects and tracks by resource id (-1 does nothing, or answers false).
	//! Volume 0 to 1, fade-in in milliseconds, pitch factor; no position means not positioned.
	virtual int playEx(int resId, const zaz::core::vector3df* position, bool loop, float volume, int fadeInMs,
	                   float pitch, void (*callback)()) = 0;
	virtual bool IsSoundPlaying(int resId, int soundIndex) = 0;
	virtual bool IsSoundExtPlaying(const char* ext, int soundIndex) = 0;
	virtual void stop(int resId, int fadeOutMs) = 0;
	virtual void stopAllSounds(int fadeOutTime, bool) = 0;
	virtual void stopSoundsExtentions(const char* ext, int fadeOutTime) = 0;
	virtual void StopAllSFX(const char*, int) = 0;
	virtual void SetVolume(int resId, float volume) = 0;

	// Background music.
	virtual void PlayRandomBGM(float volume, bool loop) = 0;
	virtual void PauseAllBGM(const char*) = 0;
	virtual void ResumeAllBGM(int) = 0;
	virtual void StopPlayingWinLoseBGM(int, int) = 0;
	//! Resource id of the music track that is playing, -1 when none.
	virtual int FindPlayingBGMId() = 0;
	//! Remembers the track to resume later.
	virtual void SetPausedBGMId(int resId) = 0;
};

#endif
