// zaz::scene::CSceneNodeAnimatorFlyStraight: moves a node from a start point to an end point, once or repeatedly.
#ifndef ZAZ_C_SCENE_NODE_ANIMATOR_FLY_STRAIGHT_H
#define ZAZ_C_SCENE_NODE_ANIMATOR_FLY_STRAIGHT_H

#include "ISceneNodeAnimator.h"
#include "vector3d.h"

namespace zaz
{
namespace scene
{
//! A looping animator jumps back to the start after every way. A way of 0 ms puts the node at the end.
class CSceneNodeAnimatorFlyStraight : public ISceneNodeAnimator
{
public:
	CSceneNodeAnimatorFlyStraight(const core::vector3df& startPoint, const core::vector3df& endPoint,
	                              u32 timeForWay, bool loop, u32 now);

	void animateNode(ISceneNode* node, u32 timeMs) override;
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;
	ESCENE_NODE_ANIMATOR_TYPE getType() const override { return ESNAT_FLY_STRAIGHT; }
	ISceneNodeAnimator* createClone() override;

private:
	//! Derives the direction, the length and the speed of the way.
	void recalculateImidiateValues();

	core::vector3df Start;
	core::vector3df End;
	core::vector3df WayDirection;
	f32 WayLength = 0.0f;
	f32 UnitsPerMs = 0.0f;
	u32 StartTime;
	u32 TimeForWay;
	bool Loop;
};
} // namespace scene
} // namespace zaz

#endif
