// The delete animator.
#include "CSceneNodeAnimatorDelete.h"

#include "IAttributes.h"
#include "ISceneManager.h"

namespace zaz
{
namespace scene
{
// Queues its node for deletion on a frame later than DeleteTime, unless the scene's ZAZ_Editor
// parameter is set.
CSceneNodeAnimatorDelete::CSceneNodeAnimatorDelete(ISceneManager* manager, u32 when)
    : DeleteTime(when), SceneManager(manager)
{
}

void CSceneNodeAnimatorDelete::animateNode(ISceneNode* node, u32 timeMs)
{
	if (!node || timeMs <= DeleteTime || !SceneManager)
		return;
	if (SceneManager->getParameters()->getAttributeAsBool("ZAZ_Editor"))
		return;
	// The node is queued rather than removed here, as it is still being animated.
	SceneManager->addToDeletionQueue(node);
}

ISceneNodeAnimator* CSceneNodeAnimatorDelete::createClone()
{
	return new CSceneNodeAnimatorDelete(SceneManager, DeleteTime);
}
} // namespace scene
} // namespace zaz
