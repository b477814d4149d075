// The fly-circle animator.
#include "CSceneNodeAnimatorFlyCircle.h"

#include "IAttributes.h"
#include "ISceneNode.h"

#include <cmath>

namespace zaz
{
namespace scene
{
// Moves a node round a circle whose plane is perpendicular to Direction. init derives two unit
// axes in that plane, and animateNode combines them by the cosine and sine of an angle in radians,
// elapsed milliseconds times Speed. init must run again whenever Direction changes.
CSceneNodeAnimatorFlyCircle::CSceneNodeAnimatorFlyCircle(u32 time, const core::vector3df& center, f32 radius,
                                                         f32 speed, const core::vector3df& direction)
    : Center(center), Direction(direction), Radius(radius), Speed(speed), StartTime(time)
{
	init();
}

void CSceneNodeAnimatorFlyCircle::init()
{
	if (Direction.getLengthSQ() != 0.0f)
		Direction.normalize();
	// The helper must not be parallel to Direction, or the cross product would vanish. Direction
	// (0, 1, 0) gives AxisV (0, 0, -1) and AxisU (-1, 0, 0), so the circle starts at Center -
	// (Radius, 0, 0).
	const core::vector3df helper = Direction.Y != 0.0f ? core::vector3df(50, 0, 0) : core::vector3df(0, 50, 0);
	AxisV = Direction.crossProduct(helper);
	if (AxisV.getLengthSQ() != 0.0f)
		AxisV.normalize();
	AxisU = Direction.crossProduct(AxisV);
	if (AxisU.getLengthSQ() != 0.0f)
		AxisU.normalize();
}

void CSceneNodeAnimatorFlyCircle::animateNode(ISceneNode* node, u32 timeMs)
{
	if (!node)
		return;
	const f32 angle = f32(timeMs - StartTime) * Speed;
	node->setPosition(Center + (AxisU * std::cos(angle) + AxisV * std::sin(angle)) * Radius);
}

void CSceneNodeAnimatorFlyCircle::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
	out->addVector3d("Center", Center);
	out->addFloat("Radius", Radius);
	out->addFloat("Speed", Speed);
	out->addVector3d("Direction", Direction);
}

void CSceneNodeAnimatorFlyCircle::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
	Center = in->getAttributeAsVector3d("Center");
	Radius = in->getAttributeAsFloat("Radius");
	Speed = in->getAttributeAsFloat("Speed");
	Direction = in->getAttributeAsVector3d("Direction");
	StartTime = 0;
	// A zero direction would make both axes zero and hold the node at Center, so Y stands in.
	if (Direction.equals(core::vector3df(0, 0, 0), 0.000001f))
		Direction.set(0, 1, 0);
	init();
}

ISceneNodeAnimator* CSceneNodeAnimatorFlyCircle::createClone()
{
	return new CSceneNodeAnimatorFlyCircle(StartTime, Center, Radius, Speed, Direction);
}
} // namespace scene
} // namespace zaz
