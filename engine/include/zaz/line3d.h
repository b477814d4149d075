// 3D line segment of the engine's math types.
#ifndef ZAZ_LINE_3D_H
#define ZAZ_LINE_3D_H

#include "vector3d.h"

namespace zaz
{
namespace core
{
template <class T>
class line3d
{
public:
	line3d() : start(0, 0, 0), end(1, 1, 1) {}
	line3d(T xa, T ya, T za, T xb, T yb, T zb) : start(xa, ya, za), end(xb, yb, zb) {}
	line3d(const vector3d<T>& s, const vector3d<T>& e) : start(s), end(e) {}

	bool operator==(const line3d& other) const
	{
		return (start == other.start && end == other.end) || (end == other.start && start == other.end);
	}
	bool operator!=(const line3d& other) const { return !(*this == other); }

	void setLine(const vector3d<T>& s, const vector3d<T>& e)
	{
		start = s;
		end = e;
	}

	T getLength() const { return start.getDistanceFrom(end); }
	T getLengthSQ() const { return start.getDistanceFromSQ(end); }
	vector3d<T> getMiddle() const { return (start + end) / static_cast<T>(2); }
	vector3d<T> getVector() const { return end - start; }

	//! For a point on the line: true when it lies between start and end.
	bool isPointBetweenStartAndEnd(const vector3d<T>& point) const { return point.isBetweenPoints(start, end); }

	//! The point of the segment nearest to point.
	vector3d<T> getClosestPoint(const vector3d<T>& point) const
	{
		const vector3d<T> v = end - start;
		const T lengthSQ = v.getLengthSQ();
		if (lengthSQ == 0)
			return start;
		const T t = (point - start).dotProduct(v) / lengthSQ;
		if (t <= 0)
			return start;
		if (t >= 1)
			return end;
		return start + v * t;
	}

	vector3d<T> start;
	vector3d<T> end;
};

typedef line3d<f32> line3df;
typedef line3d<s32> line3di;
} // namespace core
} // namespace zaz

#endif
