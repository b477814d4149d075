// The scene manager's mesh loading and writing: the loader list, the mesh cache, binary scenes built by the
// runtime, and the mesh writers.
#include "CSceneManager.h"
#include "C3DSMeshFileLoader.h"
#include "CB3DMeshFileLoader.h"
#include "CBSPMeshFileLoader.h"
#include "CMS3DMeshFileLoader.h"
#include "COgreMeshFileLoader.h"
#include "CCSMLoader.h"
#include "CColladaBinaryFileLoader.h"
#include "CDMFLoader.h"
#include "CColladaMeshWriter.h"
#include "CLMTSMeshFileLoader.h"
#include "CMD2MeshFileLoader.h"
#include "CMD3MeshFileLoader.h"
#include "CMY3DMeshFileLoader.h"
#include "CMeshFrameTurn.h"
#include "COBJMeshFileLoader.h"
#include "COCTLoader.h"
#include "CSTLMeshFileLoader.h"
#include "CSTLMeshWriter.h"
#include "CSceneManagerExtensions.h"
#include "CXMeshFileLoader.h"
#include "CZirAruvFileLoader.h"
#include "CZirAruvWriter.h"

#include "IAnimatedMesh.h"
#include "IBinarySceneRuntime.h"
#include "IFileSystem.h"
#include "osPrinter.h"

