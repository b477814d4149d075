// The bone node: its modes, its attributes, and animation that leaves absolute updates to the mesh node.
#include "CBoneSceneNode.h"

#include "IAttributes.h"
#include "ISceneNodeAnimator.h"
#include "../SGrabbedSnapshot.h"

namespace zaz
{
namespace scene
{
const c8* const BoneAnimationModeNames[] = {"automatic", "animated", "unanimated", nullptr};

CBoneSceneNode::CBoneSceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id, u32 boneIndex, const c8* boneName)
    : IBoneSceneNode(parent, mgr, id), BoneIndex(boneIndex)
{
	setName(boneName);
}

bool CBoneSceneNode::setAnimationMode(E_BONE_ANIMATION_MODE mode)
{
	AnimationMode = mode;
	return true;
}

void CBoneSceneNode::OnAnimate(u32 timeMs)
{
	if (!isVisible())
		return;
	{
		SGrabbedSnapshot<ISceneNodeAnimator> animators(Animators);
		for (ISceneNodeAnimator* animator : animators)
			animator->animateNode(this, timeMs);
	}
	SGrabbedSnapshot<ISceneNode> children(Children);
	for (ISceneNode* child : children)
		child->OnAnimate(timeMs);
}

void CBoneSceneNode::updateAbsolutePositionOfAllChildren()
{
	// Depth first, parent before children, through an explicit stack: a deep joint chain must not
	// exhaust the call stack.
	core::array<ISceneNode*> pending;
	pending.push_back(this);
	while (!pending.empty())
	{
		ISceneNode* node = pending.getLast();
		pending.erase(pending.size() - 1);
		node->updateAbsolutePosition(false);
		const u32 firstChild = pending.size();
		for (ISceneNode* child : node->getChildren())
			pending.push_back(child);
		// Reverse the children just pushed so that the first child comes off the stack first.
		for (u32 a = firstChild, b = pending.size(); a + 1 < b; ++a, --b)
		{
			ISceneNode* t = pending[a];
			pending[a] = pending[b - 1];
			pending[b - 1] = t;
		}
	}
}

void CBoneSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	IBoneSceneNode::serializeAttributes(out, options);
	out->addInt("BoneIndex", static_cast<s32>(BoneIndex));
	out->addEnum("AnimationMode", static_cast<s32>(AnimationMode), BoneAnimationModeNames);
}

void CBoneSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	BoneIndex = static_cast<u32>(in->getAttributeAsInt("BoneIndex"));
	const s32 mode = in->getAttributeAsEnumeration("AnimationMode", BoneAnimationModeNames);
	if (mode >= 0 && mode < EBAM_COUNT)
		AnimationMode = static_cast<E_BONE_ANIMATION_MODE>(mode);
	setName(in->getAttributeAsString("BoneName"));
	IBoneSceneNode::deserializeAttributes(in, options);
}
} // namespace scene
} // namespace zaz
