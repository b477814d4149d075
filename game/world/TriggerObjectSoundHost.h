// TriggerObjectSoundHost: the trigger objects' host until a level world installs its own: sounds through
// the sound manager, no cut-scene camera and no challenge.
#ifndef GAME_WORLD_TRIGGER_OBJECT_SOUND_HOST_H
#define GAME_WORLD_TRIGGER_OBJECT_SOUND_HOST_H

#include "world/ITriggerObjectHost.h"

class TriggerObjectSoundHost : public ITriggerObjectHost
{
public:
	void PlaySound(const char* name, bool loop) override;
	void StopSound(const char* name) override;
	bool IsSoundPlaying(const char* name) override;
	void SetCameraAnim(const char*) override {}
	int GetCurrentChallengeId() override { return -1; }
	bool IsCurrentChallengeCompleted() override { return false; }

private:
	static int resourceId(const char* name);
};

#endif
