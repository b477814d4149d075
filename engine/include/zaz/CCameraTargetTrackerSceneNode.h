// zaz::scene::CCameraTargetTrackerSceneNode: a camera that keeps looking at another node.
#ifndef ZAZ_C_CAMERA_TARGET_TRACKER_SCENE_NODE_H
#define ZAZ_C_CAMERA_TARGET_TRACKER_SCENE_NODE_H

#include "CCameraSceneNode.h"

namespace zaz
{
namespace scene
{
class CCameraTargetTrackerSceneNode : public CCameraSceneNode
{
public:
	//! Holds a reference on the tracked node (null allowed) for the tracker's whole life.
	CCameraTargetTrackerSceneNode(s32 id, const core::vector3df& position, ISceneNode* tracked);
	~CCameraTargetTrackerSceneNode() override;

	//! Aims at the tracked node's world position; the view built at registration follows a frame later.
	void render(void* renderData) override;
	const ISceneNode* getTargetNode() const override { return Tracked; }
	ISceneNode* getTargetNode() override { return Tracked; }
	ESCENE_NODE_TYPE getType() const override { return ESNT_CAMERA_TARGET; }

private:
	ISceneNode* Tracked;
};
} // namespace scene
} // namespace zaz

#endif
