// SkaterFactory: the real skater behind the world manager's skater seam.
#include "skate/SkaterFactory.h"

#include "skate/Skater.h"
#include "skate/SkaterServices.h"
#include "world/WorldManager.h"

void SkaterFactory::Install()
{
	SkaterServices::Set(SkaterServices::FromApplication());
	WorldManager::SetSkaterFactory(&Skater::Create);
}

void SkaterFactory::Uninstall()
{
	WorldManager::SetSkaterFactory(nullptr);
	SkaterServices::Set(SkaterServices());
}
