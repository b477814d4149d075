// zaz::collada::CCameraSceneNode: an engine camera whose projection comes from a stored camera record.
#ifndef ZAZ_C_COLLADA_CAMERA_SCENE_NODE_H
#define ZAZ_C_COLLADA_CAMERA_SCENE_NODE_H

#include "../CCameraSceneNode.h"
#include "collada/IAnimatableNode.h"
#include "collada/IObject.h"

namespace zaz
{
namespace collada
{
//! Looks along its node's negative Z axis, or at its target node once the root has found one.
class CCameraSceneNode : public scene::CCameraSceneNode, public IObject, public IAnimatableNode
{
public:
	CCameraSceneNode(const CColladaDatabase& collada, SCamera& camera);
	~CCameraSceneNode() override;

	const c8* getUID() const override { return UID; }
	scene::ESCENE_NODE_TYPE getType() const override { return scene::ESNT_COLLADA_CAMERA; }
	//! Aims at the target node's absolute position, or 100 units along the node's local -Z; the node's
	//! own rotation is left alone either way.
	void OnRegisterSceneNode() override;

	const scene::ISceneNode* getTargetNode() const { return m_pTargetNode; }
	scene::ISceneNode* getTargetNode() { return m_pTargetNode; }
	//! Aims at target (null for none), holding a reference on it unless it is the camera or above it.
	void setTargetNode(scene::ISceneNode* target);
	SCamera* getCameraRecord() const { return m_pCamera; }

	core::vector3df* getAnimatedPosition() override { return &Position; }
	core::quaternion* getAnimatedRotation() override { return &Rotation; }
	core::vector3df* getAnimatedScale() override { return &Scale; }

	//! The vertical field of view, in radians, of a horizontal one in degrees at an aspect ratio.
	static f32 verticalFieldOfView(f32 xfovDegrees, f32 aspectRatio);

private:
	bool isAncestorOrSelf(const scene::ISceneNode* node) const;

	scene::ISceneNode* m_pTargetNode = nullptr;
	bool m_HoldsTarget = false;
	SCamera* m_pCamera;
};
} // namespace collada
} // namespace zaz

#endif
