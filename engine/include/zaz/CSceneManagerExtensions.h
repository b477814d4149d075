// zaz::scene::CSceneManagerExtensions: the table through which later subsystems add their parts to every new scene manager.
#ifndef ZAZ_C_SCENE_MANAGER_EXTENSIONS_H
#define ZAZ_C_SCENE_MANAGER_EXTENSIONS_H

#include "zazTypes.h"

namespace zaz
{
namespace video
{
class IVideoDriver;
} // namespace video
namespace io
{
class IFileSystem;
} // namespace io
namespace collada
{
class IBinarySceneRuntime;
} // namespace collada
namespace scene
{
class CSceneManager;

//! The parts a scene manager's constructor installs, in the order it installs them. Mesh loaders are
//! tried from the end of the list, so the order of the loader slots decides which loader has the first say.
enum E_SCENE_MANAGER_EXTENSION
{
	ESME_COLLISION_MANAGER = 0,
	ESME_ZIR_ARUV_LOADER,
	ESME_BSP_LOADER,
	ESME_MD2_LOADER,
	ESME_MS3D_LOADER,
	ESME_3DS_LOADER,
	ESME_X_LOADER,
	ESME_OCT_LOADER,
	ESME_CSM_LOADER,
	ESME_LMTS_LOADER,
	ESME_MY3D_LOADER,
	//! The scene manager appends its own binary-scene loader here, before this slot's installer runs.
	ESME_COLLADA_BINARY_LOADER,
	ESME_DMF_LOADER,
	ESME_OGRE_LOADER,
	ESME_OBJ_LOADER,
	ESME_MD3_LOADER,
	ESME_B3D_LOADER,
	ESME_STL_LOADER,
	//! Node and animator factories of later node kinds, registered after the default factories.
	ESME_NODE_FACTORIES,
	ESME_COUNT
};

//! One table for the process: a subsystem sets the installer of its slot when it starts; every scene
//! manager built afterwards runs the set installers in slot order. Main thread only.
class CSceneManagerExtensions
{
public:
	//! Adds one subsystem's part to a scene manager under construction.
	typedef void (*Installer)(CSceneManager* manager, video::IVideoDriver* driver, io::IFileSystem* fileSystem);

	//! Sets (or, with null, clears) the installer of a slot; a slot out of range is ignored.
	static void setInstaller(E_SCENE_MANAGER_EXTENSION slot, Installer installer);
	static Installer getInstaller(E_SCENE_MANAGER_EXTENSION slot);

	//! Runs the installers of the slots from `first` up to but not including `end`, in slot order.
	static void install(E_SCENE_MANAGER_EXTENSION first, E_SCENE_MANAGER_EXTENSION end, CSceneManager* manager,
	                    video::IVideoDriver* driver, io::IFileSystem* fileSystem);

	//! Registers the binary scene runtime that every scene manager's binary-scene loading goes through
	//! (grabbed; the previous one is dropped). The runtime clears it with null when it shuts down.
	static void setBinarySceneRuntime(collada::IBinarySceneRuntime* runtime);
	//! The registered runtime, or null before one is registered.
	static collada::IBinarySceneRuntime* getBinarySceneRuntime();
};

} // namespace scene
} // namespace zaz

#endif
