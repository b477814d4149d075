// WorldTriggerHost: the trigger objects' host while a world manager lives: sounds through the sound
// manager, the world's cut-scene camera and its skater's challenge.
#include "world/WorldTriggerHost.h"

#include "world/IWorldSkater.h"
#include "world/WorldManager.h"

void WorldTriggerHost::SetCameraAnim(const char* name)
{
	m_world.SetCameraAnim(name);
}

int WorldTriggerHost::GetCurrentChallengeId()
{
	const IWorldSkater* skater = m_world.GetSkater();
	return skater ? skater->m_challengeId : -1;
}

bool WorldTriggerHost::IsCurrentChallengeCompleted()
{
	const IWorldSkater* skater = m_world.GetSkater();
	return skater && skater->IsCurrentChallengeCompleted();
}
