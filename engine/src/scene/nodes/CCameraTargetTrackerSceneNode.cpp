// The target tracker: a camera whose target follows another node's world position in the same frame.
#include "CCameraTargetTrackerSceneNode.h"

namespace zaz
{
namespace scene
{
CCameraTargetTrackerSceneNode::CCameraTargetTrackerSceneNode(s32 id, const core::vector3df& position,
                                                             ISceneNode* tracked)
    : CCameraSceneNode(id, position, core::vector3df(0, 0, 100)), Tracked(tracked)
{
	if (Tracked)
		Tracked->grab();
}

CCameraTargetTrackerSceneNode::~CCameraTargetTrackerSceneNode()
{
	if (Tracked)
		Tracked->drop();
}

void CCameraTargetTrackerSceneNode::OnRegisterSceneNode()
{
	// The target is taken here, not while rendering, so that the view built in this registration already
	// looks at where the node is now; the camera's own rotation is left to its placement.
	if (Tracked && IsVisible)
		Target = Tracked->getAbsolutePosition();
	CCameraSceneNode::OnRegisterSceneNode();
}
} // namespace scene
} // namespace zaz
