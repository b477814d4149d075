// SceneNodeTraverseTools: operations over a whole scene subtree.
#include "effects/SceneNodeTraverseTools.h"

#include "ICameraSceneNode.h"
#include "IMesh.h"
#include "IMeshBuffer.h"
#include "IMeshSceneNode.h"
#include "ISceneNode.h"
#include "ITexture.h"
#include "SMaterial.h"

#include <cstring>
#include <strings.h>

using zaz::scene::ISceneNode;
using namespace zaz;

namespace
{
//! Calls change on node and then on every node below it, parents first.
template <class Change>
void forSubtree(ISceneNode* node, const Change& change)
{
	if (!node)
		return;
	change(node);
	// The live child list is walked, so change must not add or remove nodes in it;
	// RemoveUselessNodes has its own walk for that reason.
	for (ISceneNode* child : node->getChildren())
		forSubtree(child, change);
}

// The type must match exactly: skinned meshes fail, and so does ComplexSkyBoxSceneNode, a mesh
// node that reports ESNT_SKY_BOX. ReplaceTexture, GetNumMeshes and SetHardwareMappingHint all rely
// on this test.
bool isMeshNode(const ISceneNode* node) { return node->getType() == scene::ESNT_COLLADA_MESH; }

void replaceTexturesOf(video::SMaterial& material, const char* textureName, video::ITexture* tex)
{
	for (u32 layer = 0; layer < video::MATERIAL_MAX_TEXTURES; ++layer)
	{
		video::ITexture* current = material.getTexture(layer);
		// With textures in layers 0 and 2 but none in 1, layer 2 is not looked at.
		if (!current)
			return;
		if (std::strstr(current->getName().c_str(), textureName))
			material.setTexture(layer, tex);
	}
}
} // namespace

void SceneNodeTraverseTools::ReplaceTexture(ISceneNode* node, const char* textureName, video::ITexture* tex)
{
	// strstr finds an empty string in every name, so without this test an empty textureName would
	// replace every texture it met.
	if (!textureName || !*textureName)
		return;
	forSubtree(node, [&](ISceneNode* n) {
		if (!isMeshNode(n) && n->getType() != scene::ESNT_COLLADA_SKIN_MESH)
			return;
		for (u32 i = 0; i < n->getMaterialCount(); ++i)
			if (video::SMaterial* material = n->getMaterial(i))
				replaceTexturesOf(*material, textureName, tex);
	});
}

void SceneNodeTraverseTools::ReconstructBoundingBox(ISceneNode* node)
{
	if (!node || node->getChildren().empty())
		return;
	// Nothing here updates absolute positions, so they must be current before the call. With the
	// origin at x = 10, a child box from 12 to 14 becomes 2 to 4.
	const core::vector3df origin = node->getAbsolutePosition();
	core::aabbox3df box;
	bool first = true;
	for (ISceneNode* child : node->getChildren())
	{
		// The child goes first because its transformed box, read next, derives from the box this
		// call rewrites.
		ReconstructBoundingBox(child);
		const core::aabbox3df& childBox = child->getTransformedBoundingBox();
		const core::aabbox3df relative(childBox.MinEdge - origin, childBox.MaxEdge - origin);
		// The first child's box starts the union; otherwise the extent of the default-constructed
		// box would stay in the result.
		if (first)
			box = relative;
		else
		{
			// Both boxes are axis-aligned, so adding two opposite corners takes in the whole child
			// box.
			box.addInternalPoint(relative.MinEdge);
			box.addInternalPoint(relative.MaxEdge);
		}
		first = false;
	}
	// The node's box object is its own to rewrite; nodes hand it out read-only.
	const_cast<core::aabbox3df&>(node->getBoundingBox()) = box;
}

void SceneNodeTraverseTools::SetMipmapLodBias(ISceneNode* node, f32 bias)
{
	forSubtree(node, [bias](ISceneNode* n) {
		for (u32 i = 0; i < n->getMaterialCount(); ++i)
		{
			video::SMaterial* material = n->getMaterial(i);
			video::ITexture* texture = material ? material->getTexture(0) : nullptr;
			if (!texture || !texture->hasMipMaps())
				continue;
			// Bias and filters are stored in the texture, not the material, so other nodes that
			// draw with the same texture change too.
			texture->setLODBias(bias);
			texture->setMinFilter(video::ETFT_LINEAR_MIPMAP_LINEAR);
			texture->setMagFilter(video::ETFT_LINEAR);
		}
	});
}

