// NullSoundManager: a sound manager for tests that plays, stops and reports nothing; tests override the
// operations they watch.
#ifndef GAME_TESTS_SUPPORT_NULL_SOUND_MANAGER_H
#define GAME_TESTS_SUPPORT_NULL_SOUND_MANAGER_H

#include "script/ISoundManager.h"

namespace test_support
{
class NullSoundManager : public ISoundManager
{
public:
	int playEx(int, const zaz::core::vector3df*, bool, float, int, float, void (*)()) override { return -1; }
	bool IsSoundPlaying(int, int) override { return false; }
	bool IsSoundExtPlaying(const char*, int) override { return false; }
	void stop(int, int) override {}
	void stopAllSounds(int, bool) override {}
	void stopSoundsExtentions(const char*, int) override {}
	void StopAllSFX(const char*, int) override {}
	void SetVolume(int, float) override {}
	void PlayRandomBGM(float, bool) override {}
	void PauseAllBGM(const char*) override {}
	void ResumeAllBGM(int) override {}
	void StopPlayingWinLoseBGM(int, int) override {}
	int FindPlayingBGMId() override { return -1; }
	void SetPausedBGMId(int) override {}
};
} // namespace test_support

#endif
