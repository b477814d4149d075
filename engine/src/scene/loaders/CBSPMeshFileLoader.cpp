// zaz::scene::CBSPMeshFileLoader: Quake 3 levels and shader scripts as level meshes.
#include "CBSPMeshFileLoader.h"

#include "CQ3LevelMesh.h"
#include "IFileSystem.h"
#include "IReadFile.h"

#include <cstring>

namespace zaz
{
namespace scene
{
// Chooses by file name what to build: a level with its shader scripts, or a mesh made from one
// script alone. The file system is held by a reference from construction to destruction, and the
// created mesh passes to the caller.
CBSPMeshFileLoader::CBSPMeshFileLoader(ISceneManager* manager, io::IFileSystem* fileSystem)
    : FileSystem(fileSystem), SceneManager(manager)
{
	if (FileSystem)
		FileSystem->grab();
}

CBSPMeshFileLoader::~CBSPMeshFileLoader()
{
	if (FileSystem)
		FileSystem->drop();
}

bool CBSPMeshFileLoader::isALoadableFileExtension(const c8* fileName) const
{
	return fileName && (std::strstr(fileName, ".bsp") || std::strstr(fileName, ".shader"));
}

IAnimatedMesh* CBSPMeshFileLoader::createMesh(io::IReadFile* file)
{
	const c8* name = file ? file->getFileName() : nullptr;
	if (!name)
		return nullptr;
	if (std::strstr(name, ".bsp"))
	{
		CQ3LevelMesh* level = new CQ3LevelMesh(FileSystem, SceneManager);
		// The scripts of models and liquids come before the level's own.
		level->getShader("scripts/models.shader", true);
		level->getShader("scripts/liquid.shader", true);
		if (level->loadFile(file))
			return level;
		// A level that fails to load is released here. The name is then still tested as a script,
		// and without a match the result is null.
		level->drop();
	}
	if (std::strstr(name, ".shader"))
	{
		CQ3LevelMesh* shaders = new CQ3LevelMesh(FileSystem, SceneManager);
		// The script is requested by name through the new mesh; nothing is read from file here.
		shaders->getShader(name, true);
		return shaders;
	}
	return nullptr;
}
} // namespace scene
} // namespace zaz
