// zaz::collada::IBinarySceneRuntime: the binary scene (.bdae) runtime as the scene manager meets it.
#ifndef ZAZ_I_BINARY_SCENE_RUNTIME_H
#define ZAZ_I_BINARY_SCENE_RUNTIME_H

#include "IReferenceCounted.h"

namespace zaz
{
namespace io
{
class IReadFile;
} // namespace io
namespace scene
{
class ISceneManager;
class ISceneNode;
} // namespace scene
namespace collada
{
//! The runtime registers one object of this kind with the scene manager extension table when it
//! starts; the scene manager's binary-scene entry points do nothing but log until one is registered.
class IBinarySceneRuntime : public virtual IReferenceCounted
{
public:
	//! Loads file through the runtime's resource cache and builds its scene graph with the default
	//! factory. The root node is owned by the caller and attached nowhere; null when the file cannot be
	//! loaded or yields no root. With withAnimator the scene's animator, when it has one, is added to the
	//! root, which then holds the only reference on it. The nodes are made for manager, whose scene
	//! parameter "COLLADA_CreateSceneInstances" the runtime reads while it builds.
	virtual scene::ISceneNode* constructScene(scene::ISceneManager* manager, io::IReadFile* file,
	                                          bool withAnimator) = 0;
};
} // namespace collada
} // namespace zaz

#endif
