// The pre-order walk over an engine scene subtree and the node count of a subtree.
#include "core/SceneTreeWalk.h"

#include "ISceneNode.h"

void TraverseTree(zaz::scene::ISceneNode* root, TraverseFunction* f)
{
	f->execute(root);
	// Intended: crash: the copy holds a reference on every child, so that a visitor removing a node of this level
	// from further down cannot leave the walk with a freed node.
	const zaz::core::list<zaz::scene::ISceneNode*> children = root->getChildren();
	for (zaz::scene::ISceneNode* child : children)
		child->grab();
	for (zaz::scene::ISceneNode* child : children)
		TraverseTree(child, f);
	for (zaz::scene::ISceneNode* child : children)
		child->drop();
}

int RecursiveCount(zaz::scene::ISceneNode* node)
{
	int count = 1;
	for (zaz::scene::ISceneNode* child : node->getChildren())
		count += RecursiveCount(child);
	return count;
}
