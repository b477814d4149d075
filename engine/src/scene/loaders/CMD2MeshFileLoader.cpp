// zaz::scene::CMD2MeshFileLoader: recognises .md2 names and lets CAnimatedMeshMD2 read the file.
#include "CMD2MeshFileLoader.h"

#include "CAnimatedMeshMD2.h"

#include <cstring>

namespace zaz
{
namespace scene
{
bool CMD2MeshFileLoader::isALoadableFileExtension(const c8* fileName) const
{
	return fileName && std::strstr(fileName, ".md2") != nullptr;
}

IAnimatedMesh* CMD2MeshFileLoader::createMesh(io::IReadFile* file)
{
	CAnimatedMeshMD2* mesh = new CAnimatedMeshMD2();
	if (mesh->loadFile(file))
		return mesh;
	mesh->drop();
	return nullptr;
}
} // namespace scene
} // namespace zaz
