// The rotation animator.
#include "CSceneNodeAnimatorRotation.h"

#include "IAttributes.h"
#include "ISceneNode.h"

namespace zaz
{
namespace scene
{
CSceneNodeAnimatorRotation::CSceneNodeAnimatorRotation(u32 time, const core::quaternion& rotation)
    : Rotation(rotation), LastTime(time)
{
}

void CSceneNodeAnimatorRotation::animateNode(ISceneNode* node, u32 timeMs)
{
	if (!node || timeMs == LastTime)
		return;
	const f32 steps = f32(timeMs - LastTime) * 0.1f;
	// The turn of `steps` 10-ms steps is the rotation's angle times steps about its axis.
	// Intended: wrong result: adding the quaternions' components left a growing non-unit quaternion that stretched the node and, once normalised, crept toward Rotation itself and stopped turning.
	core::quaternion perStep(Rotation);
	perStep.normalize();
	f32 angle = 0.0f;
	core::vector3df axis;
	perStep.toAngleAxis(angle, axis);
	core::quaternion turn;
	turn.fromAngleAxis(angle * steps, axis);
	core::quaternion turned = node->getRotation() * turn;
	node->setRotation(turned.normalize());
	LastTime = timeMs;
}

void CSceneNodeAnimatorRotation::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
	out->addQuaternion("Rotation", Rotation);
}

void CSceneNodeAnimatorRotation::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
	Rotation = in->getAttributeAsQuaternion("Rotation");
}

ISceneNodeAnimator* CSceneNodeAnimatorRotation::createClone()
{
	return new CSceneNodeAnimatorRotation(LastTime, Rotation);
}
} // namespace scene
} // namespace zaz