namespace zaz
{
namespace scene
{
namespace
{
const c8* const UnsupportedFormatMessage = "Could not load mesh, file format seems to be unsupported";
const c8* const UnopenedFileMessage = "Could not load mesh, because file could not be opened.";

//! The engine's own mesh loaders, each in the extension slot that decides its place in the loader order.
//! The model file loaders are written for a left-handed frame: their meshes are turned into the
//! engine's frame when they are loaded (CMeshFrameTurn); the binary scenes are the engine's own.
struct SBuiltInMeshLoader
{
	E_SCENE_MANAGER_EXTENSION Slot;
	IMeshLoader* (*create)(CSceneManager* manager, io::IFileSystem* fileSystem);
	bool LeftHanded;
};

const SBuiltInMeshLoader BuiltInMeshLoaders[] = {
    {ESME_ZIR_ARUV_LOADER,
     [](CSceneManager* manager, io::IFileSystem* fileSystem) -> IMeshLoader* {
	     return new CZirAruvFileLoader(manager, fileSystem);
     },
     true},
    // Quake 3 levels exchange the file's y and z, which leaves them in the left-handed frame.
    {ESME_BSP_LOADER,
     [](CSceneManager* manager, io::IFileSystem* fileSystem) -> IMeshLoader* {
	     return new CBSPMeshFileLoader(manager, fileSystem);
     },
     true},
    {ESME_MD2_LOADER, [](CSceneManager*, io::IFileSystem*) -> IMeshLoader* { return new CMD2MeshFileLoader(); }, true},
    {ESME_X_LOADER,
     [](CSceneManager* manager, io::IFileSystem* fileSystem) -> IMeshLoader* {
	     return new CXMeshFileLoader(manager, fileSystem);
     },
     true},
    {ESME_COLLADA_BINARY_LOADER,
     [](CSceneManager* manager, io::IFileSystem* fileSystem) -> IMeshLoader* {
	     return new CColladaBinaryFileLoader(manager, fileSystem);
     },
     false},
    // OBJ is right-handed: its loader mirrors it into the left-handed frame the others read, in the
    // format's own axis change, and the turn brings it back.
    {ESME_OBJ_LOADER,
     [](CSceneManager* manager, io::IFileSystem* fileSystem) -> IMeshLoader* {
	     return new COBJMeshFileLoader(manager, fileSystem);
     },
     true},
    {ESME_MD3_LOADER, [](CSceneManager*, io::IFileSystem*) -> IMeshLoader* { return new CMD3MeshFileLoader(); }, true},
    {ESME_3DS_LOADER,
     [](CSceneManager* manager, io::IFileSystem* fileSystem) -> IMeshLoader* {
	     return new C3DSMeshFileLoader(manager, fileSystem);
     },
     true},
    {ESME_B3D_LOADER, [](CSceneManager* manager, io::IFileSystem*) -> IMeshLoader* { return new CB3DMeshFileLoader(manager); },
     true},
    {ESME_MS3D_LOADER,
     [](CSceneManager* manager, io::IFileSystem*) -> IMeshLoader* {
	     return new CMS3DMeshFileLoader(manager->getVideoDriver());
     },
     true},
    {ESME_OGRE_LOADER,
     [](CSceneManager* manager, io::IFileSystem* fileSystem) -> IMeshLoader* {
	     return new COgreMeshFileLoader(fileSystem, manager->getVideoDriver());
     },
     true},
    {ESME_CSM_LOADER,
     [](CSceneManager* manager, io::IFileSystem* fileSystem) -> IMeshLoader* {
	     return new CCSMLoader(manager, fileSystem);
     },
     true},
    {ESME_LMTS_LOADER,
     [](CSceneManager* manager, io::IFileSystem* fileSystem) -> IMeshLoader* {
	     return new CLMTSMeshFileLoader(fileSystem, manager->getVideoDriver(), manager->getParameters());
     },
     true},
    {ESME_DMF_LOADER,
     [](CSceneManager* manager, io::IFileSystem* fileSystem) -> IMeshLoader* {
	     return new CDMFLoader(manager, fileSystem);
     },
     true},
    {ESME_OCT_LOADER,
     [](CSceneManager* manager, io::IFileSystem* fileSystem) -> IMeshLoader* {
	     return new COCTLoader(manager, fileSystem);
     },
     true},
    {ESME_MY3D_LOADER,
     [](CSceneManager* manager, io::IFileSystem* fileSystem) -> IMeshLoader* {
	     return new CMY3DMeshFileLoader(manager, fileSystem);
     },
     true},
    // STL is right-handed with counter-clockwise fronts like the engine: its meshes need no turn.
    {ESME_STL_LOADER, [](CSceneManager*, io::IFileSystem*) -> IMeshLoader* { return new CSTLMeshFileLoader(); }, false},
};

core::stringc lowerCased(const c8* text)
{
	core::stringc lowered(text);
	lowered.make_lower();
	return lowered;
}
} // namespace

CSceneManager::SSavedParameter CSceneManager::overrideBoolParameter(const c8* name, bool value)
{
	SSavedParameter saved;
	saved.Existed = Parameters.existsAttribute(name);
	saved.Value = Parameters.getAttributeAsBool(name);
	Parameters.setAttribute(name, value);
	return saved;
}

void CSceneManager::restoreParameter(const c8* name, const SSavedParameter& saved)
{
	if (saved.Existed)
		Parameters.setAttribute(name, saved.Value);
	else
		Parameters.setAttribute(name, static_cast<const c8*>(nullptr));
}

void CSceneManager::addMeshLoader(IMeshLoader* loader, bool leftHanded)
{
	if (!loader)
		return;
	loader->grab();
	MeshLoaders.push_back({loader, leftHanded});
}

void CSceneManager::addBuiltInMeshLoaders(E_SCENE_MANAGER_EXTENSION slot)
{
	for (const SBuiltInMeshLoader& builtIn : BuiltInMeshLoaders)
		if (builtIn.Slot == slot)
		{
			IMeshLoader* loader = builtIn.create(this, FileSystem);
			addMeshLoader(loader, builtIn.LeftHanded);
			loader->drop();
		}
}

void CSceneManager::addExternalMeshLoader(IMeshLoader* externalLoader)
{
	// A loader of the application's own returns meshes in the engine's frame.
	addMeshLoader(externalLoader, false);
}

IAnimatedMesh* CSceneManager::getMesh(const c8* filename)
{
	// A null name is no name: it must not find a mesh filed under the empty name.
	// Intended: wrong result: a null name was looked up as the empty name and handed out a mesh filed under it.
	if (!filename)
		return nullptr;
	if (IAnimatedMesh* cached = MeshCache->getMeshByFilename(filename))
		return cached;
	io::IReadFile* file = FileSystem ? FileSystem->createAndOpenFile(filename) : nullptr;
	if (!file)
	{
		os::Printer::log(UnopenedFileMessage, filename, ELL_ERROR);
		return nullptr;
	}
	IAnimatedMesh* mesh = loadMeshWithLoaders(file, filename);
	file->drop();
	return mesh;
}

IAnimatedMesh* CSceneManager::getMesh(io::IReadFile* file)
{
	if (!file)
		return nullptr;
	if (IAnimatedMesh* cached = MeshCache->getMeshByFilename(file->getFileName()))
		return cached;
	return loadMeshWithLoaders(file, file->getFileName());
}

IAnimatedMesh* CSceneManager::loadMeshWithLoaders(io::IReadFile* file, const c8* name)
{
	const core::stringc lowerName = lowerCased(name);
	IAnimatedMesh* mesh = nullptr;
	for (u32 i = MeshLoaders.size(); i-- > 0 && !mesh;)
	{
		IMeshLoader* loader = MeshLoaders[i].Loader;
		// A loader that failed may have left the file anywhere: each one starts from the beginning.
		if (loader->isALoadableFileExtension(lowerName.c_str()) && file->seek(0))
			mesh = loader->createMesh(file);
		// The one place where meshes of the left-handed model file loaders enter the engine's
		// right-handed frame: mirrored in X, their triangles' corner order reversed.
		// Intended: wrong result: such meshes showed mirrored and, with counter-clockwise front faces, culled inside out.
		if (mesh && MeshLoaders[i].LeftHanded)
			CMeshFrameTurn::turn(mesh);
	}
	if (!mesh)
	{
		os::Printer::log(UnsupportedFormatMessage, name, ELL_ERROR);
		return nullptr;
	}
	MeshCache->addMesh(name, mesh);
	mesh->drop();
	os::Printer::log("Loaded mesh", name, ELL_INFORMATION);
	return mesh;
}

IMeshWriter* CSceneManager::createMeshWriter(EMESH_WRITER_TYPE type)
{
	switch (type)
	{
	case EMWT_ZAZ_MESH:
		return new CZirAruvWriter(Driver, FileSystem);
	case EMWT_COLLADA:
		return new CColladaMeshWriter(Driver, FileSystem);
	case EMWT_STL:
		return new CSTLMeshWriter(this);
	default:
		return nullptr;
	}
}

ISceneNode* CSceneManager::loadColladaScene(const c8* filename)
{
	io::IReadFile* file = FileSystem && filename ? FileSystem->createAndOpenFile(filename) : nullptr;
	if (!file)
	{
		os::Printer::log(UnopenedFileMessage, filename, ELL_ERROR);
		return nullptr;
	}
	ISceneNode* root = loadColladaScene(file);
	file->drop();
	return root;
}

ISceneNode* CSceneManager::loadColladaScene(io::IReadFile* file)
{
	if (!file)
		return nullptr;
	const c8* name = file->getFileName();
	// Only the binary form is read; a text ".dae" name is as unsupported as any other.
	if (lowerCased(name).find(".bdae") < 0)
	{
		os::Printer::log(UnsupportedFormatMessage, name, ELL_ERROR);
		return nullptr;
	}
	collada::IBinarySceneRuntime* runtime = CSceneManagerExtensions::getBinarySceneRuntime();
	if (!runtime)
	{
		os::Printer::log("Could not load binary scene, no binary scene runtime is registered", name, ELL_ERROR);
		return nullptr;
	}
	const SSavedParameter saved = overrideBoolParameter(CreateSceneInstancesParameter, true);
	ISceneNode* root = file->seek(0) ? runtime->constructScene(this, file, true) : nullptr;
	restoreParameter(CreateSceneInstancesParameter, saved);
	if (root)
		os::Printer::log("Loaded mesh", name, ELL_INFORMATION);
	else
		os::Printer::log(UnsupportedFormatMessage, name, ELL_ERROR);
	return root;
}
} // namespace scene
} // namespace zaz
