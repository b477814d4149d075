// SimpleAnimatedWorldObject: a level object whose model one animator drives, one clip at a time.
#include "world/SimpleAnimatedWorldObject.h"

#include "effects/SceneNodeTraverseTools.h"

#include "ISceneNode.h"
#include "ITimelineController.h"
#include "collada/CSceneNodeAnimator.h"

// Loads a model, hangs one animator on its root node and steers playback through that animator's
// timeline. Without an animator or a timeline the playback methods do nothing and the getters give
// 0, false or an empty string. m_curAnim and m_isAnimPlaying record the chosen clip: SetAnim sets
// them, and the default callback clears them when a clip that does not loop ends.
SimpleAnimatedWorldObject::SimpleAnimatedWorldObject(int type)
	: LevelObject(type)
{
}

SimpleAnimatedWorldObject::~SimpleAnimatedWorldObject()
{
	releaseSceneNode();
	releaseAnimator();
}

void SimpleAnimatedWorldObject::releaseAnimator()
{
	if (m_pAnimator)
		m_pAnimator->drop();
	m_pAnimator = nullptr;
}

bool SimpleAnimatedWorldObject::Load(const char* model, const char* anim)
{
	// Intended: crash: a model that could not be built left no root node, and the animator was hung on it through null.
	if (!LevelObject::Load(model))
		return false;
	releaseAnimator();
	// With -1 here the next SetAnim applies its clip even when the new animator gives it the same
	// index as the old one.
	m_curAnim = -1;
	m_isAnimPlaying = false;
	m_animDatabase = zaz::collada::CColladaDatabase(anim);
	m_pAnimator = m_animDatabase.constructAnimator();
	// Old animators come off before the null test, so a failed build leaves the root with none.
	m_rootSceneNode->removeAnimators();
	if (!m_pAnimator)
		return false;
	m_rootSceneNode->addAnimator(m_pAnimator);
	return true;
}

zaz::scene::ITimelineController* SimpleAnimatedWorldObject::timeline() const
{
	return GetTimeline(m_pAnimator);
}

zaz::scene::ITimelineController* SimpleAnimatedWorldObject::GetTimeline(zaz::scene::ISceneNodeAnimator* animator)
{
	return animator ? animator->getTimelineCtrl() : nullptr;
}

void SimpleAnimatedWorldObject::Update(int dt)
{
	LevelObject::Update(dt);
}

void SimpleAnimatedWorldObject::SimpleAnimationCallback(zaz::scene::ITimelineController* timeline, void* data)
{
	auto* object = static_cast<SimpleAnimatedWorldObject*>(data);
	// A finished clip clears m_curAnim, so the same name can be played again; a looping one stays
	// current, and asking for it again does nothing.
	if (object && !timeline->getLoop())
	{
		object->m_isAnimPlaying = false;
		object->m_curAnim = -1;
	}
}

void SimpleAnimatedWorldObject::SetAnim(const char* animName, bool loop, float scale)
{
	if (!m_pAnimator || !timeline())
		return;
	const int index = m_pAnimator->getAnimationClipIndex(animName);
	// Only the index is compared: a call for the running clip with another loop or scale changes
	// neither.
	if (index == m_curAnim)
		return;
	m_pAnimator->setAnimationClip(index);
	m_curAnim = index;
	// An override stored by OverrideCallback reaches the timeline here, so it takes effect at the
	// next clip change, not at once.
	SetAnimationCallback(m_callback ? m_callback : &SimpleAnimationCallback, loop);
	timeline()->setScale(scale);
	PlayCurAnimFromStart();
	m_isAnimPlaying = true;
}

void SimpleAnimatedWorldObject::PlayCurAnimFromStart()
{
	if (zaz::scene::ITimelineController* t = timeline())
		t->jumpTo(t->m_StartMs);
}

float SimpleAnimatedWorldObject::GetAnimTotalTime()
{
	zaz::scene::ITimelineController* t = timeline();
	return t ? static_cast<float>(t->getCurrentClipLength()) : 0.0f;
}

float SimpleAnimatedWorldObject::GetAnimCurrentTime()
{
	zaz::scene::ITimelineController* t = timeline();
	// The control time is not counted from the clip's start, so the start is taken off: 1500 in a
	// clip that begins at 1200 gives 300.
	return t ? static_cast<float>(t->m_CtrlTime - t->getCurrentClipStart()) : 0.0f;
}

void SimpleAnimatedWorldObject::SetScale(float scale)
{
	if (zaz::scene::ITimelineController* t = timeline())
		t->setScale(scale);
}

void SimpleAnimatedWorldObject::SetAnimationCallback(AnimationCallback callback, bool loop)
{
	zaz::scene::ITimelineController* t = timeline();
	if (!t)
		return;
	t->setLoop(loop);
	t->m_pCallbackData = this;
	t->m_FxCallback = callback;
}

const char* SimpleAnimatedWorldObject::GetCurrentAnimName()
{
	zaz::scene::ITimelineController* t = timeline();
	const char* name = t && m_curAnim >= 0 ? t->getClipName(m_curAnim) : nullptr;
	return name ? name : "";
}

bool SimpleAnimatedWorldObject::IsLooping()
{
	zaz::scene::ITimelineController* t = timeline();
	return t && t->getLoop();
}

zaz::scene::ISceneNode* SimpleAnimatedWorldObject::FindSceneNode(const char* name) const
{
	return SceneNodeTraverseTools::FindSceneNode(m_rootSceneNode, name);
}
