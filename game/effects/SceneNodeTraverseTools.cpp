// SceneNodeTraverseTools: operations over a whole scene subtree (finding nodes, setting material flags).
#include "effects/SceneNodeTraverseTools.h"

#include "ICameraSceneNode.h"
#include "ISceneNode.h"
#include "SMaterial.h"

#include <strings.h>

using zaz::scene::ISceneNode;

ISceneNode* SceneNodeTraverseTools::FindSceneNode(ISceneNode* root, const char* name)
{
	if (!root || !name)
		return nullptr;
	for (ISceneNode* child : root->getChildren())
	{
		if (child->getName() && strcasecmp(child->getName(), name) == 0)
			return child;
		if (ISceneNode* found = FindSceneNode(child, name))
			return found;
	}
	return nullptr;
}

zaz::scene::ICameraSceneNode* SceneNodeTraverseTools::FindSceneCamera(ISceneNode* root)
{
	if (!root)
		return nullptr;
	const zaz::scene::ESCENE_NODE_TYPE type = root->getType();
	if (type == zaz::scene::ESNT_CAMERA || type == zaz::scene::ESNT_COLLADA_CAMERA)
		return dynamic_cast<zaz::scene::ICameraSceneNode*>(root);
	for (ISceneNode* child : root->getChildren())
		if (zaz::scene::ICameraSceneNode* camera = FindSceneCamera(child))
			return camera;
	return nullptr;
}

void SceneNodeTraverseTools::SetMaterialFlag(ISceneNode* root, zaz::video::E_MATERIAL_FLAG flag, bool value)
{
	if (!root)
		return;
	for (zaz::u32 i = 0; i < root->getMaterialCount(); ++i)
		if (zaz::video::SMaterial* material = root->getMaterial(i))
			material->setFlag(flag, value);
	for (ISceneNode* child : root->getChildren())
		SetMaterialFlag(child, flag, value);
}
