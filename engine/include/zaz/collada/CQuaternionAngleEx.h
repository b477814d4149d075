// zaz::collada::animation_track::CQuaternionAngleEx: the rotation-angle kind: an angle about an axis.
#ifndef ZAZ_C_QUATERNION_ANGLE_EX_H
#define ZAZ_C_QUATERNION_ANGLE_EX_H

#include "collada/CQuaternionEx.h"

namespace zaz
{
namespace collada
{
namespace animation_track
{
//! Value: quaternion; key: an angle in radians about the axis of the quaternion already in out (Y when it
//! has none). Weighted samples turn about Y.
class CQuaternionAngleEx : public CQuaternionEx
{
public:
	u32 getKeyWidth() const override { return 1; }
	void getKeyBasedValue(const SAnimation& animation, s32 k0, s32 k1, f32 t, void* out) const override;
	void getKeyBasedValue(const SAnimation& animation, s32 k, void* out) const override;
	void getKeyBasedValue(const SAnimation& animation, s32 k0, s32 k1, f32 t, void* out, f32 weight) const override;
	void getKeyBasedValue(const SAnimation& animation, s32 k, void* out, f32 weight) const override;
	static const CQuaternionAngleEx s_Instance;

private:
	static void setAngle(f32 angle, void* out);
	static void foldAboutY(f32 angle, void* out, f32 weight);
};
} // namespace animation_track
} // namespace collada
} // namespace zaz

#endif
