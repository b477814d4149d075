// zaz::collada::animation_track::CQuaternionEx: the rotation kind: quaternion keys, blended along the shorter arc.
#ifndef ZAZ_C_QUATERNION_EX_H
#define ZAZ_C_QUATERNION_EX_H

#include "collada/CAnimationTrackEx.h"

namespace zaz
{
namespace collada
{
namespace animation_track
{
//! Value: quaternion X, Y, Z, W; key: four floats. Blends along the shorter arc.
class CQuaternionEx : public CAnimationTrackEx
{
public:
	s32 getValueSize() const override { return 16; }
	u32 getKeyWidth() const override { return 4; }
	void getBlendedValue(const void* values, const f32* weights, s32 count, void* out) const override;
	void getBlendedValue(const void* values, const f32* weights, s32 count, void* out, f32 weight) const override;
	void getKeyBasedValue(const SAnimation& animation, s32 k0, s32 k1, f32 t, void* out) const override;
	void getKeyBasedValue(const SAnimation& animation, s32 k, void* out) const override;
	void getKeyBasedValue(const SAnimation& animation, s32 k0, s32 k1, f32 t, void* out, f32 weight) const override;
	void getKeyBasedValue(const SAnimation& animation, s32 k, void* out, f32 weight) const override;
	static const CQuaternionEx s_Instance;
};
} // namespace animation_track
} // namespace collada
} // namespace zaz

#endif
