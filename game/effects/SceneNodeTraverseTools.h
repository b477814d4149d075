// SceneNodeTraverseTools: operations over a whole scene subtree (finding nodes, setting material flags).
#ifndef GAME_EFFECTS_SCENE_NODE_TRAVERSE_TOOLS_H
#define GAME_EFFECTS_SCENE_NODE_TRAVERSE_TOOLS_H

#include "EMaterialFlags.h"

namespace zaz
{
namespace scene
{
class ISceneNode;
class ICameraSceneNode;
} // namespace scene
} // namespace zaz

class SceneNodeTraverseTools
{
public:
	//! The first descendant of `root` (the root excluded), depth first with each child tested before
	//! its own subtree, whose name equals `name` without regard to case; null when none.
	static zaz::scene::ISceneNode* FindSceneNode(zaz::scene::ISceneNode* root, const char* name);
	//! The first camera node of the subtree of `root` (the root included), pre-order; null when none.
	static zaz::scene::ICameraSceneNode* FindSceneCamera(zaz::scene::ISceneNode* root);
	//! Sets `flag` on every material of `root` and of all its descendants.
	static void SetMaterialFlag(zaz::scene::ISceneNode* root, zaz::video::E_MATERIAL_FLAG flag, bool value);
};

#endif
