// SceneNodeTraverseTools: operations over a whole scene subtree (finding nodes, changing textures,
// materials, culling, ids and bounding boxes throughout).
#ifndef GAME_EFFECTS_SCENE_NODE_TRAVERSE_TOOLS_H
#define GAME_EFFECTS_SCENE_NODE_TRAVERSE_TOOLS_H

#include "EHardwareBufferFlags.h"
#include "EMaterialFlags.h"
#include "EMaterialTypes.h"
#include "ESceneNodeTypes.h"
#include "zazTypes.h"

namespace zaz
{
namespace scene
{
class ISceneNode;
class ICameraSceneNode;
} // namespace scene
namespace video
{
class ITexture;
} // namespace video
} // namespace zaz

//! Every operation walks depth first in child-list order; the setters treat a node before its children.
//! A null root does nothing (null or 0 for the queries).
class SceneNodeTraverseTools
{
public:
	//! In the mesh and skinned mesh nodes of the subtree, puts tex into every texture layer whose
	//! texture's name contains textureName (byte-exact); a material's layers are scanned from 0 up to
	//! its first empty one. A null or empty textureName changes nothing.
	static void ReplaceTexture(zaz::scene::ISceneNode* node, const char* textureName, zaz::video::ITexture* tex);
	//! Gives every node with children the union of its children's transformed boxes (themselves rebuilt
	//! first), relative to the node's absolute position; childless nodes keep their boxes.
	static void ReconstructBoundingBox(zaz::scene::ISceneNode* node);
	//! The layer-0 mip-mapped textures of the subtree get this level-of-detail bias and trilinear filters.
	static void SetMipmapLodBias(zaz::scene::ISceneNode* node, zaz::f32 bias);
	//! Removes the pivot nodes ("_PIVOT" in the name) left without children, and every light and engine
	//! camera node with its subtree.
	static void RemoveUselessNodes(zaz::scene::ISceneNode* node);
	//! Stops the subtree's animation and gives the mesh nodes' buffers the mapping hint.
	static void SetHardwareMappingHint(zaz::scene::ISceneNode* node, zaz::scene::E_HARDWARE_MAPPING mappingHint);
	static void SetCulling(zaz::scene::ISceneNode* node, zaz::scene::E_CULLING_TYPE type);
	static void SetID(zaz::scene::ISceneNode* node, zaz::s32 id);
	static void SetRenderingLayer(zaz::scene::ISceneNode* node, zaz::s32 layer);
	//! The number of mesh nodes of the subtree, not counting those below a mesh node.
	static zaz::u32 GetNumMeshes(zaz::scene::ISceneNode* node);
	//! Sets `flag` on every material of `root` and of all its descendants.
	static void SetMaterialFlag(zaz::scene::ISceneNode* root, zaz::video::E_MATERIAL_FLAG flag, bool value);
	static void SetMaterialType(zaz::scene::ISceneNode* node, zaz::video::E_MATERIAL_TYPE type);
	//! The first descendant of `root` (the root excluded), depth first with each child tested before
	//! its own subtree, whose name equals `name` without regard to case; null when none.
	static zaz::scene::ISceneNode* FindSceneNode(zaz::scene::ISceneNode* root, const char* name);
	//! The first camera node of the subtree of `root` (the root included), pre-order; null when none.
	static zaz::scene::ICameraSceneNode* FindSceneCamera(zaz::scene::ISceneNode* root);
};

#endif
