// zaz::collada::CAnimationTrack: one stored animation sampled through its value kind; held by an animator.
#ifndef ZAZ_C_ANIMATION_TRACK_H
#define ZAZ_C_ANIMATION_TRACK_H

#include "IReferenceCounted.h"
#include "collada/CAnimationTrackEx.h"

namespace zaz
{
namespace collada
{
//! The track does not own its animation: the scene image stays cached while the animator that holds the
//! track keeps a database handle. Sampling never changes the track.
class CAnimationTrack : public virtual IReferenceCounted
{
public:
	CAnimationTrack(SAnimation& animation, const CAnimationTrackEx& kind) : m_Animation(animation), m_Kind(kind) {}
	~CAnimationTrack() override = default;

	//! The track of the animation's first channel kind (one reference, the caller's); null for kinds
	//! that have no track.
	static CAnimationTrack* create(SAnimation& animation);

	s32 getValueSize() const { return m_Kind.getValueSize(); }
	void getBlendedValue(const void* values, const f32* weights, s32 count, void* out) const
	{
		m_Kind.getBlendedValue(values, weights, count, out);
	}
	void applyBlendedValue(const void* values, const f32* weights, s32 count, void* target) const
	{
		m_Kind.applyBlendedValue(values, weights, count, target);
	}
	void getKeyBasedValue(s32 k0, s32 k1, f32 t, void* out) const { m_Kind.getKeyBasedValue(m_Animation, k0, k1, t, out); }
	void getKeyBasedValue(s32 k, void* out) const { m_Kind.getKeyBasedValue(m_Animation, k, out); }
	void applyKeyBasedValue(s32 k0, s32 k1, f32 t, void* target) const
	{
		m_Kind.applyKeyBasedValue(m_Animation, k0, k1, t, target);
	}
	void applyKeyBasedValue(s32 k, void* target) const { m_Kind.applyKeyBasedValue(m_Animation, k, target); }

	//! The shared kind of the same channel kind; null for image lists, which have none.
	virtual const CAnimationTrackEx* getAnimationTrackEx() const { return &m_Kind; }

	// ---- the value at a time (key search, then the key held or two interpolated)
	virtual void getValue(s32 timeMs, void* out, bool interpolate) const
	{
		m_Kind.getValue(m_Animation, timeMs, out, interpolate);
	}
	void applyValue(s32 timeMs, void* target, bool interpolate) const
	{
		m_Kind.applyValue(m_Animation, timeMs, target, interpolate);
	}
	virtual void getValue(s32 timeMs, void* out, s32& keyIndex, bool interpolate) const
	{
		m_Kind.getValue(m_Animation, timeMs, out, keyIndex, interpolate);
	}
	virtual void applyValue(s32 timeMs, void* target, s32& keyIndex, bool interpolate) const
	{
		m_Kind.applyValue(m_Animation, timeMs, target, keyIndex, interpolate);
	}
	void getValue(s32 timeMs, void* out, f32 weight, bool interpolate) const
	{
		m_Kind.getValue(m_Animation, timeMs, out, weight, interpolate);
	}
	void getValue(s32 timeMs, void* out, s32& keyIndex, f32 weight, bool interpolate) const
	{
		m_Kind.getValue(m_Animation, timeMs, out, keyIndex, weight, interpolate);
	}
	void applyValue(s32 timeMs, void* target, f32 weight, bool interpolate) const
	{
		m_Kind.applyValue(m_Animation, timeMs, target, weight, interpolate);
	}
	virtual void applyValue(s32 timeMs, void* target, s32& keyIndex, f32 weight, bool interpolate) const
	{
		m_Kind.applyValue(m_Animation, timeMs, target, keyIndex, weight, interpolate);
	}

	const SAnimation& getAnimation() const { return m_Animation; }
	//! The channel that names the target (the animation's first); null for an animation without one.
	const SChannel* getChannel() const { return m_Animation.firstChannel(); }
	//! First and last key times of the first sampler; false when it has no key.
	bool getKeyRange(s32& first, s32& last) const;

protected:
	SAnimation& m_Animation;
	const CAnimationTrackEx& m_Kind;
};

namespace animation_track
{
//! The frames of an image list. The ordinary time operations sample the unwrapped time (the animator's
//! timeline loops the scene); the two wrapping operations loop the list by its own total time.
class CImageFileList : public CAnimationTrack
{
public:
	explicit CImageFileList(SAnimation& animation);

	const CAnimationTrackEx* getAnimationTrackEx() const override { return nullptr; }
	using CAnimationTrack::getValue;
	//! The frame at timeMs modulo the total time (a total of 0 or less does not wrap), always held.
	virtual void getValue(s32 timeMs, void* out) const;
	//! As above; keyIndex is left as it was.
	virtual void getValue(s32 timeMs, void* out, s32& keyIndex) const;

	//! The last time of the animation's first source, read when the track is made.
	const s32 m_TotalTime;
};

//! A texture transform's track writes its matrix only when applied: its value is five floats while its
//! target is a material, so getting a value into the target leaves the material as it is.
class CTextureTransform : public CAnimationTrack
{
public:
	explicit CTextureTransform(SAnimation& animation);

	using CAnimationTrack::getValue;
	void getValue(s32, void*, s32&, bool) const override {}
};
} // namespace animation_track
} // namespace collada
} // namespace zaz

#endif
