// Planes, triangles, boxes and lines: intersections, sides, corners and containment.
#include "aabbox3d.h"
#include "line3d.h"
#include "plane3d.h"
#include "triangle3d.h"

#include <gtest/gtest.h>

namespace zaz
{
namespace core
{
namespace
{
// Checks the geometric shapes with small coordinates whose answers can be worked out by hand. A
// plane holds the points p where Normal dot p plus D is zero, so x = 1 is stored as normal (1, 0,
// 0) with D -1. Intersection calls return whether there is a hit and write the point to an output
// argument, which is examined after a hit. Boundary cases get particular attention: points on
// edges, touching boxes, and segments that stop short of a plane.
TEST(Plane3d, IntersectionOfThreePlanes)
{
	struct Case
	{
		plane3df a, b, c;
		bool found;
		vector3df point;
	};
	// Each row holds three planes as normal and D, then the expected result. In the fourth, 4z = 8
	// gives z = 2, 3x + 4z = 23 gives x = 5, and 2y = -2 gives y = -1.
	const Case cases[] = {
	    // x = 1, y = 2, z = 3 with unit normals.
	    {{{1, 0, 0}, -1}, {{0, 1, 0}, -2}, {{0, 0, 1}, -3}, true, {1, 2, 3}},
	    // The same planes with normals of length 2, 3 and 0.5 (a length-based determinant misplaces these).
	    {{{2, 0, 0}, -2}, {{0, 3, 0}, -6}, {{0, 0, 0.5f}, -1.5f}, true, {1, 2, 3}},
	    // Oblique planes: x + y = 3, y - z = -1, x + y + z = 6 meet at (1, 2, 3).
	    {{{1, 1, 0}, -3}, {{0, 1, -1}, 1}, {{1, 1, 1}, -6}, true, {1, 2, 3}},
	    {{{0, 0, 4}, -8}, {{3, 0, 4}, -23}, {{0, 2, 0}, 2}, true, {5, -1, 2}},
	    // The first two parallel.
	    {{{1, 0, 0}, -1}, {{2, 0, 0}, 5}, {{0, 0, 1}, -3}, false, {}},
	    // The third parallel to the line of the first two.
	    {{{1, 0, 0}, -1}, {{0, 1, 0}, -2}, {{1, 1, 0}, 7}, false, {}},
	};
	for (const Case& c : cases)
	{
		// The start value lies far from the expected points, so a call that reports a hit without
		// writing the point fails.
		vector3df point(-99, -99, -99);
		ASSERT_EQ(c.found, c.a.getIntersectionWithPlanes(c.b, c.c, point)) << "case " << &c - cases;
		if (c.found)
		{
			EXPECT_TRUE(point.equals(c.point, 1e-5f)) << point.X << " " << point.Y << " " << point.Z;
		}
	}
}

TEST(Plane3d, ClassifiesAndIntersectsLines)
{
	const plane3df ground(vector3df(0, 2, 0), vector3df(0, 1, 0));
	// D is minus the dot product of point and normal: -(0 * 0 + 2 * 1 + 0 * 0) = -2.
	EXPECT_FLOAT_EQ(-2.f, ground.D);
	EXPECT_EQ(ISREL3D_FRONT, ground.classifyPointRelation(vector3df(0, 3, 0)));
	EXPECT_EQ(ISREL3D_BACK, ground.classifyPointRelation(vector3df(5, 1, 5)));
	EXPECT_EQ(ISREL3D_PLANAR, ground.classifyPointRelation(vector3df(7, 2, -3)));

	vector3df hit;
	EXPECT_TRUE(ground.getIntersectionWithLine(vector3df(1, 10, 1), vector3df(0, -1, 0), hit));
	EXPECT_TRUE(hit == vector3df(1, 2, 1));
	EXPECT_FALSE(ground.getIntersectionWithLine(vector3df(1, 10, 1), vector3df(1, 0, 0), hit));
	// The segment from y = 5 to 0 crosses y = 2. The next one ends at y = 3, so it misses,
	// although its unlimited line would hit.
	EXPECT_TRUE(ground.getIntersectionWithLimitedLine(vector3df(0, 5, 0), vector3df(0, 0, 0), hit));
	EXPECT_FALSE(ground.getIntersectionWithLimitedLine(vector3df(0, 5, 0), vector3df(0, 3, 0), hit));

	const plane3df throughPoints(vector3df(0, 0, 0), vector3df(1, 0, 0), vector3df(0, 0, -1));
	// The normal is (second - first) x (third - first) = (1, 0, 0) x (0, 0, -1) = (0, 1, 0);
	// swapping two points would flip it.
	EXPECT_TRUE(throughPoints.Normal == vector3df(0, 1, 0));
}

TEST(Triangle3d, SameSideOfAnEdge)
{
	// The edge is passed as a and b, so the triangle's own corners do not matter here.
	const triangle3df t;
	const vector3df a(0, 0, 0), b(1, 0, 0);
	struct Case
	{
		vector3df p1, p2;
		bool same;
	};
	// The cross products of b - a with the two points agree in direction on the same side. A point
	// on the line gives a zero product, which counts as the same side as anything.
	const Case cases[] = {
	    {{0.5f, 1, 0}, {2, 3, 0}, true},
	    {{0.5f, 1, 0}, {0.5f, -1, 0}, false},
	    {{5, 0, 0}, {0.5f, -1, 0}, true}, // p1 on the line through a and b
	    {{5, 0, 0}, {0.5f, 1, 0}, true},
	    {{0, 0, 2}, {0, 0, -2}, false},
	};
	for (const Case& c : cases)
		EXPECT_EQ(c.same, t.isOnSameSide(c.p1, c.p2, a, b));
}

TEST(Triangle3d, LineHitsAndNormal)
{
	const triangle3df t(vector3df(0, 0, 0), vector3df(0, 0, 4), vector3df(4, 0, 0));
	// The normal is not normalised: (0, 0, 4) x (4, 0, 0) = (0, 16, 0), and half its length is the
	// area of 8 checked below.
	EXPECT_TRUE(t.getNormal() == vector3df(0, 16, 0));
	EXPECT_TRUE(t.isPointInside(vector3df(1, 0, 1)));
	// The slanted edge is x + z = 4, so (2, 0, 2) lies on it and counts as inside, while (3, 0, 3)
	// lies beyond it.
	EXPECT_TRUE(t.isPointInside(vector3df(2, 0, 2))) << "on the edge";
	EXPECT_FALSE(t.isPointInside(vector3df(3, 0, 3)));
	EXPECT_FLOAT_EQ(8.f, t.getArea());

	vector3df hit;
	EXPECT_TRUE(t.getIntersectionWithLine(vector3df(1, 5, 1), vector3df(0, -1, 0), hit));
	EXPECT_TRUE(hit == vector3df(1, 0, 1));
	// This line does meet the triangle's plane, at (5, 0, 5), but outside the triangle.
	EXPECT_FALSE(t.getIntersectionWithLine(vector3df(5, 5, 5), vector3df(0, -1, 0), hit));
	EXPECT_FALSE(t.getIntersectionWithLine(vector3df(1, 5, 1), vector3df(1, 0, 0), hit)) << "parallel";
	EXPECT_TRUE(t.getIntersectionWithLimitedLine(line3df(1, 1, 1, 1, -1, 1), hit));
	EXPECT_FALSE(t.getIntersectionWithLimitedLine(line3df(1, 3, 1, 1, 1, 1), hit));
	// Front facing means that the view direction runs against the normal, here downward against
	// +Y.
	EXPECT_TRUE(t.isFrontFacing(vector3df(0, -1, 0)));
	EXPECT_TRUE(t.closestPointOnTriangle(vector3df(-1, 0, 2)) == vector3df(0, 0, 2));
}

TEST(Aabbox3d, CornersInTheirOrder)
{
	const aabbox3df box(0, 0, 0, 1, 2, 3);
	vector3df edges[8];
	box.getEdges(edges);
	// The index works as three bits: 4 selects the far X, 2 the far Z and 1 the far Y. Corner 5 is
	// 4 + 1, so (1, 2, 0).
	const vector3df expected[8] = {{0, 0, 0}, {0, 2, 0}, {0, 0, 3}, {0, 2, 3}, {1, 0, 0}, {1, 2, 0}, {1, 0, 3}, {1, 2, 3}};
	for (int i = 0; i < 8; ++i)
		EXPECT_TRUE(edges[i] == expected[i]) << "corner " << i;
}

TEST(Aabbox3d, GrowingEmptinessAndContainment)
{
	aabbox3df box(vector3df(1, 1, 1));
	EXPECT_TRUE(box.isEmpty());
	box.MaxEdge.X += 1e-6f;
	EXPECT_TRUE(box.isEmpty()) << "within the tolerance, bound included";
	// The union takes the smaller minimum and larger maximum on each axis, so Z runs from min(1,
	// 2) = 1 to max(1, 3) = 3.
	box.addInternalBox(aabbox3df(-1, 0, 2, 0, 5, 3));
	EXPECT_TRUE(box.MinEdge == vector3df(-1, 0, 1));
	EXPECT_TRUE(box.MaxEdge == vector3df(1.000001f, 5, 3));
	EXPECT_FALSE(box.isEmpty());

	// A point on the boundary is inside, but not totally inside.
	EXPECT_TRUE(box.isPointInside(vector3df(-1, 0, 1)));
	EXPECT_FALSE(box.isPointTotalInside(vector3df(-1, 0, 1)));
	// Boxes that merely touch count as intersecting: here Y meets at 5 and Z at 3. The next box
	// starts at X = 2, past the maximum of 1.000001.
	EXPECT_TRUE(box.intersectsWithBox(aabbox3df(1, 5, 3, 9, 9, 9)));
	EXPECT_FALSE(box.intersectsWithBox(aabbox3df(2, 5, 3, 9, 9, 9)));
	EXPECT_TRUE(box.intersectsWithLine(line3df(-5, 2, 2, 5, 2, 2)));
	EXPECT_FALSE(box.intersectsWithLine(line3df(-5, 7, 2, 5, 7, 2)));
	EXPECT_TRUE(box.getCenter() == vector3df(0.0000005f, 2.5f, 2));
}

TEST(Aabbox3d, SideOfAPlane)
{
	const aabbox3df box(0, 0, 0, 1, 1, 1);
	// With D = 0.5 the corners lie 0.5 to 1.5 in front. D = -2 puts them 1 to 2 behind, and D =
	// -0.5 puts them on both sides.
	EXPECT_EQ(ISREL3D_FRONT, box.classifyPlaneRelation(plane3df(vector3df(0, 1, 0), -0.5f + 1.f)));
	EXPECT_EQ(ISREL3D_BACK, box.classifyPlaneRelation(plane3df(vector3df(0, 1, 0), -2.f)));
	EXPECT_EQ(ISREL3D_CLIPPED, box.classifyPlaneRelation(plane3df(vector3df(0, 1, 0), -0.5f)));
}

TEST(Line3d, ClosestPointIsClampedToTheSegment)
{
	const line3df line(0, 0, 0, 10, 0, 0);
	EXPECT_TRUE(line.getClosestPoint(vector3df(4, 3, 0)) == vector3df(4, 0, 0));
	// The projection falls before the start of the segment, so the start point is returned; x = 14
	// is likewise clamped to the end at 10.
	EXPECT_TRUE(line.getClosestPoint(vector3df(-4, 3, 0)) == vector3df(0, 0, 0));
	EXPECT_TRUE(line.getClosestPoint(vector3df(14, 3, 0)) == vector3df(10, 0, 0));
	EXPECT_TRUE(line.getMiddle() == vector3df(5, 0, 0));
	EXPECT_FLOAT_EQ(10.f, line.getLength());
}
} // namespace
} // namespace core
} // namespace zaz
