// WorldSceneTools: the subtree operations the level load needs (collect, release, marked materials, boxes).
#include "world/WorldSceneTools.h"

#include "world/UserText.h"

using zaz::scene::ISceneNode;

namespace WorldSceneTools
{
// Works on whole scene subtrees by recursing through getChildren. CollectTree appends without
// clearing the list, and SetMaterialTypeWhereLine feeds it an empty one, then tests each collected
// node with HasLine.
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
	// Comes last because it may destroy the node; scene must not be used afterwards.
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

bool HasLine(ISceneNode* node, const char* key)
{
	for (const std::string& line : UserText::Lines(node->getUserPropertyStr()))
		if (UserText::BeginsWith(line, key))
			return true;
	return false;
}
} // namespace WorldSceneTools
