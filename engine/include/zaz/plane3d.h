// Plane of the engine's math types: the points p with Normal . p + D = 0.
#ifndef ZAZ_PLANE_3D_H
#define ZAZ_PLANE_3D_H

#include "vector3d.h"

namespace zaz
{
namespace core
{
//! Where a point or a shape lies relative to a plane.
enum EIntersectionRelation3D
{
	ISREL3D_FRONT = 0,
	ISREL3D_BACK = 1,
	ISREL3D_PLANAR = 2,
	ISREL3D_SPANNING = 3,
	ISREL3D_CLIPPED = 4
};

template <class T>
class plane3d
{
public:
	plane3d() : Normal(0, 1, 0) { recalculateD(vector3d<T>(0, 0, 0)); }
	plane3d(const vector3d<T>& memberPoint, const vector3d<T>& normal) : Normal(normal) { recalculateD(memberPoint); }
	plane3d(T px, T py, T pz, T nx, T ny, T nz) : Normal(nx, ny, nz) { recalculateD(vector3d<T>(px, py, pz)); }
	plane3d(const vector3d<T>& point1, const vector3d<T>& point2, const vector3d<T>& point3)
	{
		setPlane(point1, point2, point3);
	}
	plane3d(const vector3d<T>& normal, const T d) : Normal(normal), D(d) {}

	bool operator==(const plane3d& other) const { return equals(D, other.D) && Normal == other.Normal; }
	bool operator!=(const plane3d& other) const { return !(*this == other); }

	void setPlane(const vector3d<T>& point, const vector3d<T>& normal)
	{
		Normal = normal;
		recalculateD(point);
	}

	void setPlane(const vector3d<T>& normal, T d)
	{
		Normal = normal;
		D = d;
	}

	//! The plane through three points, its normal by the right-hand rule on (2 - 1) x (3 - 1), unit length.
	void setPlane(const vector3d<T>& point1, const vector3d<T>& point2, const vector3d<T>& point3)
	{
		Normal = (point2 - point1).crossProduct(point3 - point1);
		Normal.normalize();
		recalculateD(point1);
	}

	void recalculateD(const vector3d<T>& memberPoint) { D = -memberPoint.dotProduct(Normal); }

	//! The point of the plane nearest the origin; scaled by the squared length so that any normal works.
	vector3d<T> getMemberPoint() const { return Normal * (-D / Normal.getLengthSQ()); }

	//! Signed distance for a unit normal: positive in front.
	T getDistanceTo(const vector3d<T>& point) const { return point.dotProduct(Normal) + D; }

	EIntersectionRelation3D classifyPointRelation(const vector3d<T>& point) const
	{
		const T d = getDistanceTo(point);
		if (d < -static_cast<T>(ROUNDING_ERROR_f32))
			return ISREL3D_BACK;
		if (d > static_cast<T>(ROUNDING_ERROR_f32))
			return ISREL3D_FRONT;
		return ISREL3D_PLANAR;
	}

	//! Where the infinite line through linePoint along lineVect meets the plane; false when parallel.
	bool getIntersectionWithLine(const vector3d<T>& linePoint, const vector3d<T>& lineVect,
	                             vector3d<T>& outIntersection) const
	{
		const T t2 = Normal.dotProduct(lineVect);
		if (t2 == 0)
			return false;
		const T t = -(Normal.dotProduct(linePoint) + D) / t2;
		outIntersection = linePoint + (lineVect * t);
		return true;
	}

	//! As getIntersectionWithLine, but only between linePoint1 and linePoint2.
	bool getIntersectionWithLimitedLine(const vector3d<T>& linePoint1, const vector3d<T>& linePoint2,
	                                    vector3d<T>& outIntersection) const
	{
		return getIntersectionWithLine(linePoint1, linePoint2 - linePoint1, outIntersection) &&
		       outIntersection.isBetweenPoints(linePoint1, linePoint2);
	}

	//! Normals whose directions are not equal within tolerance (the planes are not parallel).
	bool existsIntersection(const plane3d& other) const
	{
		const vector3d<T> cross = other.Normal.crossProduct(Normal);
		return cross.getLength() > static_cast<T>(ROUNDING_ERROR_f32);
	}

	//! The line shared with other, as a point and a direction; false for parallel planes.
	//! Works with squared lengths, so that normals of any length give the right line.
	bool getIntersectionWithPlane(const plane3d& other, vector3d<T>& outLinePoint, vector3d<T>& outLineVect) const
	{
		// Intended: wrong result: with the normals' lengths in the determinant, planes whose normals are not of
		// unit length met at a misplaced point; it takes their squared lengths.
		const f64 fn00 = Normal.getLengthSQ();
		const f64 fn01 = Normal.dotProduct(other.Normal);
		const f64 fn11 = other.Normal.getLengthSQ();
		const f64 det = fn00 * fn11 - fn01 * fn01;
		if (std::fabs(det) < ROUNDING_ERROR_f64)
			return false;
		const f64 invdet = 1.0 / det;
		const f64 fc0 = (fn11 * -D + fn01 * other.D) * invdet;
		const f64 fc1 = (fn00 * -other.D + fn01 * D) * invdet;
		outLineVect = other.Normal.crossProduct(Normal);
		outLinePoint = Normal * static_cast<T>(fc0) + other.Normal * static_cast<T>(fc1);
		return true;
	}

	//! The point shared by this plane, o1 and o2; false when two of them are parallel.
	bool getIntersectionWithPlanes(const plane3d& o1, const plane3d& o2, vector3d<T>& outPoint) const
	{
		vector3d<T> linePoint, lineVect;
		if (getIntersectionWithPlane(o1, linePoint, lineVect))
			return o2.getIntersectionWithLine(linePoint, lineVect, outPoint);
		return false;
	}

	//! True when the plane faces away from lookDirection (a back face is not front facing).
	bool isFrontFacing(const vector3d<T>& lookDirection) const { return Normal.dotProduct(lookDirection) <= 0; }

	vector3d<T> Normal;
	T D;
};

typedef plane3d<f32> plane3df;
typedef plane3d<s32> plane3di;
} // namespace core
} // namespace zaz

#endif
