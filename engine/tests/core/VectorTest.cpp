// Vectors, sizes and rectangles: tolerant equality, normalising, and the 2D helpers.
#include "dimension2d.h"
#include "position2d.h"
#include "rect.h"
#include "vector2d.h"
#include "vector3d.h"

#include <gtest/gtest.h>

namespace zaz
{
namespace core
{
namespace
{
TEST(Vector3d, EqualityToleratesOneMillionth)
{
	const vector3df v(1, 2, 3);
	// The difference of about 0.0000005 is within the tolerance, while 0.00001 on the next line is
	// ten times too large.
	EXPECT_TRUE(v == vector3df(1.0000005f, 2, 3));
	EXPECT_FALSE(v == vector3df(1.00001f, 2, 3));
	EXPECT_TRUE(v != vector3df(1, 2, 3.00001f));
	// 1.25 - 1 is exactly 0.25 in binary floating point, so rounding cannot blur this check of the
	// inclusive bound.
	EXPECT_TRUE(v.equals(vector3df(1.25f, 2, 3), 0.25f)) << "the bound itself counts as equal";
	EXPECT_FALSE(v.equals(vector3df(1.5f, 2, 3), 0.25f));
	EXPECT_TRUE(vector3di(1, 2, 3) == vector3di(1, 2, 3));
	EXPECT_FALSE(vector3di(1, 2, 3) == vector3di(1, 2, 4));
}

TEST(Vector3d, NormalizeKeepsTheZeroVector)
{
	vector3df zero(0, 0, 0);
	// The length is zero, so dividing by it would turn the components into NaN; they must stay 0.
	zero.normalize();
	EXPECT_EQ(0.f, zero.X);
	EXPECT_EQ(0.f, zero.Y);
	EXPECT_EQ(0.f, zero.Z);

	// The length is sqrt(9 + 16) = 5, which gives 3/5 and 4/5.
	vector3df v(3, 0, 4);
	v.normalize();
	EXPECT_TRUE(v.equals(vector3df(0.6f, 0, 0.8f)));
	EXPECT_FLOAT_EQ(1.f, v.getLength());
}

TEST(Vector3d, LengthsProductsAndDivision)
{
	const vector3df a(1, 2, 2), b(4, 6, 2);
	EXPECT_FLOAT_EQ(3.f, a.getLength());
	EXPECT_FLOAT_EQ(9.f, a.getLengthSQ());
	// The difference is (3, 4, 0), so 9 + 16 = 25; the dot product is 4 + 12 + 4 = 20.
	EXPECT_FLOAT_EQ(25.f, a.getDistanceFromSQ(b));
	EXPECT_FLOAT_EQ(20.f, a.dotProduct(b));
	// X cross Y gives +Z; swapped operands would give -Z, so this fixes the order.
	EXPECT_TRUE(vector3df(1, 0, 0).crossProduct(vector3df(0, 1, 0)) == vector3df(0, 0, 1));
	EXPECT_TRUE(b / vector3df(2, 3, 4) == vector3df(2, 2, 0.5f));
	// The weight belongs to the vector the method is called on: 1 returns a and 0 returns b, the
	// reverse of the usual interpolation from a to b.
	EXPECT_TRUE(a.getInterpolated(b, 1.0) == a);
	EXPECT_TRUE(a.getInterpolated(b, 0.0) == b);
	EXPECT_TRUE(vector3df(2, 2, 2).isBetweenPoints(vector3df(0, 0, 0), vector3df(4, 4, 4)));
	EXPECT_FALSE(vector3df(5, 5, 5).isBetweenPoints(vector3df(0, 0, 0), vector3df(4, 4, 4)));
}

TEST(Vector2d, NormalizeAndDistance)
{
	vector2df v(0, 0);
	v.normalize();
	EXPECT_TRUE(v == vector2df(0, 0));
	vector2df w(3, 4);
	EXPECT_FLOAT_EQ(5.f, w.getLength());
	w.normalize();
	EXPECT_TRUE(w == vector2df(0.6f, 0.8f));
	EXPECT_FLOAT_EQ(25.f, vector2df(1, 1).getDistanceFromSQ(vector2df(4, 5)));
}

TEST(Rect, SizesContainmentAndClipping)
{
	recti r(10, 20, 110, 70);
	EXPECT_EQ(100, r.getWidth());
	EXPECT_EQ(50, r.getHeight());
	EXPECT_EQ(position2di(60, 45), r.getCenter());
	EXPECT_TRUE(r.isPointInside(position2di(10, 20)));
	// The lower right corner counts as inside, whereas isRectCollided() below excludes shared
	// edges.
	EXPECT_TRUE(r.isPointInside(position2di(110, 70)));
	EXPECT_FALSE(r.isPointInside(position2di(111, 70)));
	EXPECT_TRUE(r.isRectCollided(recti(100, 60, 200, 200)));
	EXPECT_FALSE(r.isRectCollided(recti(110, 0, 200, 200))) << "touching edges do not overlap";

	recti clipped(r);
	// Clipping takes the larger upper left and the smaller lower right values: max(10, 50),
	// max(20, 0), min(110, 500), min(70, 40).
	clipped.clipAgainst(recti(50, 0, 500, 40));
	EXPECT_EQ(recti(50, 20, 110, 40), clipped);
	// With no overlap, the same minimum and maximum would put left (300) past right (110); the
	// result must still be valid, with area 0.
	clipped.clipAgainst(recti(300, 300, 400, 400));
	EXPECT_EQ(0, clipped.getArea()) << "no overlap leaves an empty rectangle";
	EXPECT_TRUE(clipped.isValid());

	recti swapped(5, 5, 0, 0);
	EXPECT_FALSE(swapped.isValid());
	swapped.repair();
	EXPECT_EQ(recti(0, 0, 5, 5), swapped);
	// A position and a size give the far corner by addition: 1 + 3 = 4 and 2 + 4 = 6.
	EXPECT_EQ(recti(1, 2, 4, 6), recti(position2di(1, 2), dimension2di(3, 4)));
}

TEST(Dimension2d, ComparesAndConverts)
{
	EXPECT_EQ(dimension2du(320, 480), dimension2du(320, 480));
	EXPECT_NE(dimension2df(1.f, 2.f), dimension2df(1.f, 2.1f));
	// Conversion truncates, so 2.9 becomes 2 and is not rounded to 3.
	EXPECT_EQ(dimension2di(2, 3), dimension2di(dimension2df(2.9f, 3.1f)));
	EXPECT_EQ(6, dimension2di(2, 3).getArea());
}
} // namespace
} // namespace core
} // namespace zaz
