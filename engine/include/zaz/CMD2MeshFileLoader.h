// zaz::scene::CMD2MeshFileLoader: the scene manager's loader of Quake 2 MD2 models.
#ifndef ZAZ_C_MD2_MESH_FILE_LOADER_H
#define ZAZ_C_MD2_MESH_FILE_LOADER_H

#include "IMeshLoader.h"

namespace zaz
{
namespace scene
{
//! Hands the file to a new CAnimatedMeshMD2, which reads it and reports what is wrong with it.
class CMD2MeshFileLoader : public IMeshLoader
{
public:
	//! True for names holding ".md2" anywhere.
	bool isALoadableFileExtension(const c8* fileName) const override;
	//! The model, owned by the caller; null when the mesh refuses the file.
	IAnimatedMesh* createMesh(io::IReadFile* file) override;
};
} // namespace scene
} // namespace zaz

#endif
