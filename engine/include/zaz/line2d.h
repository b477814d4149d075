// 2D line segment of the engine's math types.
#ifndef ZAZ_LINE_2D_H
#define ZAZ_LINE_2D_H

#include "vector2d.h"

namespace zaz
{
namespace core
{
// Stores two end points and derives length, middle and direction from them on request, so `start`
// and `end` can be changed freely.
template <class T>
class line2d
{
public:
	// The default is not a point: it runs from (0, 0) to (1, 1).
	line2d() : start(0, 0), end(1, 1) {}
	line2d(T xa, T ya, T xb, T yb) : start(xa, ya), end(xb, yb) {}
	line2d(const vector2d<T>& s, const vector2d<T>& e) : start(s), end(e) {}

	bool operator==(const line2d& other) const
	{
		// Direction is ignored: (0,0)-(1,1) equals (1,1)-(0,0), although their getVector results
		// are opposite.
		return (start == other.start && end == other.end) || (end == other.start && start == other.end);
	}
	bool operator!=(const line2d& other) const { return !(*this == other); }

	T getLength() const { return start.getDistanceFrom(end); }
	T getLengthSQ() const { return start.getDistanceFromSQ(end); }
	vector2d<T> getMiddle() const { return (start + end) / static_cast<T>(2); }
	vector2d<T> getVector() const { return end - start; }

	vector2d<T> start;
	vector2d<T> end;
};

typedef line2d<f32> line2df;
typedef line2d<s32> line2di;
} // namespace core
} // namespace zaz

#endif
