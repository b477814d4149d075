// zaz::scene::CEmptySceneNode: a node that only groups children under a small fixed box.
#ifndef ZAZ_C_EMPTY_SCENE_NODE_H
#define ZAZ_C_EMPTY_SCENE_NODE_H

#include "ISceneNode.h"

namespace zaz
{
namespace scene
{
class CEmptySceneNode : public ISceneNode
{
public:
	//! A node in a scene: it draws nothing, so it is never culled.
	CEmptySceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id) : ISceneNode(parent, mgr, id)
	{
		setAutomaticCulling(EAC_OFF);
	}
	explicit CEmptySceneNode(s32 id) : ISceneNode(id) {}

	void render(void*) override {}
	const core::aabbox3df& getBoundingBox() const override { return Box; }
	ESCENE_NODE_TYPE getType() const override { return ESNT_EMPTY; }

	//! A copy attached to newParent (this node's parent when null) with newManager (this node's manager
	//! when null) for itself and its cloned children. With a parent the parent holds the copy; without
	//! one the caller owns it.
	virtual ISceneNode* clone(ISceneNode* newParent, ISceneManager* newManager);

private:
	core::aabbox3df Box = core::aabbox3df(-1, -1, -1, 1, 1, 1);
};
} // namespace scene
} // namespace zaz

#endif
