// zaz::collada::animation_track::CPositionComponentEx: the single-axis position kinds: one component of a vector.
#ifndef ZAZ_C_POSITION_COMPONENT_EX_H
#define ZAZ_C_POSITION_COMPONENT_EX_H

#include "collada/CPositionEx.h"

namespace zaz
{
namespace collada
{
namespace animation_track
{
//! Value: a vector of which the kind writes one component; key: one float.
class CPositionComponentEx : public CPositionEx
{
public:
	explicit constexpr CPositionComponentEx(u32 component) : Component(component) {}
	u32 getKeyWidth() const override { return 1; }
	void getKeyBasedValue(const SAnimation& animation, s32 k0, s32 k1, f32 t, void* out) const override;
	void getKeyBasedValue(const SAnimation& animation, s32 k, void* out) const override;
	void getKeyBasedValue(const SAnimation& animation, s32 k0, s32 k1, f32 t, void* out, f32 weight) const override;
	void getKeyBasedValue(const SAnimation& animation, s32 k, void* out, f32 weight) const override;

private:
	const u32 Component;
};

struct CPositionXEx
{
	static const CPositionComponentEx s_Instance;
};
struct CPositionYEx
{
	static const CPositionComponentEx s_Instance;
};
struct CPositionZEx
{
	static const CPositionComponentEx s_Instance;
};
} // namespace animation_track
} // namespace collada
} // namespace zaz

#endif
