// zaz::scene::CSceneNodeAnimatorFlyCircle: moves a node around a circle at a constant angular speed.
#ifndef ZAZ_C_SCENE_NODE_ANIMATOR_FLY_CIRCLE_H
#define ZAZ_C_SCENE_NODE_ANIMATOR_FLY_CIRCLE_H

#include "ISceneNodeAnimator.h"
#include "vector3d.h"

namespace zaz
{
namespace scene
{
class CSceneNodeAnimatorFlyCircle : public ISceneNodeAnimator
{
public:
	//! speed in radians per millisecond; direction is the normal of the circle's plane.
	CSceneNodeAnimatorFlyCircle(u32 time, const core::vector3df& center, f32 radius, f32 speed,
	                            const core::vector3df& direction);

	void animateNode(ISceneNode* node, u32 timeMs) override;
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	//! Counts the angle from time 0; a zero direction turns about (0, 1, 0).
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;
	ESCENE_NODE_ANIMATOR_TYPE getType() const override { return ESNAT_FLY_CIRCLE; }
	ISceneNodeAnimator* createClone() override;

private:
	//! Normalises the direction and derives the two axes of the circle's plane from it.
	void init();

	core::vector3df Center;
	core::vector3df Direction;
	core::vector3df AxisU;
	core::vector3df AxisV;
	f32 Radius;
	f32 Speed;
	u32 StartTime;
};
} // namespace scene
} // namespace zaz

#endif
