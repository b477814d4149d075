// WorldSceneTools: the subtree operations the level load needs (collect, release, marked materials, boxes).
#ifndef GAME_WORLD_WORLD_SCENE_TOOLS_H
#define GAME_WORLD_WORLD_SCENE_TOOLS_H

#include "EMaterialTypes.h"
#include "ISceneNode.h"

#include <vector>

namespace WorldSceneTools
{
//! Appends root and its descendants, pre-order, to nodes (nothing for a null root).
void CollectTree(zaz::scene::ISceneNode* root, std::vector<zaz::scene::ISceneNode*>& nodes);
//! Detaches the scene from its parent, strips its animators and drops the caller's reference.
void ReleaseScene(zaz::scene::ISceneNode* scene);
//! Sets type on the nodes of the subtree with a line of user text beginning with key.
void SetMaterialTypeWhereLine(zaz::scene::ISceneNode* root, const char* key, zaz::video::E_MATERIAL_TYPE type);
//! Whether a line of the node's user text begins with key.
bool HasLine(zaz::scene::ISceneNode* node, const char* key);
} // namespace WorldSceneTools

#endif
