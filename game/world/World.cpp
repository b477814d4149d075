// World: the player's choices for the run (character, game type, stance), one per process.
#include "world/World.h"

#include "world/WorldDescriptor.h"

World& World::GetInstance()
{
	static World world;
	return world;
}

void World::Init(const WorldDescriptor& descriptor)
{
	m_numGraphicalMaps = 1;
	m_flags = descriptor.flags;
}
