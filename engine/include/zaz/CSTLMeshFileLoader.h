// zaz::scene::CSTLMeshFileLoader: the loader of STL triangle lists, text and binary.
#ifndef ZAZ_C_STL_MESH_FILE_LOADER_H
#define ZAZ_C_STL_MESH_FILE_LOADER_H

#include "IMeshLoader.h"

namespace zaz
{
namespace scene
{
//! Reads every facet of an STL file into S3DVertex buffers, three vertices a facet with the facet's
//! normal and, in binary files, its colour. STL is right-handed with counter-clockwise fronts, the
//! engine's own frame: the mesh keeps the file's numbers.
class CSTLMeshFileLoader : public IMeshLoader
{
public:
	//! True for names holding ".stl" anywhere (case-sensitive).
	bool isALoadableFileExtension(const c8* fileName) const override;
	//! The mesh, owned by the caller; null when the file is too short or its text breaks the grammar.
	IAnimatedMesh* createMesh(io::IReadFile* file) override;
};
} // namespace scene
} // namespace zaz

#endif
