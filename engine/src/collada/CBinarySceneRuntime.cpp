// The binary scene runtime as the scene manager calls it: a scene built from a read file, made for a manager.
#include "CBinarySceneRuntime.h"

#include "ISceneNode.h"
#include "collada/CColladaDatabase.h"

namespace zaz
{
namespace collada
{
scene::ISceneNode* CBinarySceneRuntime::constructScene(scene::ISceneManager* manager, io::IReadFile* file,
                                                      bool withAnimator)
{
	scene::ISceneNode* root = CColladaDatabase::constructScene(file, withAnimator, false, nullptr);
	if (root)
		root->setSceneManager(manager);
	return root;
}
} // namespace collada
} // namespace zaz
