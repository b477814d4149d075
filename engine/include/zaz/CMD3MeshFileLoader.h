// zaz::scene::CMD3MeshFileLoader: the scene manager's loader of Quake 3 MD3 models.
#ifndef ZAZ_C_MD3_MESH_FILE_LOADER_H
#define ZAZ_C_MD3_MESH_FILE_LOADER_H

#include "IMeshLoader.h"

namespace zaz
{
namespace scene
{
//! Hands the file to a new CAnimatedMeshMD3, which reads it and reports what is wrong with it.
class CMD3MeshFileLoader : public IMeshLoader
{
public:
	//! True for names holding ".md3" anywhere.
	bool isALoadableFileExtension(const c8* fileName) const override;
	//! The model, owned by the caller; null when the mesh refuses the file.
	IAnimatedMesh* createMesh(io::IReadFile* file) override;
};
} // namespace scene
} // namespace zaz

#endif
