// zaz::collada::animation_track::CVisibilityEx: the visibility kind: shows or hides a scene node.
#ifndef ZAZ_C_VISIBILITY_EX_H
#define ZAZ_C_VISIBILITY_EX_H

#include "collada/CAnimationTrackEx.h"

namespace zaz
{
namespace collada
{
namespace animation_track
{
//! Value: an s32, 1 visible, 0 hidden; key: a float, visible from 1.0. The target is a scene node.
class CVisibilityEx : public CAnimationTrackEx
{
public:
	s32 getValueSize() const override { return 4; }
	void getBlendedValue(const void* values, const f32* weights, s32 count, void* out) const override;
	void applyBlendedValue(const void* values, const f32* weights, s32 count, void* target) const override;
	void getKeyBasedValue(const SAnimation& animation, s32 k0, s32 k1, f32 t, void* out) const override;
	void getKeyBasedValue(const SAnimation& animation, s32 k, void* out) const override;
	void applyKeyBasedValue(const SAnimation& animation, s32 k0, s32 k1, f32 t, void* target) const override;
	void applyKeyBasedValue(const SAnimation& animation, s32 k, void* target) const override;
	void applyValue(const void* value, void* target) const override;
	using CAnimationTrackEx::applyValue;
	void retrieveValue(const void* target, void* value) const override;
	static const CVisibilityEx s_Instance;
};
} // namespace animation_track
} // namespace collada
} // namespace zaz

#endif
