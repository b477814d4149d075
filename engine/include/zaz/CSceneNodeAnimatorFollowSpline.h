// zaz::scene::CSceneNodeAnimatorFollowSpline: moves a node along a closed Hermite spline through control points.
#ifndef ZAZ_C_SCENE_NODE_ANIMATOR_FOLLOW_SPLINE_H
#define ZAZ_C_SCENE_NODE_ANIMATOR_FOLLOW_SPLINE_H

#include "ISceneNodeAnimator.h"
#include "vector3d.h"
#include "zazArray.h"

namespace zaz
{
namespace scene
{
//! The node passes speed control points per second and, after the last, runs on to the first again.
class CSceneNodeAnimatorFollowSpline : public ISceneNodeAnimator
{
public:
	CSceneNodeAnimatorFollowSpline(u32 startTime, const core::array<core::vector3df>& points, f32 speed = 1.0f,
	                               f32 tightness = 0.5f);

	void animateNode(ISceneNode* node, u32 timeMs) override;
	//! With bit 2 of options->Flags, one more zero point follows the points, for editors to fill.
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	//! With bit 2 of options->Flags, trailing zero points (beyond two points) are dropped again.
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;
	ESCENE_NODE_ANIMATOR_TYPE getType() const override { return ESNAT_FOLLOW_SPLINE; }
	ISceneNodeAnimator* createClone() override;

private:
	core::array<core::vector3df> Points;
	f32 Speed;
	f32 Tightness;
	u32 StartTime;
};
} // namespace scene
} // namespace zaz

#endif
