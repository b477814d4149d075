// The intersection of two triangles: overlapping, apart, touching, nested, in either winding.
#include "render/triangle_clip.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using zaz::core::vector2df;

float area_of(const vector2df* p, int n)
{
	float twice = 0.0f;
	for (int i = 0; i < n; ++i)
	{
		const vector2df& a = p[i];
		const vector2df& b = p[(i + 1) % n];
		twice += a.X * b.Y - b.X * a.Y;
	}
	return std::fabs(twice) / 2.0f;
}

TEST(TriangleClip, TheIntersectionHasTheAreaOfTheSharedRegion)
{
	struct
	{
		vector2df a[3], b[3];
		float area;
		const char* what;
	} const cases[] = {
		// The lower-left half of the square 0..10 and its upper-left half share the triangle under the
		// left edge's middle: (0,0), (0,10), (5,5): area 25.
		{{{0, 0}, {10, 0}, {0, 10}}, {{0, 0}, {10, 10}, {0, 10}}, 25.0f, "two halves of a square"},
		{{{0, 0}, {0, 10}, {10, 0}}, {{0, 0}, {0, 10}, {10, 10}}, 25.0f, "the same, wound the other way"},
		{{{0, 0}, {10, 0}, {0, 10}}, {{20, 20}, {30, 20}, {20, 30}}, 0.0f, "apart"},
		{{{0, 0}, {10, 0}, {0, 10}}, {{10, 0}, {10, 10}, {0, 10}}, 0.0f, "sharing only an edge"},
		{{{1, 1}, {2, 1}, {1, 2}}, {{0, 0}, {10, 0}, {0, 10}}, 0.5f, "inside the other"},
		{{{0, 0}, {10, 0}, {0, 10}}, {{1, 1}, {2, 1}, {1, 2}}, 0.5f, "around the other"},
		{{{0, 0}, {10, 0}, {0, 10}}, {{0, 0}, {10, 0}, {0, 10}}, 50.0f, "the same triangle"},
		{{{0, 0}, {10, 0}, {20, 0}}, {{0, 0}, {10, 0}, {0, 10}}, 0.0f, "a triangle without area"},
		// A star of David: two triangles whose intersection is a hexagon of 2/3 of either's area.
		{{{0, 0}, {6, 0}, {3, 6}}, {{0, 4}, {6, 4}, {3, -2}}, 12.0f, "a hexagon"},
	};
	for (const auto& c : cases)
	{
		vector2df out[swf::max_clipped_corners];
		const int n = swf::clip_triangle_by_triangle(c.a, c.b, out);
		if (c.area == 0.0f)
		{
			EXPECT_EQ(n, 0) << c.what;
			continue;
		}
		EXPECT_GE(n, 3) << c.what;
		EXPECT_NEAR(area_of(out, n), c.area, 1e-3f) << c.what;
	}
}

TEST(TriangleClip, TheHexagonKeepsAllSixCorners)
{
	const vector2df a[3] = {{0, 0}, {6, 0}, {3, 6}};
	const vector2df b[3] = {{0, 4}, {6, 4}, {3, -2}};
	vector2df out[swf::max_clipped_corners];
	EXPECT_EQ(swf::clip_triangle_by_triangle(a, b, out), 6);
}
} // namespace
