// zaz::scene::CCSMLoader: the loader of Cartography Shop levels (".csm").
#ifndef ZAZ_C_CSM_LOADER_H
#define ZAZ_C_CSM_LOADER_H

#include "IMeshLoader.h"
#include "zazString.h"

namespace zaz
{
namespace io
{
class IFileSystem;
} // namespace io
namespace scene
{
class ISceneManager;
class IMesh;
class CSMFile;

//! Builds one lightmapped buffer per surface of the level and registers the level's light maps with the
//! driver as "<file name>LMAP_<n>", n counting from 1. Textures are looked up under the scene
//! parameter "CSM_TexturePath" followed by "/".
class CCSMLoader : public IMeshLoader
{
public:
	//! Neither is grabbed; the scene manager gives the driver and the texture path.
	CCSMLoader(ISceneManager* manager, io::IFileSystem* fileSystem);

	//! True for names holding ".csm" anywhere (case-sensitive).
	bool isALoadableFileExtension(const c8* fileName) const override;
	//! An animated mesh of type EAMT_CSM owned by the caller, for any file: a version other than 4.1 is
	//! read as 4, and what a cut file lacks reads as nothing.
	IAnimatedMesh* createMesh(io::IReadFile* file) override;

	//! The level's static mesh owned by the caller, as createMesh wraps it; null for a null file. Its light
	//! maps are registered under the file's name. The file is dropped once read: createMesh grabs it first.
	IMesh* createCSMMesh(io::IReadFile* file);
	//! A static mesh owned by the caller of one buffer per surface of a level already read; never null.
	//! The level's light maps are registered as lightMapPrefix + "LMAP_<n>" (no prefix for null).
	IMesh* createDazizidoMesh(const CSMFile* csmFile, core::stringc textureRoot, const c8* lightMapPrefix);

private:
	ISceneManager* SceneManager;
};
} // namespace scene
} // namespace zaz

#endif
