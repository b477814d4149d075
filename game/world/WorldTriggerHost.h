// WorldTriggerHost: the trigger objects' host while a world manager lives: sounds through the sound
// manager, the world's cut-scene camera and its skater's challenge.
#ifndef GAME_WORLD_WORLD_TRIGGER_HOST_H
#define GAME_WORLD_WORLD_TRIGGER_HOST_H

#include "world/TriggerObjectSoundHost.h"

class WorldManager;

class WorldTriggerHost : public TriggerObjectSoundHost
{
public:
	explicit WorldTriggerHost(WorldManager& world) : m_world(world) {}

	void SetCameraAnim(const char* name) override;
	int GetCurrentChallengeId() override;
	bool IsCurrentChallengeCompleted() override;

private:
	WorldManager& m_world;
};

#endif
