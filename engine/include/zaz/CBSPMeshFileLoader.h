// zaz::scene::CBSPMeshFileLoader: the loader of Quake 3 levels (".bsp", version 46) and shader scripts (".shader").
#ifndef ZAZ_C_BSP_MESH_FILE_LOADER_H
#define ZAZ_C_BSP_MESH_FILE_LOADER_H

#include "IMeshLoader.h"

namespace zaz
{
namespace io
{
class IFileSystem;
} // namespace io
namespace scene
{
class ISceneManager;

//! A level becomes a CQ3LevelMesh (after "scripts/models.shader" and "scripts/liquid.shader" are read
//! for it); a shader script becomes a CQ3LevelMesh without geometry that holds the script's shaders.
class CBSPMeshFileLoader : public IMeshLoader
{
public:
	//! Grabs the file system; the scene manager is held without a reference.
	CBSPMeshFileLoader(ISceneManager* manager, io::IFileSystem* fileSystem);
	~CBSPMeshFileLoader() override;

	//! True for names holding ".bsp" or ".shader" anywhere (case-sensitive).
	bool isALoadableFileExtension(const c8* fileName) const override;
	//! The level or shader mesh, owned by the caller; null, with a log line, for a level that cannot be
	//! read (unless its name also holds ".shader") and for any other name.
	IAnimatedMesh* createMesh(io::IReadFile* file) override;

private:
	io::IFileSystem* FileSystem;
	ISceneManager* SceneManager;
};
} // namespace scene
} // namespace zaz

#endif
