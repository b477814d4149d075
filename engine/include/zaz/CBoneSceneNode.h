// zaz::scene::CBoneSceneNode: the bone node the skinned mesh makes for each joint.
#ifndef ZAZ_C_BONE_SCENE_NODE_H
#define ZAZ_C_BONE_SCENE_NODE_H

#include "IBoneSceneNode.h"

namespace zaz
{
namespace scene
{
class CBoneSceneNode : public IBoneSceneNode
{
public:
	//! Identity placement, mode EBAM_AUTOMATIC, skinning space EBSS_LOCAL, named boneName.
	CBoneSceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id = -1, u32 boneIndex = 0,
	               const c8* boneName = nullptr);

	u32 getBoneIndex() const override { return BoneIndex; }
	bool setAnimationMode(E_BONE_ANIMATION_MODE mode) override;
	E_BONE_ANIMATION_MODE getAnimationMode() const override { return AnimationMode; }
	void setSkinningSpace(E_BONE_SKINNING_SPACE space) override { SkinningSpace = space; }
	E_BONE_SKINNING_SPACE getSkinningSpace() const override { return SkinningSpace; }
	void updateAbsolutePositionOfAllChildren() override;

	//! The fixed box (-1, -1, -1)-(1, 1, 1).
	const core::aabbox3df& getBoundingBox() const override { return Box; }
	//! Runs the animators and the children's OnAnimate but leaves the absolute transformations alone:
	//! the animated mesh node brings bone subtrees up to date through updateAbsolutePositionOfAllChildren.
	void OnAnimate(u32 timeMs) override;

	//! The node's attributes, then "BoneIndex" and "AnimationMode".
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	//! "BoneIndex", "AnimationMode" and "BoneName", then the node's attributes, whose name wins.
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;

private:
	u32 BoneIndex;
	core::aabbox3df Box;
	E_BONE_ANIMATION_MODE AnimationMode = EBAM_AUTOMATIC;
	E_BONE_SKINNING_SPACE SkinningSpace = EBSS_LOCAL;
};
} // namespace scene
} // namespace zaz

#endif
