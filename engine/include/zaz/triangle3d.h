// 3D triangle of the engine's math types, with the tests the collision code builds on.
#ifndef ZAZ_TRIANGLE_3D_H
#define ZAZ_TRIANGLE_3D_H

#include "aabbox3d.h"
#include "line3d.h"
#include "plane3d.h"

namespace zaz
{
namespace core
{
template <class T>
class triangle3d
{
public:
	triangle3d() {}
	triangle3d(const vector3d<T>& v1, const vector3d<T>& v2, const vector3d<T>& v3) : pointA(v1), pointB(v2), pointC(v3) {}

	bool operator==(const triangle3d& other) const
	{
		return pointA == other.pointA && pointB == other.pointB && pointC == other.pointC;
	}
	bool operator!=(const triangle3d& other) const { return !(*this == other); }

	void set(const vector3d<T>& a, const vector3d<T>& b, const vector3d<T>& c)
	{
		pointA = a;
		pointB = b;
		pointC = c;
	}

	//! True when the triangle lies wholly inside box.
	bool isTotalInsideBox(const aabbox3d<T>& box) const
	{
		return box.isPointInside(pointA) && box.isPointInside(pointB) && box.isPointInside(pointC);
	}

	//! True when p1 and p2 lie on the same side of the line through a and b; a point on that line counts as same side.
	bool isOnSameSide(const vector3d<T>& p1, const vector3d<T>& p2, const vector3d<T>& a, const vector3d<T>& b) const
	{
		const vector3d<T> bminusa = b - a;
		const vector3d<T> cp1 = bminusa.crossProduct(p1 - a);
		const vector3d<T> cp2 = bminusa.crossProduct(p2 - a);
		return cp1.dotProduct(cp2) >= 0;
	}

	//! For a point in the triangle's plane: true when it lies inside or on an edge.
	bool isPointInside(const vector3d<T>& p) const
	{
		return isOnSameSide(p, pointA, pointB, pointC) && isOnSameSide(p, pointB, pointA, pointC) &&
		       isOnSameSide(p, pointC, pointA, pointB);
	}

	//! The point of the triangle's edges nearest to p, for a point that may lie outside the triangle.
	vector3d<T> closestPointOnTriangle(const vector3d<T>& p) const
	{
		const vector3d<T> rab = line3d<T>(pointA, pointB).getClosestPoint(p);
		const vector3d<T> rbc = line3d<T>(pointB, pointC).getClosestPoint(p);
		const vector3d<T> rca = line3d<T>(pointC, pointA).getClosestPoint(p);
		const T d1 = rab.getDistanceFromSQ(p);
		const T d2 = rbc.getDistanceFromSQ(p);
		const T d3 = rca.getDistanceFromSQ(p);
		if (d1 < d2)
			return d1 < d3 ? rab : rca;
		return d2 < d3 ? rbc : rca;
	}

	//! Normal by the right-hand rule on (B - A) x (C - A), not normalised.
	vector3d<T> getNormal() const { return (pointB - pointA).crossProduct(pointC - pointA); }

	plane3d<T> getPlane() const { return plane3d<T>(pointA, pointB, pointC); }

	T getArea() const { return (pointB - pointA).crossProduct(pointC - pointA).getLength() * static_cast<T>(0.5); }

	//! True when the triangle faces against lookDirection (its normal points back at the viewer).
	bool isFrontFacing(const vector3d<T>& lookDirection) const
	{
		const vector3d<T> n = getNormal();
		return n.dotProduct(lookDirection) <= 0;
	}

	//! Where the infinite line meets the triangle's plane; false when parallel to it.
	bool getIntersectionOfPlaneWithLine(const vector3d<T>& linePoint, const vector3d<T>& lineVect,
	                                    vector3d<T>& outIntersection) const
	{
		const vector3d<T> normal = getNormal();
		const T t2 = normal.dotProduct(lineVect);
		if (core::iszero(t2))
			return false;
		const T d = pointA.dotProduct(normal);
		const T t = -(normal.dotProduct(linePoint) - d) / t2;
		outIntersection = linePoint + (lineVect * t);
		return true;
	}

	//! Where the infinite line meets the triangle itself.
	bool getIntersectionWithLine(const vector3d<T>& linePoint, const vector3d<T>& lineVect,
	                             vector3d<T>& outIntersection) const
	{
		return getIntersectionOfPlaneWithLine(linePoint, lineVect, outIntersection) && isPointInside(outIntersection);
	}

	//! Where the segment meets the triangle.
	bool getIntersectionWithLimitedLine(const line3d<T>& line, vector3d<T>& outIntersection) const
	{
		return getIntersectionWithLine(line.start, line.getVector(), outIntersection) &&
		       outIntersection.isBetweenPoints(line.start, line.end);
	}

	vector3d<T> pointA;
	vector3d<T> pointB;
	vector3d<T> pointC;
};

typedef triangle3d<f32> triangle3df;
typedef triangle3d<s32> triangle3di;
} // namespace core
} // namespace zaz

#endif
