// zaz::scene::IBoneSceneNode: one joint of a skinned mesh in the scene graph, to attach nodes to or to pose it.
#ifndef ZAZ_I_BONE_SCENE_NODE_H
#define ZAZ_I_BONE_SCENE_NODE_H

#include "ISceneNode.h"

namespace zaz
{
namespace scene
{
//! Stored and saved only; nothing acts on it.
enum E_BONE_ANIMATION_MODE
{
	EBAM_AUTOMATIC = 0,
	EBAM_ANIMATED,
	EBAM_UNANIMATED,
	EBAM_COUNT
};

//! The names of the animation modes in attribute files, in value order, ending with null.
extern const c8* const BoneAnimationModeNames[];

//! How the skinned mesh combines a bone node's transform taken into its joint.
enum E_BONE_SKINNING_SPACE
{
	//! Relative to the parent joint.
	EBSS_LOCAL = 0,
	//! As the joint's global transform, ignoring the parent.
	EBSS_GLOBAL,
	EBSS_COUNT
};

//! The node's relative position and rotation are its joint's local transform: the skinned mesh writes
//! them from the animation or reads them to pose the skin.
class IBoneSceneNode : public ISceneNode
{
public:
	IBoneSceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id = -1) : ISceneNode(parent, mgr, id) {}

	//! The node's name, which is the joint's.
	virtual const c8* getBoneName() const { return getName(); }
	//! The joint's number in its skinned mesh.
	virtual u32 getBoneIndex() const = 0;
	//! Stores the mode; always true.
	virtual bool setAnimationMode(E_BONE_ANIMATION_MODE mode) = 0;
	virtual E_BONE_ANIMATION_MODE getAnimationMode() const = 0;
	virtual void setSkinningSpace(E_BONE_SKINNING_SPACE space) = 0;
	virtual E_BONE_SKINNING_SPACE getSkinningSpace() const = 0;
	//! Brings the absolute transformations of this node and its whole subtree up to date, parents first.
	virtual void updateAbsolutePositionOfAllChildren() = 0;

	//! A bone draws nothing.
	void render(void*) override {}

	//! The key-search hints of the joint, copied to and from it by the skinned mesh; -1 for none.
	s32 positionHint = -1;
	s32 scaleHint = -1;
	s32 rotationHint = -1;
};
} // namespace scene
} // namespace zaz

#endif
