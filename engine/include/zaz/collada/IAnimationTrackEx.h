// zaz::collada::IAnimationTrackEx: the stateless value kind of an animation channel, given the animation with every call.
#ifndef ZAZ_I_ANIMATION_TRACK_EX_H
#define ZAZ_I_ANIMATION_TRACK_EX_H

#include "collada/SColladaAnimation.h"

namespace zaz
{
namespace collada
{
//! Values are blocks of getValueSize() bytes in the kind's layout; targets are the addresses of the
//! animated objects (a vector, a quaternion, a float, a scene node, a material, a light colour).
//! Weighted operations fold a sample into the value already in out: weight 1 gives the sample, weight 0
//! leaves out alone; a kind that has none leaves out unchanged. Times are milliseconds.
class IAnimationTrackEx
{
public:
	//! Bytes of one value.
	virtual s32 getValueSize() const = 0;

	// ---- blends of count values, value i with weights[i]
	virtual void getBlendedValue(const void* values, const f32* weights, s32 count, void* out) const = 0;
	virtual void applyBlendedValue(const void* values, const f32* weights, s32 count, void* target) const
	{
		getBlendedValue(values, weights, count, target);
	}

	// ---- keys: between k0 and k1 at factor t, or key k alone
	virtual void getKeyBasedValue(const SAnimation& animation, s32 k0, s32 k1, f32 t, void* out) const = 0;
	virtual void getKeyBasedValue(const SAnimation& animation, s32 k, void* out) const = 0;
	virtual void getBlendedValue(const void*, const f32*, s32, void*, f32 /*weight*/) const {}
	virtual void getKeyBasedValue(const SAnimation&, s32, s32, f32, void*, f32 /*weight*/) const {}
	virtual void getKeyBasedValue(const SAnimation&, s32, void*, f32 /*weight*/) const {}
	virtual void applyKeyBasedValue(const SAnimation& animation, s32 k0, s32 k1, f32 t, void* target) const
	{
		getKeyBasedValue(animation, k0, k1, t, target);
	}
	virtual void applyKeyBasedValue(const SAnimation& animation, s32 k, void* target) const
	{
		getKeyBasedValue(animation, k, target);
	}
	virtual void applyBlendedValue(const void*, const f32*, s32, void*, f32 /*weight*/) const {}
	virtual void applyKeyBasedValue(const SAnimation&, s32, s32, f32, void*, f32 /*weight*/) const {}
	virtual void applyKeyBasedValue(const SAnimation&, s32, void*, f32 /*weight*/) const {}

	// ---- the value at a time: key search, then one key held or two interpolated
	virtual void getValue(const SAnimation& animation, s32 timeMs, void* out, bool interpolate) const = 0;
	virtual void applyValue(const SAnimation& animation, s32 timeMs, void* target, bool interpolate) const
	{
		getValue(animation, timeMs, target, interpolate);
	}
	//! keyIndex receives the key found (its previous value is never read).
	virtual void getValue(const SAnimation& animation, s32 timeMs, void* out, s32& keyIndex,
	                      bool interpolate) const = 0;
	virtual void applyValue(const SAnimation& animation, s32 timeMs, void* target, s32& keyIndex,
	                        bool interpolate) const
	{
		getValue(animation, timeMs, target, keyIndex, interpolate);
	}

	//! Stores one value into a target.
	virtual void applyValue(const void* value, void* target) const = 0;

protected:
	~IAnimationTrackEx() = default;
};
} // namespace collada
} // namespace zaz

#endif
