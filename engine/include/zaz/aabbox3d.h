// Axis-aligned 3D box of the engine's math types; aabbox3df is embedded in the binary scene files as six floats.
#ifndef ZAZ_AABBOX_3D_H
#define ZAZ_AABBOX_3D_H

#include "line3d.h"
#include "plane3d.h"

namespace zaz
{
namespace core
{
template <class T>
class aabbox3d
{
public:
	aabbox3d() : MinEdge(-1, -1, -1), MaxEdge(1, 1, 1) {}
	aabbox3d(const vector3d<T>& min, const vector3d<T>& max) : MinEdge(min), MaxEdge(max) {}
	explicit aabbox3d(const vector3d<T>& init) : MinEdge(init), MaxEdge(init) {}
	aabbox3d(T minx, T miny, T minz, T maxx, T maxy, T maxz) : MinEdge(minx, miny, minz), MaxEdge(maxx, maxy, maxz) {}

	bool operator==(const aabbox3d& other) const { return MinEdge == other.MinEdge && other.MaxEdge == MaxEdge; }
	bool operator!=(const aabbox3d& other) const { return !(*this == other); }

	//! A box of the single point.
	void reset(T x, T y, T z)
	{
		MaxEdge.set(x, y, z);
		MinEdge = MaxEdge;
	}
	void reset(const vector3d<T>& initValue)
	{
		MaxEdge = initValue;
		MinEdge = initValue;
	}
	void reset(const aabbox3d& initValue) { *this = initValue; }

	//! Grows the box to hold the point.
	void addInternalPoint(T x, T y, T z)
	{
		if (x > MaxEdge.X) MaxEdge.X = x;
		if (y > MaxEdge.Y) MaxEdge.Y = y;
		if (z > MaxEdge.Z) MaxEdge.Z = z;
		if (x < MinEdge.X) MinEdge.X = x;
		if (y < MinEdge.Y) MinEdge.Y = y;
		if (z < MinEdge.Z) MinEdge.Z = z;
	}
	void addInternalPoint(const vector3d<T>& p) { addInternalPoint(p.X, p.Y, p.Z); }

	//! Grows the box to hold other: its maximum corner first, then its minimum corner.
	void addInternalBox(const aabbox3d& other)
	{
		addInternalPoint(other.MaxEdge);
		addInternalPoint(other.MinEdge);
	}

	vector3d<T> getCenter() const { return (MinEdge + MaxEdge) / 2; }
	vector3d<T> getExtent() const { return MaxEdge - MinEdge; }
	T getVolume() const
	{
		const vector3d<T> e = getExtent();
		return e.X * e.Y * e.Z;
	}

	//! True when every coordinate of MaxEdge lies within the tolerance of MinEdge's.
	bool isEmpty() const { return MinEdge.equals(MaxEdge); }

	//! The eight corners: corner 0 is MinEdge, corner 7 MaxEdge; corners 1, 2 and 4 differ from
	//! corner 0 in Y, Z and X.
	void getEdges(vector3d<T>* edges) const
	{
		const vector3d<T> middle = (MinEdge + MaxEdge) / 2;
		const vector3d<T> diag = middle - MaxEdge;
		for (int i = 0; i < 8; ++i)
		{
			const T sx = (i & 4) ? -1 : 1;
			const T sy = (i & 1) ? -1 : 1;
			const T sz = (i & 2) ? -1 : 1;
			edges[i].set(middle.X + sx * diag.X, middle.Y + sy * diag.Y, middle.Z + sz * diag.Z);
		}
	}

	//! Swaps coordinates so that MinEdge holds the smaller of each pair.
	void repair()
	{
		T t;
		if (MinEdge.X > MaxEdge.X) { t = MinEdge.X; MinEdge.X = MaxEdge.X; MaxEdge.X = t; }
		if (MinEdge.Y > MaxEdge.Y) { t = MinEdge.Y; MinEdge.Y = MaxEdge.Y; MaxEdge.Y = t; }
		if (MinEdge.Z > MaxEdge.Z) { t = MinEdge.Z; MinEdge.Z = MaxEdge.Z; MaxEdge.Z = t; }
	}

	//! This box at d = 1, other at d = 0.
	aabbox3d getInterpolated(const aabbox3d& other, f32 d) const
	{
		const f32 inv = 1.0f - d;
		return aabbox3d((other.MinEdge * inv) + (MinEdge * d), (other.MaxEdge * inv) + (MaxEdge * d));
	}

