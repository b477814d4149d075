// zaz::scene::CMY3DMeshFileLoader: the loader of MY3D scenes (".my3d") with their light maps.
#ifndef ZAZ_C_MY3D_MESH_FILE_LOADER_H
#define ZAZ_C_MY3D_MESH_FILE_LOADER_H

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
class CByteCursor;

//! Builds lightmapped buffers, one or more per material, from the scene's meshes. A material's second
//! texture is a light map (a file under "Lightmaps/" or an image embedded in the scene, registered as
//! "My3D.Lightmap.<n>" with n counting across the process) or a reflection map. Light maps and
//! reflection maps are looked up under the scene parameter "MY3D_TexturePath" when it is set, main
//! textures next to the scene.
class CMY3DMeshFileLoader : public IMeshLoader
{
public:
	//! Grabs the file system; the scene manager is held without a reference.
	CMY3DMeshFileLoader(ISceneManager* manager, io::IFileSystem* fileSystem);
	~CMY3DMeshFileLoader() override;

	//! True for names holding ".my3d" anywhere (case-sensitive).
	bool isALoadableFileExtension(const c8* fileName) const override;
	//! An animated mesh owned by the caller, read from the file's position; null, with an error line,
	//! for a block out of place, a broken embedded image or a scene cut short.
	IAnimatedMesh* createMesh(io::IReadFile* file) override;

private:
	ISceneManager* SceneManager;
	io::IFileSystem* FileSystem;
};
} // namespace scene
} // namespace zaz

#endif
