// WorldTriggerObjectHost: the trigger objects' host while a level world is loaded: sounds through the sound
// manager, the world's cut-scene camera and its skater's challenge.
#ifndef GAME_WORLD_WORLD_TRIGGER_OBJECT_HOST_H
#define GAME_WORLD_WORLD_TRIGGER_OBJECT_HOST_H

#include "world/TriggerObjectSoundHost.h"

class WorldManager;

class WorldTriggerObjectHost : public TriggerObjectSoundHost
{
public:
	explicit WorldTriggerObjectHost(WorldManager& world)
		: m_world(world)
	{
	}

	void SetCameraAnim(const char* name) override;
	int GetCurrentChallengeId() override;
	bool IsCurrentChallengeCompleted() override;

private:
	WorldManager& m_world;
};

#endif