void SceneNodeTraverseTools::RemoveUselessNodes(ISceneNode* node)
{
	if (!node)
		return;
	// Children remove themselves while the copy is walked; the copy's references keep them alive.
	const core::list<ISceneNode*> children = node->getChildren();
	for (ISceneNode* child : children)
		child->grab();
	for (ISceneNode* child : children)
	{
		RemoveUselessNodes(child);
		// Balances the grab above and may delete the child, which must not be used after this.
		child->drop();
	}
	const scene::ESCENE_NODE_TYPE type = node->getType();
	// Tested after the children are done, so emptied pivots go in one call: if A_PIVOT holds only
	// B_PIVOT and that holds only a light, the light goes first, then B_PIVOT, then A_PIVOT.
	const bool emptyPivot = node->getName() && std::strstr(node->getName(), "_PIVOT") && node->getChildren().empty();
	// This also applies to the node the caller passed in, so a caller that still needs it must
	// hold its own reference.
	if (emptyPivot || type == scene::ESNT_LIGHT || type == scene::ESNT_CAMERA)
		node->remove();
}

void SceneNodeTraverseTools::SetHardwareMappingHint(ISceneNode* node, scene::E_HARDWARE_MAPPING mappingHint)
{
	forSubtree(node, [mappingHint](ISceneNode* n) {
		n->SetOption(scene::EOF_DISABLE_ONANIMATE, true);
		// A null node, cast or mesh falls through to the loop condition, which then runs no pass.
		scene::IMeshSceneNode* meshNode = isMeshNode(n) ? dynamic_cast<scene::IMeshSceneNode*>(n) : nullptr;
		scene::IMesh* mesh = meshNode ? meshNode->getMesh() : nullptr;
		for (u32 i = 0; mesh && i < mesh->getMeshBufferCount(); ++i)
			if (scene::IMeshBuffer* buffer = mesh->getMeshBuffer(i))
				buffer->setHardwareMappingHint(mappingHint, scene::EBT_VERTEX_AND_INDEX);
	});
}

void SceneNodeTraverseTools::SetCulling(ISceneNode* node, scene::E_CULLING_TYPE type)
{
	forSubtree(node, [type](ISceneNode* n) { n->setAutomaticCulling(type); });
}

void SceneNodeTraverseTools::SetID(ISceneNode* node, s32 id)
{
	forSubtree(node, [id](ISceneNode* n) { n->setID(id); });
}

void SceneNodeTraverseTools::SetRenderingLayer(ISceneNode* node, s32 layer)
{
	forSubtree(node, [layer](ISceneNode* n) { n->setRenderingLayer(layer); });
}

u32 SceneNodeTraverseTools::GetNumMeshes(ISceneNode* node)
{
	if (!node)
		return 0;
	if (isMeshNode(node))
		return 1;
	u32 count = 0;
	for (ISceneNode* child : node->getChildren())
		count += GetNumMeshes(child);
	return count;
}

void SceneNodeTraverseTools::SetMaterialFlag(ISceneNode* root, video::E_MATERIAL_FLAG flag, bool value)
{
	forSubtree(root, [flag, value](ISceneNode* n) {
		if (n->getMaterialCount() != 0)
			n->setMaterialFlag(flag, value);
	});
}

void SceneNodeTraverseTools::SetMaterialType(ISceneNode* node, video::E_MATERIAL_TYPE type)
{
	forSubtree(node, [type](ISceneNode* n) {
		for (u32 i = 0; i < n->getMaterialCount(); ++i)
			if (video::SMaterial* material = n->getMaterial(i))
				material->setMaterialType(type);
	});
}

ISceneNode* SceneNodeTraverseTools::FindSceneNode(ISceneNode* root, const char* name)
{
	if (!root || !name)
		return nullptr;
	for (ISceneNode* child : root->getChildren())
	{
		if (!child)
			continue;
		if (child->getName() && strcasecmp(child->getName(), name) == 0)
			return child;
		// A child's whole subtree is searched before its next sibling, so a deep match under the
		// first child wins over a direct second child of the same name.
		if (ISceneNode* found = FindSceneNode(child, name))
			return found;
	}
	return nullptr;
}

scene::ICameraSceneNode* SceneNodeTraverseTools::FindSceneCamera(ISceneNode* root)
{
	if (!root)
		return nullptr;
	const scene::ESCENE_NODE_TYPE type = root->getType();
	// The search does not go below a camera node. If the cast yields null, this branch ends and
	// the caller tries the next sibling.
	if (type == scene::ESNT_CAMERA || type == scene::ESNT_COLLADA_CAMERA)
		return dynamic_cast<scene::ICameraSceneNode*>(root);
	for (ISceneNode* child : root->getChildren())
		if (scene::ICameraSceneNode* camera = FindSceneCamera(child))
			return camera;
	return nullptr;
}
