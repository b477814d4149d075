// The empty node's copy into a new parent and scene manager.
#include "CEmptySceneNode.h"

namespace zaz
{
namespace scene
{
ISceneNode* CEmptySceneNode::clone(ISceneNode* newParent, ISceneManager* newManager)
{
	if (!newParent)
		newParent = Parent;
	if (!newManager)
		newManager = SceneManager;
	CEmptySceneNode* copy = new CEmptySceneNode(newParent, newManager, ID);
	copy->cloneMembers(this);
	copy->Box = Box;
	// Copying the members leaves the copy without a manager; it sits in newManager's tree, so it and its
	// cloned children take that manager back.
	copy->setSceneManager(newManager);
	if (newParent)
		copy->drop();
	return copy;
}
} // namespace scene
} // namespace zaz
