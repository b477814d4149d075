// zaz::collada::CAnimationTrackEx: the base of the shared value kinds: key search, hold or interpolate, key bounds.
#ifndef ZAZ_C_ANIMATION_TRACK_EX_H
#define ZAZ_C_ANIMATION_TRACK_EX_H

#include "collada/IAnimationTrackEx.h"

namespace zaz
{
namespace collada
{
//! Where a time falls among the keys of a sampler.
struct SKeyPosition
{
	//! The key found: the last key at or before the time, 0 before the first.
	s32 Key = 0;
	//! True when Key alone gives the value; otherwise Key and Key + 1 at Factor.
	bool Held = true;
	f32 Factor = 0.f;
};

class CAnimationTrackEx : public IAnimationTrackEx
{
public:
	//! How the kind's keys are stored in a sampler's output source.
	enum E_KEY_DATA
	{
		EKD_FLOAT, //!< fData
		EKD_BYTE,  //!< bData
		EKD_WORD   //!< 32-bit words
	};

	void getValue(const SAnimation& animation, s32 timeMs, void* out, bool interpolate) const override;
	void getValue(const SAnimation& animation, s32 timeMs, void* out, s32& keyIndex, bool interpolate) const override;
	void applyValue(const SAnimation& animation, s32 timeMs, void* target, bool interpolate) const override;
	void applyValue(const SAnimation& animation, s32 timeMs, void* target, s32& keyIndex,
	                bool interpolate) const override;
	void applyValue(const void* value, void* target) const override;

	virtual void getValue(const SAnimation& animation, s32 timeMs, void* out, f32 weight, bool interpolate) const;
	virtual void getValue(const SAnimation& animation, s32 timeMs, void* out, s32& keyIndex, f32 weight,
	                      bool interpolate) const;
	virtual void applyValue(const SAnimation& animation, s32 timeMs, void* target, f32 weight,
	                        bool interpolate) const;
	virtual void applyValue(const SAnimation& animation, s32 timeMs, void* target, s32& keyIndex, f32 weight,
	                        bool interpolate) const;
	//! Reads the target into value.
	virtual void retrieveValue(const void* target, void* value) const;

	//! Turns a stored default value (CColladaDatabase::getDefaultValue) into one value of the kind. The
	//! stored field can be smaller than a value (a light's byte colour, an effect's opacity), so each kind
	//! reads only what its channels' defaults hold; the base copies one value.
	virtual void getDefaultValue(const void* stored, void* value) const;
	//! Stores a stored default into a target as applying a value of it would.
	void applyDefaultValue(const void* stored, void* target) const;

	// ---- keys

	virtual E_KEY_DATA getKeyData() const { return EKD_FLOAT; }
	//! Elements of the output source per key.
	virtual u32 getKeyWidth() const { return 1; }
	//! Keys sampler samplerIndex can give: 0 when the sampler is missing, when its output is not of the
	//! kind's layout, else the smaller of the key times and the keys the output holds.
	s32 getKeyCount(const SAnimation& animation, u32 samplerIndex = 0) const;
	//! Finds where timeMs falls; false (nothing to sample) when the sampler has no usable key.
	bool locate(const SAnimation& animation, u32 samplerIndex, s32 timeMs, bool interpolate,
	            SKeyPosition& position) const;
	//! The key search over n ascending times: the last index i >= 1 with times[i] <= time, else 0.
	static s32 findKey(const s32* times, s32 n, s32 timeMs);

	//! The largest value any kind has, for values kept on the stack.
	static const u32 MAX_VALUE_SIZE = 32;

protected:
	~CAnimationTrackEx() = default;
	const f32* floatKey(const SAnimation& animation, s32 k, u32 samplerIndex = 0) const;
	const u8* byteKey(const SAnimation& animation, s32 k) const;
	const s32* wordKey(const SAnimation& animation, s32 k) const;
};
} // namespace collada
} // namespace zaz

#endif
