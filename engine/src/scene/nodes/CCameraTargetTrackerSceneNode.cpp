// The target tracker: a camera whose target follows another node's world position.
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

void CCameraTargetTrackerSceneNode::render(void* renderData)
{
	if (Tracked)
	{
		Target = Tracked->getAbsolutePosition();
		updateAbsolutePosition(false);
		// The difference to the target, read as Euler angles in radians, is stored as the node's rotation;
		// no change flag is raised, so the relative matrix takes it only at its next rebuild.
		Rotation = quaternionFromEulerRadians(Target - getAbsolutePosition());
	}
	CCameraSceneNode::render(renderData);
}

} // namespace scene
} // namespace zaz
