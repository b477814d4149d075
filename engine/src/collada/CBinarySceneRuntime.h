// zaz::collada::CBinarySceneRuntime: the scene manager's way into the binary scene builders.
#ifndef ZAZ_C_BINARY_SCENE_RUNTIME_H
#define ZAZ_C_BINARY_SCENE_RUNTIME_H

#include "IBinarySceneRuntime.h"

namespace zaz
{
namespace collada
{
//! Registered by the resource file cache while it lives, so that the scene manager's loadColladaScene
//! and getMesh of a ".bdae" file build through the cache and the default factory.
class CBinarySceneRuntime : public IBinarySceneRuntime
{
public:
	scene::ISceneNode* constructScene(scene::ISceneManager* manager, io::IReadFile* file,
	                                  bool withAnimator) override;
};
} // namespace collada
} // namespace zaz

#endif
