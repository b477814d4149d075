// WorldTriggerObjectHost: the caravan's scene plays the world's camera animation; the caravan's loop sound asks
// after the world's skater's challenge.
#include "world/WorldTriggerObjectHost.h"

#include "world/IWorldSkater.h"
#include "world/WorldManager.h"

void WorldTriggerObjectHost::SetCameraAnim(const char* name)
{
	m_world.SetCameraAnim(name);
}

int WorldTriggerObjectHost::GetCurrentChallengeId()
{
	const IWorldSkater* skater = m_world.GetSkater();
	return skater ? skater->m_challengeId : -1;
}

bool WorldTriggerObjectHost::IsCurrentChallengeCompleted()
{
	const IWorldSkater* skater = m_world.GetSkater();
	return skater && skater->IsCurrentChallengeCompleted();
}
