// zaz::collada::animation_track::CPositionEx: the position kind: vectors, linear in every operation.
#ifndef ZAZ_C_POSITION_EX_H
#define ZAZ_C_POSITION_EX_H

#include "collada/CAnimationTrackEx.h"

namespace zaz
{
namespace collada
{
namespace animation_track
{
//! Value and key: a vector X, Y, Z. Linear in every operation.
class CPositionEx : public CAnimationTrackEx
{
public:
	s32 getValueSize() const override { return 12; }
	u32 getKeyWidth() const override { return 3; }
	void getBlendedValue(const void* values, const f32* weights, s32 count, void* out) const override;
	void getBlendedValue(const void* values, const f32* weights, s32 count, void* out, f32 weight) const override;
	void getKeyBasedValue(const SAnimation& animation, s32 k0, s32 k1, f32 t, void* out) const override;
	void getKeyBasedValue(const SAnimation& animation, s32 k, void* out) const override;
	void getKeyBasedValue(const SAnimation& animation, s32 k0, s32 k1, f32 t, void* out, f32 weight) const override;
	void getKeyBasedValue(const SAnimation& animation, s32 k, void* out, f32 weight) const override;
	static const CPositionEx s_Instance;
};
} // namespace animation_track
} // namespace collada
} // namespace zaz

#endif
