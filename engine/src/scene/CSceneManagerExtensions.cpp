// The process-wide table of scene manager installers, run by each scene manager's constructor in slot order.
#include "CSceneManagerExtensions.h"

#include "IBinarySceneRuntime.h"

namespace zaz
{
namespace scene
{
namespace
{
// Keeps two process-wide registrations: one installer function per slot, and one reference-counted
// binary scene runtime. Slots are filled ahead of time, and install then runs a range of them
// against one scene manager, so a slot set after that call is not run by it.
CSceneManagerExtensions::Installer Installers[ESME_COUNT] = {};
collada::IBinarySceneRuntime* BinarySceneRuntime = nullptr;

bool isSlot(s32 slot) { return slot >= 0 && slot < ESME_COUNT; }
} // namespace

void CSceneManagerExtensions::setInstaller(E_SCENE_MANAGER_EXTENSION slot, Installer installer)
{
	if (isSlot(slot))
		Installers[slot] = installer;
}

CSceneManagerExtensions::Installer CSceneManagerExtensions::getInstaller(E_SCENE_MANAGER_EXTENSION slot)
{
	return isSlot(slot) ? Installers[slot] : nullptr;
}

void CSceneManagerExtensions::install(E_SCENE_MANAGER_EXTENSION first, E_SCENE_MANAGER_EXTENSION end,
                                      CSceneManager* manager, video::IVideoDriver* driver,
                                      io::IFileSystem* fileSystem)
{
	// The range is half open. The first index outside the table ends the loop, so an end beyond
	// ESME_COUNT reads nothing past the array.
	for (s32 slot = first; slot < end && isSlot(slot); ++slot)
		if (Installers[slot])
			Installers[slot](manager, driver, fileSystem);
}

void CSceneManagerExtensions::setBinarySceneRuntime(collada::IBinarySceneRuntime* runtime)
{
	// Grabbing before the drop keeps a runtime alive when the same one is registered again. Null
	// clears the registration.
	if (runtime)
		runtime->grab();
	if (BinarySceneRuntime)
		BinarySceneRuntime->drop();
	BinarySceneRuntime = runtime;
}

collada::IBinarySceneRuntime* CSceneManagerExtensions::getBinarySceneRuntime() { return BinarySceneRuntime; }

} // namespace scene
} // namespace zaz
