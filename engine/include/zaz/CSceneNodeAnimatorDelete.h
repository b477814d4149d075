// zaz::scene::CSceneNodeAnimatorDelete: removes a node from the scene once a given time has passed.
#ifndef ZAZ_C_SCENE_NODE_ANIMATOR_DELETE_H
#define ZAZ_C_SCENE_NODE_ANIMATOR_DELETE_H

#include "ISceneNodeAnimator.h"

namespace zaz
{
namespace scene
{
class ISceneManager;

//! The node is queued for deletion in every pass after the deletion time, except while the scene
//! parameter "ZAZ_Editor" is true. The scene manager is not grabbed.
class CSceneNodeAnimatorDelete : public ISceneNodeAnimator
{
public:
	CSceneNodeAnimatorDelete(ISceneManager* manager, u32 when);

	void animateNode(ISceneNode* node, u32 timeMs) override;
	ESCENE_NODE_ANIMATOR_TYPE getType() const override { return ESNAT_DELETION; }
	ISceneNodeAnimator* createClone() override;

private:
	u32 DeleteTime;
	ISceneManager* SceneManager;
};
} // namespace scene
} // namespace zaz

#endif
