// zaz::collada::animation_track::CFloatEx: the float kind: one number, blended to the weighted sum.
#ifndef ZAZ_C_FLOAT_EX_H
#define ZAZ_C_FLOAT_EX_H

#include "collada/CAnimationTrackEx.h"

namespace zaz
{
namespace collada
{
namespace animation_track
{
//! Value and key: one float; blends to the weighted sum.
class CFloatEx : public CAnimationTrackEx
{
public:
	s32 getValueSize() const override { return 4; }
	void getBlendedValue(const void* values, const f32* weights, s32 count, void* out) const override;
	void getKeyBasedValue(const SAnimation& animation, s32 k0, s32 k1, f32 t, void* out) const override;
	void getKeyBasedValue(const SAnimation& animation, s32 k, void* out) const override;
	static const CFloatEx s_Instance;
};
} // namespace animation_track
} // namespace collada
} // namespace zaz

#endif
