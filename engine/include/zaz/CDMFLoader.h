// zaz::scene::CDMFLoader: the loader of DeleD map files (".dmf").
#ifndef ZAZ_C_DMF_LOADER_H
#define ZAZ_C_DMF_LOADER_H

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

//! Builds one lightmapped buffer per material of the map, a fan of triangles per face, and sets the
//! scene's ambient light to the map's. Scene parameters: "DMF_TexturePath" (the folder of textures and
//! light maps; the map's own folder when absent), "DMF_MaterialsDir" (light map names keep their
//! folders), "DMF_AlphaRef" and "DMF_FlipAlpha" (for materials blended by their alpha channel).
class CDMFLoader : public IMeshLoader
{
public:
	//! Neither is grabbed.
	CDMFLoader(ISceneManager* manager, io::IFileSystem* fileSystem);

	//! True for names holding ".dmf" anywhere (case-sensitive).
	bool isALoadableFileExtension(const c8* fileName) const override;
	//! An animated mesh owned by the caller. A file that is no map of version 0.91 or later gives one
	//! without buffers (and leaves the ambient light alone); null for an empty file and for a map whose
	//! counts or indices reach past its lines.
	IAnimatedMesh* createMesh(io::IReadFile* file) override;

private:
	ISceneManager* SceneManager;
	io::IFileSystem* FileSystem;
};
} // namespace scene
} // namespace zaz

#endif
