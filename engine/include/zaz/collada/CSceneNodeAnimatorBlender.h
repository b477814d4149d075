// zaz::collada::CSceneNodeAnimatorBlender: mixes the values of child animators by weights into the scene's targets.
#ifndef ZAZ_C_SCENE_NODE_ANIMATOR_BLENDER_H
#define ZAZ_C_SCENE_NODE_ANIMATOR_BLENDER_H

#include "collada/ISceneNodeAnimator.h"
#include "zazArray.h"

namespace zaz
{
namespace collada
{
//! The children (animator sets over one animation set) write their values into a blend buffer laid out
//! at compile: for each target, every child's value in child order. The blender has no timeline of its
//! own; a child with weight 0 is not advanced.
class CSceneNodeAnimatorBlender : public ISceneNodeAnimator
{
public:
	~CSceneNodeAnimatorBlender() override;

	//! Appends a child (grabbed). Children are appended before compile.
	void addAnimator(ISceneNodeAnimator* child);
	//! Lays out the blend buffer (buffer, which must hold the layout already, or an own one), points the
	//! children's targets into it, sets every weight to 0 and binds the real targets when bound.
	virtual void compile(core::array<u8>* buffer);

	void animateNode(scene::ISceneNode*, u32 timeMs) override { applyAnimationValues(timeMs); }
	void computeAnimationValues(u32 timeMs) override { blend(timeMs, false); }
	void applyAnimationValues(u32 timeMs) override { blend(timeMs, true); }

	// Tracks are those of the first child.
	const SChannel* getAnimationTrack(s32 i) override;
	const IAnimationTrackEx* getAnimationTrackEx(s32 i) override;
	using ISceneNodeAnimator::setTarget;
	void setTarget(s32 i, void* target) override;
	const c8* getBindURI(s32 i) override;
	s32 getTargetCount() override;
	s32 getTargetSize(s32 i) override;
	s32 getTargetsSize() override;
	u32 getLength() const override;

	bool m_NeedsCompile = false;
	core::array<ISceneNodeAnimator*> m_Animators;
	core::array<f32> m_Weights;
	core::array<u8> m_Buffer;
	core::array<void*> m_ValuePtrs;
	core::array<void*> m_Targets;

private:
	ISceneNodeAnimator* firstChild() const { return m_Animators.empty() ? nullptr : m_Animators[0]; }
	//! Makes the weights sum to 1; all 0 gives the first child weight 1.
	void normaliseWeights();
	void blend(u32 timeMs, bool apply);
};
} // namespace collada
} // namespace zaz

#endif