	//! Inside or on the surface.
	bool isPointInside(const vector3d<T>& p) const
	{
		return p.X >= MinEdge.X && p.X <= MaxEdge.X && p.Y >= MinEdge.Y && p.Y <= MaxEdge.Y && p.Z >= MinEdge.Z &&
		       p.Z <= MaxEdge.Z;
	}

	//! Strictly inside.
	bool isPointTotalInside(const vector3d<T>& p) const
	{
		return p.X > MinEdge.X && p.X < MaxEdge.X && p.Y > MinEdge.Y && p.Y < MaxEdge.Y && p.Z > MinEdge.Z &&
		       p.Z < MaxEdge.Z;
	}

	bool isFullInside(const aabbox3d& other) const
	{
		return MinEdge.X >= other.MinEdge.X && MinEdge.Y >= other.MinEdge.Y && MinEdge.Z >= other.MinEdge.Z &&
		       MaxEdge.X <= other.MaxEdge.X && MaxEdge.Y <= other.MaxEdge.Y && MaxEdge.Z <= other.MaxEdge.Z;
	}

	bool intersectsWithBox(const aabbox3d& other) const
	{
		return MinEdge.X <= other.MaxEdge.X && MinEdge.Y <= other.MaxEdge.Y && MinEdge.Z <= other.MaxEdge.Z &&
		       MaxEdge.X >= other.MinEdge.X && MaxEdge.Y >= other.MinEdge.Y && MaxEdge.Z >= other.MinEdge.Z;
	}

	//! True when the segment touches the box (separating-axis test).
	bool intersectsWithLine(const line3d<T>& line) const
	{
		const T halfLength = static_cast<T>(line.getLength() * 0.5);
		if (halfLength == 0)
			return isPointInside(line.start);
		vector3d<T> unit = line.getVector();
		unit.normalize();
		return intersectsWithLine(line.getMiddle(), unit, halfLength);
	}

	//! linemiddle, unit linevect and halflength describe the segment.
	bool intersectsWithLine(const vector3d<T>& linemiddle, const vector3d<T>& linevect, T halflength) const
	{
		const vector3d<T> e = getExtent() * static_cast<T>(0.5);
		const vector3d<T> t = getCenter() - linemiddle;
		if ((std::fabs(t.X) > e.X + halflength * std::fabs(linevect.X)) ||
		    (std::fabs(t.Y) > e.Y + halflength * std::fabs(linevect.Y)) ||
		    (std::fabs(t.Z) > e.Z + halflength * std::fabs(linevect.Z)))
			return false;
		T r = e.Y * std::fabs(linevect.Z) + e.Z * std::fabs(linevect.Y);
		if (std::fabs(t.Y * linevect.Z - t.Z * linevect.Y) > r)
			return false;
		r = e.X * std::fabs(linevect.Z) + e.Z * std::fabs(linevect.X);
		if (std::fabs(t.Z * linevect.X - t.X * linevect.Z) > r)
			return false;
		r = e.X * std::fabs(linevect.Y) + e.Y * std::fabs(linevect.X);
		if (std::fabs(t.X * linevect.Y - t.Y * linevect.X) > r)
			return false;
		return true;
	}

	//! ISREL3D_FRONT or ISREL3D_BACK when the whole box lies on one side, else ISREL3D_CLIPPED.
	EIntersectionRelation3D classifyPlaneRelation(const plane3d<T>& plane) const
	{
		vector3d<T> nearPoint(MaxEdge);
		vector3d<T> farPoint(MinEdge);
		if (plane.Normal.X > 0) { nearPoint.X = MinEdge.X; farPoint.X = MaxEdge.X; }
		if (plane.Normal.Y > 0) { nearPoint.Y = MinEdge.Y; farPoint.Y = MaxEdge.Y; }
		if (plane.Normal.Z > 0) { nearPoint.Z = MinEdge.Z; farPoint.Z = MaxEdge.Z; }
		if (plane.Normal.dotProduct(nearPoint) + plane.D > 0)
			return ISREL3D_FRONT;
		if (plane.Normal.dotProduct(farPoint) + plane.D > 0)
			return ISREL3D_CLIPPED;
		return ISREL3D_BACK;
	}

	vector3d<T> MinEdge;
	vector3d<T> MaxEdge;
};

typedef aabbox3d<f32> aabbox3df;
typedef aabbox3d<s32> aabbox3di;
} // namespace core
} // namespace zaz

#endif
