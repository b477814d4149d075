// Scene-file animators: target binding by URI, the timeline update and the events it passes.
#include "collada/ISceneNodeAnimator.h"
#include "ISceneNode.h"
#include "collada/IAnimatableNode.h"
#include "collada/IAnimationBindingRoot.h"

#include <cstring>

namespace zaz
{
namespace collada
{
// Connects animation channels to the memory they animate and passes timeline progress on to an
// events manager. onBind() stores a node, then forceBind() has resolveTarget() turn each channel's
// URI and type into a pointer, which goes to setTarget(). Unbinding sets those pointers back to
// null. The stored node is the starting point of every lookup, so resolveTarget() needs it to be
// set.
ISceneNodeAnimator::~ISceneNodeAnimator()
{
	if (m_pEventsManager)
		m_pEventsManager->drop();
}

void ISceneNodeAnimator::setEventsManager(CEventsManager* manager)
{
	// Grabbing before dropping keeps the manager alive when the one already held is passed in
	// again.
	if (manager)
		manager->grab();
	if (m_pEventsManager)
		m_pEventsManager->drop();
	m_pEventsManager = manager;
}

void ISceneNodeAnimator::updateTime(u32 timeMs)
{
	scene::ITimelineController* timeline = getTimelineCtrl();
	if (!timeline)
		return;
	// Read before update() overwrites it, so that the events manager gets both ends of the time
	// step.
	const s32 oldMs = timeline->m_CtrlTime;
	timeline->update(static_cast<s32>(timeMs));
	if (m_pEventsManager)
		m_pEventsManager->fireEvents(oldMs, timeline->m_CtrlTime, timeline->getCurrentClipStart(),
		                             timeline->getCurrentClipEnd());
}

s32 ISceneNodeAnimator::getAnimationTime(u32 timeMs)
{
	if (const scene::ITimelineController* timeline = getTimelineCtrl())
		return timeline->m_CtrlTime;
	// Without a timeline the time repeats over the length: 2500 ms with a length of 1000 gives
	// 500. A length of zero or less gives 0 and avoids a division by zero.
	return m_Length > 0 ? static_cast<s32>(timeMs % static_cast<u32>(m_Length)) : 0;
}

// ---- binding

void ISceneNodeAnimator::onBind(scene::ISceneNode* node)
{
	if (node == m_BoundNode)
		return;
	m_BoundNode = node;
	if (getTargetCount() > 0)
		forceBind();
}

void ISceneNodeAnimator::onUnbind(scene::ISceneNode* node)
{
	if (node)
		forceUnbind(node->getUID());
}

void ISceneNodeAnimator::forceUnbind(const c8* name)
{
	// No early exit, because several channels, such as position and rotation, can name the same
	// node.
	for (s32 i = 0; i < getTargetCount(); ++i)
		if (strcmp(getBindURI(i), name) == 0)
			setTarget(i, nullptr);
}

void ISceneNodeAnimator::forceUnbindAll()
{
	grab(); // a node that lets go of this animator may hold its last reference
	for (s32 i = 0; i < getTargetCount(); ++i)
	{
		if (m_BoundNode)
			if (scene::ISceneNode* node = m_BoundNode->getSceneNodeFromUID(getBindURI(i)))
				node->removeBindedAnimator(this);
		setTarget(i, nullptr);
	}
	// Cleared only after the loop, which still looks up nodes through it. The drop() that follows
	// may delete this animator, so no member may be touched after it.
	m_BoundNode = nullptr;
	drop();
}

void ISceneNodeAnimator::forceBind()
{
	if (!m_BoundNode)
		return;
	for (s32 i = 0; i < getTargetCount(); ++i)
	{
		const SChannel* channel = getAnimationTrack(i);
		setTarget(i, channel ? resolveTarget(*channel) : nullptr);
	}
}

void* ISceneNodeAnimator::resolveTarget(const SChannel& channel)
{
	const c8* uri = channel.target.c_str();
	const s32 type = channel.type;
	// These range tests depend on the order of the channel type enumerators; inserting or moving
	// one can change which branch a channel takes.
	const bool nodeTransform = (type >= SChannel::CT_POSITION && type <= SChannel::CT_ROTATION) ||
	                           type == SChannel::CT_ROTATION_W ||
	                           (type >= SChannel::CT_SCALE && type <= SChannel::CT_SCALE_Z);
	if (nodeTransform || type == SChannel::CT_VISIBILITY)
	{
		scene::ISceneNode* node = m_BoundNode->getSceneNodeFromUID(uri);
		if (!node)
			return nullptr;
		// The node is told of this animator so that the link can be undone from either side;
		// forceUnbindAll() removes it again.
		node->addBindedAnimator(this);
		if (type == SChannel::CT_VISIBILITY)
			return node;
		IAnimatableNode* animatable = dynamic_cast<IAnimatableNode*>(node);
		if (!animatable)
			return nullptr;
		// The upper bound is enough here, as visibility has returned and the other types start at
		// CT_POSITION. A single-axis channel gets the address of the whole position too, not of
		// its own component.
		if (type <= SChannel::CT_POSITION_Z)
		{
			node->setIsAnimated(scene::ESNAF_POSITION, true);
			return animatable->getAnimatedPosition();
		}
		if (type == SChannel::CT_ROTATION || type == SChannel::CT_ROTATION_W)
		{
			node->setIsAnimated(scene::ESNAF_ROTATION, true);
			return animatable->getAnimatedRotation();
		}
		node->setIsAnimated(scene::ESNAF_SCALE, true);
		return animatable->getAnimatedScale();
	}
	// The remaining kinds do not live on a node found by URI; the bound node itself has to provide
	// them, or the target stays null.
	IAnimationBindingRoot* root = dynamic_cast<IAnimationBindingRoot*>(m_BoundNode);
	if (!root)
		return nullptr;
	if (type == SChannel::CT_MORPHING_WEIGHT)
		return root->getMorphTargetWeight(uri, channel.reserved0);
	if (type == SChannel::CT_IFL)
		return root->getImageFrame(uri);
	if (type == SChannel::CT_LIGHT_COLOR)
		return root->getLightDiffuseColor(uri);
	const bool materialKind = (type >= SChannel::CT_EFFECT_DIFFUSE && type <= SChannel::CT_EFFECT_TRANSPARENCY) ||
	                          (type >= SChannel::CT_EFFECT_AMBIENT && type <= SChannel::CT_EFFECT_EMISSION_A) ||
	                          (type >= SChannel::CT_EFFECT_TRANSFORM_OFFSET_U &&
	                           type <= SChannel::CT_EFFECT_TRANSFORM_SCALE_V);
	return materialKind ? root->getEffectMaterial(uri) : nullptr;
}

// ---- targets by channel

bool ISceneNodeAnimator::isCompatible(s32 i, const SChannel& channel)
{
	const SChannel* own = getAnimationTrack(i);
	if (!own || strcmp(getBindURI(i), channel.target.c_str()) != 0)
		return false;
	// One URI can have several morph weights, told apart by reserved0: a channel with 2 there does
	// not match one with 3.
	if (channel.type == SChannel::CT_MORPHING_WEIGHT)
		return own->type == channel.type && own->reserved0 == channel.reserved0;
	return own->type == channel.type;
}

bool ISceneNodeAnimator::hasCompatibleTarget(const SChannel& channel)
{
	for (s32 i = 0; i < getTargetCount(); ++i)
		if (isCompatible(i, channel))
			return true;
	return false;
}

bool ISceneNodeAnimator::setCompatibleTarget(const SChannel& channel, void* target)
{
	for (s32 i = 0; i < getTargetCount(); ++i)
		if (isCompatible(i, channel))
		{
			setTarget(i, target);
			return true;
		}
	return false;
}

void ISceneNodeAnimator::setTarget(const c8* uri, void* target)
{
	// Stops at the first channel with this URI, unlike forceUnbind(), which goes through them all.
	for (s32 i = 0; i < getTargetCount(); ++i)
		if (strcmp(getBindURI(i), uri) == 0)
		{
			setTarget(i, target);
			return;
		}
}

} // namespace collada
} // namespace zaz
