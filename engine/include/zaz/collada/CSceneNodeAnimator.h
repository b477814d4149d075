// zaz::collada::CSceneNodeAnimator: the animator of one scene file: its tracks, bound to targets by URI, sampled
// each frame at the time of its timeline.
#ifndef ZAZ_C_SCENE_NODE_ANIMATOR_H
#define ZAZ_C_SCENE_NODE_ANIMATOR_H

#include "collada/CAnimationTrack.h"
#include "collada/CTimelineController.h"
#include "collada/IObject.h"
#include "collada/ISceneNodeAnimator.h"
#include "zazArray.h"

namespace zaz
{
namespace collada
{
class CSceneNodeAnimator : public ISceneNodeAnimator, public IObject
{
public:
	//! One track and where its value goes.
	struct SBinding
	{
		//! Held (one reference).
		CAnimationTrack* track;
		//! Null while unbound.
		void* target;
		//! The key the track found last.
		s32 lastKey;
	};

	//! clips: the file's clip library; with at least one clip the timeline plays clip 0, otherwise the
	//! range of the tracks' keys.
	CSceneNodeAnimator(const CColladaDatabase& collada, const SLibraryAnimationClips& clips);
	~CSceneNodeAnimator() override;

	//! Grabs track and widens the key range by its keys.
	void addAnimationTrack(CAnimationTrack* track);
	//! Drops track's binding; nothing when it has none. The key range stays.
	void removeAnimationTrack(CAnimationTrack* track);

	void animateNode(scene::ISceneNode* node, u32 timeMs) override;
	void updateTime(u32 timeMs) override;
	//! Writes each track's value into its target with the get operations.
	void computeAnimationValues(u32 timeMs) override;
	//! Applies each track's value to its target.
	void applyAnimationValues(u32 timeMs) override;

	const SChannel* getAnimationTrack(s32 i) override;
	const IAnimationTrackEx* getAnimationTrackEx(s32 i) override;
	using ISceneNodeAnimator::setTarget;
	void setTarget(s32 i, void* target) override;
	const c8* getBindURI(s32 i) override;
	s32 getTargetCount() override { return static_cast<s32>(m_Bindings.size()); }
	s32 getTargetSize(s32 i) override;
	s32 getTargetsSize() override;

	f32 m_Weight = 1.0f;
	bool m_IsSampled;
	s32 m_FirstKeyMs = 0;
	s32 m_LastKeyMs = 0;
	const SLibraryAnimationClips* m_pClips;
	core::array<SBinding> m_Bindings;

private:
	bool hasWork() const { return !m_Bindings.empty() || m_pEventsManager; }
	void sample(u32 timeMs, bool apply);
	SBinding* binding(s32 i) { return i >= 0 && static_cast<u32>(i) < m_Bindings.size() ? &m_Bindings[i] : nullptr; }
};
} // namespace collada
} // namespace zaz

#endif
