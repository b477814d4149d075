// The fly-straight animator.
#include "CSceneNodeAnimatorFlyStraight.h"

#include "IAttributes.h"
#include "ISceneNode.h"

#include <cmath>

namespace zaz
{
namespace scene
{
// Moves a node from Start to End at constant speed in TimeForWay milliseconds, then stops there or
// begins again. animateNode relies on the direction and speed cached by recalculateImidiateValues,
// which must run after a change to either point or to the time.
CSceneNodeAnimatorFlyStraight::CSceneNodeAnimatorFlyStraight(const core::vector3df& startPoint,
                                                             const core::vector3df& endPoint, u32 timeForWay,
                                                             bool loop, u32 now)
    : Start(startPoint), End(endPoint), StartTime(now), TimeForWay(timeForWay), Loop(loop)
{
	recalculateImidiateValues();
}

void CSceneNodeAnimatorFlyStraight::recalculateImidiateValues()
{
	WayDirection = End - Start;
	const f32 lengthSQ = WayDirection.getLengthSQ();
	WayLength = std::sqrt(lengthSQ);
	// With Start equal to End the length is 0; skipping the division leaves a zero direction, and
	// the node stays put.
	if (lengthSQ != 0.0f)
		WayDirection /= WayLength;
	UnitsPerMs = TimeForWay ? WayLength / f32(TimeForWay) : 0.0f;
}

void CSceneNodeAnimatorFlyStraight::animateNode(ISceneNode* node, u32 timeMs)
{
	if (!node)
		return;
	const u32 elapsed = timeMs - StartTime;
	// A way that takes no time is over at once, looping or not: a remainder by 0 has no position.
	if (TimeForWay == 0 || (!Loop && elapsed >= TimeForWay))
	{
		node->setPosition(End);
		return;
	}
	// From (0, 0, 0) to (10, 0, 0) in 2000 ms, UnitsPerMs is 0.005. At 2500 ms a looping node has
	// 500 ms of its way behind it and stands at X = 2.5; at exactly 2000 ms it is back at Start.
	const f32 along = f32(std::fmod(f64(f32(elapsed)), f64(f32(TimeForWay))));
	node->setPosition(Start + (WayDirection * UnitsPerMs) * along);
}

void CSceneNodeAnimatorFlyStraight::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
	out->addVector3d("Start", Start);
	out->addVector3d("End", End);
	out->addInt("TimeForWay", s32(TimeForWay));
	out->addBool("Loop", Loop);
}

void CSceneNodeAnimatorFlyStraight::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
	Start = in->getAttributeAsVector3d("Start");
	End = in->getAttributeAsVector3d("End");
	TimeForWay = u32(in->getAttributeAsInt("TimeForWay"));
	Loop = in->getAttributeAsBool("Loop");
	recalculateImidiateValues();
}

ISceneNodeAnimator* CSceneNodeAnimatorFlyStraight::createClone()
{
	// Passing StartTime on keeps the clone in step with this animator.
	return new CSceneNodeAnimatorFlyStraight(Start, End, TimeForWay, Loop, StartTime);
}
} // namespace scene
} // namespace zaz
