// zaz::collada::CSceneNodeAnimatorSet: an animator that plays one library of an animation set on its own timeline.
#ifndef ZAZ_C_SCENE_NODE_ANIMATOR_SET_H
#define ZAZ_C_SCENE_NODE_ANIMATOR_SET_H

#include "collada/CAnimationSet.h"
#include "collada/ISceneNodeAnimator.h"

namespace zaz
{
namespace collada
{
//! A channel the current library does not animate shows that library's default value; an animated one
//! starts from its default and is overwritten by the sample.
class CSceneNodeAnimatorSet : public ISceneNodeAnimator
{
public:
	//! set must be compiled.
	explicit CSceneNodeAnimatorSet(CAnimationSet* set);
	~CSceneNodeAnimatorSet() override;

	//! Plays library i: its clips (clip 0) or the keys of its first animation, and its events. An index
	//! outside the set changes nothing.
	void setCurrentAnimation(s32 i);
	s32 getCurrentAnimation() const { return m_CurrentAnimation; }
	s32 getAnimationCount() const { return m_pAnimationSet->getAnimationCount(); }
	s32 getAnimationStart(s32 i) const { return m_pAnimationSet->getAnimationStart(i); }
	s32 getAnimationEnd(s32 i) const { return m_pAnimationSet->getAnimationEnd(i); }
	s32 getAnimationLength(s32 i) const { return m_pAnimationSet->getAnimationLength(i); }
	//! Id of library i's first visual scene, or "".
	const c8* getAnimationVisualSceneID(s32 i) const;

	void animateNode(scene::ISceneNode*, u32 timeMs) override { applyAnimationValues(timeMs); }
	void computeAnimationValues(u32 timeMs) override { sample(timeMs, false); }
	void applyAnimationValues(u32 timeMs) override { sample(timeMs, true); }

	const SChannel* getAnimationTrack(s32 i) override { return m_pAnimationSet->getAnimationTrack(i); }
	const IAnimationTrackEx* getAnimationTrackEx(s32 i) override { return m_pAnimationSet->getAnimationTrackEx(i); }
	using ISceneNodeAnimator::setTarget;
	void setTarget(s32 i, void* target) override;
	const c8* getBindURI(s32 i) override;
	s32 getTargetCount() override { return static_cast<s32>(m_pAnimationSet->getAnimatedTrackCount()); }
	s32 getTargetSize(s32 i) override;
	s32 getTargetsSize() override;

	CAnimationSet* m_pAnimationSet;
	core::array<void*> m_Targets;
	core::array<s32> m_KeyCursors;
	s32 m_FirstBinding = 0;
	s32 m_CurrentAnimation = 0;

private:
	void sample(u32 timeMs, bool apply);
};
} // namespace collada
} // namespace zaz

#endif
