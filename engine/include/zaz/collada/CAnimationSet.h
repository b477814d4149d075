// zaz::collada::CAnimationSet: animation files gathered under one list of channels, so any of them drives the
// same targets.
#ifndef ZAZ_C_ANIMATION_SET_H
#define ZAZ_C_ANIMATION_SET_H

#include "IReferenceCounted.h"
#include "collada/CAnimationTrackEx.h"
#include "collada/CColladaDatabase.h"
#include "zazArray.h"

namespace zaz
{
namespace collada
{
//! What compile does with a channel that some library can neither animate nor give a default for.
enum E_MISMATCH_BEHAVIOR
{
	EMB_REMOVE_CHANNEL = 0, //!< the channel leaves the set
	EMB_KEEP_CHANNEL = 1    //!< the channel stays; playing that library leaves its target as it was
};

class CAnimationSet : public virtual IReferenceCounted
{
public:
	//! How library l supplies channel c.
	struct SBinding
	{
		//! 2 when the library animates the channel, 1 when it gives at most a default.
		s32 type;
		//! The library's stored unanimated value of the target, or null.
		void* defaultValue;
		//! The library's animation of the channel when type is 2.
		SAnimation* animation;
	};

	~CAnimationSet() override = default;

	//! The index of the channel equal to animation's first channel (kind, component and target), added
	//! when new; -1 when the kind has no shared value kind.
	virtual s32 addAnimation(const SAnimation* animation);
	virtual void remAnimation(const SAnimation*) {}
	virtual const SChannel* getChannel(u32 i) const { return i < m_Channels.size() ? m_Channels[i] : nullptr; }
	virtual void setMismatchBehavior(E_MISMATCH_BEHAVIOR behavior) { m_MismatchBehavior = behavior; }
	virtual const SChannel* getAnimationTrack(s32 i) const { return getChannel(static_cast<u32>(i)); }
	virtual const CAnimationTrackEx* getAnimationTrackEx(s32 i) const
	{
		return i >= 0 && static_cast<u32>(i) < m_Tracks.size() ? m_Tracks[i] : nullptr;
	}
	//! Appends a handle on library (which keeps its file loaded); its index.
	virtual s32 addAnimationLibrary(const CColladaDatabase& library);
	virtual void remAnimationLibrary(CColladaDatabase&) {}
	virtual void remAnimationLibrary(s32) {}
	//! Gathers the channels of every library and how each library supplies each of them.
	virtual void compile();

	s32 getAnimationCount() const { return static_cast<s32>(m_Libraries.size()); }
	u32 getAnimatedTrackCount() const { return m_AnimatedTrackCount; }
	const CColladaDatabase* getDatabase(s32 i) const;
	//! Binding of library l and channel c at l x getAnimatedTrackCount() + c; null outside.
	const SBinding* getBinding(s32 i) const;
	//! First and last key time of library i's first animation, and their difference; 0 without one.
	s32 getAnimationStart(s32 i) const;
	s32 getAnimationEnd(s32 i) const;
	s32 getAnimationLength(s32 i) const { return getAnimationEnd(i) - getAnimationStart(i); }

	E_MISMATCH_BEHAVIOR m_MismatchBehavior = EMB_REMOVE_CHANNEL;
	core::array<const SChannel*> m_Channels;
	core::array<const CAnimationTrackEx*> m_Tracks;
	core::array<CColladaDatabase> m_Libraries;
	core::array<SBinding> m_Bindings;
	u32 m_AnimatedTrackCount = 0;

private:
	//! Whether library supplies channel at all, by an animation or a default.
	static bool supplies(const CColladaDatabase& library, const SChannel* channel);
	//! Key times of library i's first animation, or false.
	bool firstAnimationKeys(s32 i, s32& first, s32& last) const;
};
} // namespace collada
} // namespace zaz

#endif
