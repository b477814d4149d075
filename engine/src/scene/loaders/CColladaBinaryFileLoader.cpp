// The binary scene loader: attaches a .bdae file's scene under the scene manager's root and makes no mesh.
#include "CColladaBinaryFileLoader.h"

#include "CSceneManagerExtensions.h"
#include "IBinarySceneRuntime.h"
#include "ISceneManager.h"
#include "ISceneNode.h"

#include <cstring>

namespace zaz
{
namespace scene
{
CColladaBinaryFileLoader::CColladaBinaryFileLoader(ISceneManager* sceneManager, io::IFileSystem* fileSystem)
    : SceneManager(sceneManager), FileSystem(fileSystem)
{
	setDebugName("CColladaFileLoader");
}

bool CColladaBinaryFileLoader::isALoadableFileExtension(const c8* fileName) const
{
	return fileName && std::strstr(fileName, ".bdae");
}

IAnimatedMesh* CColladaBinaryFileLoader::createMesh(io::IReadFile* file)
{
	collada::IBinarySceneRuntime* runtime = CSceneManagerExtensions::getBinarySceneRuntime();
	if (!runtime || !file)
		return nullptr;
	ISceneNode* root = runtime->constructScene(SceneManager, file, true);
	if (!root)
		return nullptr;
	SceneManager->getRootSceneNode()->addChild(root);
	root->drop();
	// The scene graph is the result: no mesh is made, so the scene manager reports the name as unsupported.
	return nullptr;
}

ISceneNode* CColladaBinaryFileLoader::createScene(io::IReadFile*) { return nullptr; }
} // namespace scene
} // namespace zaz
