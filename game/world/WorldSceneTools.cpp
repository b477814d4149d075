// WorldSceneTools: the subtree operations the level load needs (collect, release, marked materials, boxes).
#include "world/WorldSceneTools.h"

#include "world/UserText.h"

using zaz::scene::ISceneNode;

namespace WorldSceneTools
{
void CollectTree(ISceneNode* root, std::vector<ISceneNode*>& nodes)
{
	if (!root)
		return;
	nodes.push_back(root);
	for (ISceneNode* child : root->getChildren())
		CollectTree(child, nodes);
}

void ReleaseScene(ISceneNode* scene)
{
	if (!scene)
		return;
	scene->remove();
	scene->removeAnimators();
	scene->removeBindedAnimators();
	scene->drop();
}

void SetMaterialTypeWhereLine(ISceneNode* root, const char* key, zaz::video::E_MATERIAL_TYPE type)
{
	std::vector<ISceneNode*> nodes;
	CollectTree(root, nodes);
	for (ISceneNode* node : nodes)
		if (HasLine(node, key))
			node->setMaterialType(type);
}

zaz::core::aabbox3df ContentsBox(ISceneNode* root)
{
	if (!root)
		return zaz::core::aabbox3df(-1, -1, -1, 1, 1, 1);
	root->updateAbsolutePosition(true);
	std::vector<ISceneNode*> nodes;
	CollectTree(root, nodes);
	bool any = false;
	zaz::core::aabbox3df box;
	for (ISceneNode* node : nodes)
	{
		if (node->getMaterialCount() == 0)
			continue;
		const zaz::core::aabbox3df nodeBox = node->getTransformedBoundingBox();
		if (any)
			box.addInternalBox(nodeBox);
		else
			box = nodeBox;
		any = true;
	}
	return any ? box : zaz::core::aabbox3df(-1, -1, -1, 1, 1, 1);
}

bool HasLine(ISceneNode* node, const char* key)
{
	for (const std::string& line : UserText::Lines(node->getUserPropertyStr()))
		if (UserText::BeginsWith(line, key))
			return true;
	return false;
}
} // namespace WorldSceneTools
