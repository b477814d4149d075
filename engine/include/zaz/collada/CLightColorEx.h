// zaz::collada::animation_track::CLightColorEx: the light-colour kind: byte keys written into a light colour of floats.
#ifndef ZAZ_C_LIGHT_COLOR_EX_H
#define ZAZ_C_LIGHT_COLOR_EX_H

#include "collada/CAnimationTrackEx.h"

namespace zaz
{
namespace collada
{
namespace animation_track
{
//! Value: a light colour SColorf R, G, B, A; key: bytes R, G, B (alpha is left as it was).
class CLightColorEx : public CAnimationTrackEx
{
public:
	s32 getValueSize() const override { return 16; }
	E_KEY_DATA getKeyData() const override { return EKD_BYTE; }
	u32 getKeyWidth() const override { return 3; }
	void getBlendedValue(const void* values, const f32* weights, s32 count, void* out) const override;
	void getKeyBasedValue(const SAnimation& animation, s32 k0, s32 k1, f32 t, void* out) const override;
	void getKeyBasedValue(const SAnimation& animation, s32 k, void* out) const override;
	//! The stored default is the light's byte colour.
	void getDefaultValue(const void* stored, void* value) const override;
	static const CLightColorEx s_Instance;
};
} // namespace animation_track
} // namespace collada
} // namespace zaz

#endif
