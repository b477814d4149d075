// The follow-spline animator.
#include "CSceneNodeAnimatorFollowSpline.h"

#include "IAttributes.h"
#include "ISceneNode.h"

#include <cmath>
#include <string>

namespace zaz
{
namespace scene
{
namespace
{
constexpr s32 EditorListFlag = 2;

bool wantsEditorEntry(const io::SAttributeReadWriteOptions* options)
{
	return options && (options->Flags & EditorListFlag);
}

std::string pointName(u32 oneBasedIndex) { return "Point" + std::to_string(oneBasedIndex); }

//! The point a spline position starts from: the whole number of points passed, as a 32-bit count,
//! modulo the point count.
u32 segmentIndex(f32 whole, u32 count)
{
	if (whole >= -2147483648.0f && whole < 2147483648.0f)
		return u32(s32(whole)) % count;
	// Intended: crash: past the reach of 32 bits the count's conversion was undefined, and the index could pass the point count; it wraps by the floored remainder, taken exactly.
	const f64 remainder = std::fmod(f64(whole), f64(count));
	return u32(remainder < 0 ? remainder + f64(count) : remainder);
}
} // namespace

CSceneNodeAnimatorFollowSpline::CSceneNodeAnimatorFollowSpline(u32 startTime,
                                                               const core::array<core::vector3df>& points,
                                                               f32 speed, f32 tightness)
    : Points(points), Speed(speed), Tightness(tightness), StartTime(startTime)
{
}

void CSceneNodeAnimatorFollowSpline::animateNode(ISceneNode* node, u32 timeMs)
{
	const u32 count = Points.size();
	if (count == 0 || !node)
		return;
	if (count == 1)
	{
		node->setPosition(Points[0]);
		return;
	}
	const f32 dt = (0.001f * Speed) * f32(timeMs - StartTime);
	// Intended: crash: a speed that is no number or infinite gave a spline time of no number, whose point index was an undefined conversion and whose position was no number; the node stays where it is.
	if (!std::isfinite(dt))
		return;
	const f32 whole = std::floor(dt);
	const f32 u = dt - whole;
	const u32 idx = segmentIndex(whole, count);
	const s32 n = s32(count);
	auto wrapped = [n](s32 k) { return u32(k < 0 ? k + n : (k >= n ? k - n : k)); };
	const core::vector3df& p0 = Points[wrapped(s32(idx) - 1)];
	const core::vector3df& p1 = Points[wrapped(s32(idx))];
	const core::vector3df& p2 = Points[wrapped(s32(idx) + 1)];
	const core::vector3df& p3 = Points[wrapped(s32(idx) + 2)];

	const f32 h1 = 2.0f * u * u * u - 3.0f * u * u + 1.0f;
	const f32 h2 = -2.0f * u * u * u + 3.0f * u * u;
	const f32 h3 = u * u * u - 2.0f * u * u + u;
	const f32 h4 = u * u * u - u * u;
	const core::vector3df t1 = (p2 - p0) * Tightness;
	const core::vector3df t2 = (p3 - p1) * Tightness;
	node->setPosition(p1 * h1 + p2 * h2 + t1 * h3 + t2 * h4);
}

void CSceneNodeAnimatorFollowSpline::serializeAttributes(io::IAttributes* out,
                                                         io::SAttributeReadWriteOptions* options) const
{
	out->addFloat("Speed", Speed);
	out->addFloat("Tightness", Tightness);
	u32 count = Points.size();
	if (wantsEditorEntry(options))
		++count;
	for (u32 i = 0; i < count; ++i)
		out->addVector3d(pointName(i + 1).c_str(), i < Points.size() ? Points[i] : core::vector3df(0, 0, 0));
}

void CSceneNodeAnimatorFollowSpline::deserializeAttributes(io::IAttributes* in,
                                                           io::SAttributeReadWriteOptions* options)
{
	Speed = in->getAttributeAsFloat("Speed");
	Tightness = in->getAttributeAsFloat("Tightness");
	Points.clear();
	for (u32 i = 1; in->existsAttribute(pointName(i).c_str()); ++i)
		Points.push_back(in->getAttributeAsVector3d(pointName(i).c_str()));
	if (!wantsEditorEntry(options))
		return;
	for (int check = 0; check < 2; ++check)
		if (Points.size() > 2 && Points.getLast().equals(core::vector3df(0, 0, 0), 0.000001f))
			Points.erase(Points.size() - 1);
}

ISceneNodeAnimator* CSceneNodeAnimatorFollowSpline::createClone()
{
	return new CSceneNodeAnimatorFollowSpline(StartTime, Points, Speed, Tightness);
}
} // namespace scene
} // namespace zaz
