// The ear clipper: triangle counts of the simple cases and exact area over random polygons with holes.
#include "display/ear_clip_triangulate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{
swf::array<float> loop(std::initializer_list<float> coords)
{
	swf::array<float> a;
	for (float c : coords)
		a.push_back(c);
	return a;
}

double shoelace(const swf::array<float>& p)
{
	double area = 0;
	int n = p.size() / 2;
	for (int i = 0; i < n; ++i)
	{
		int j = (i + 1) % n;
		area += double(p[2 * i]) * p[2 * j + 1] - double(p[2 * j]) * p[2 * i + 1];
	}
	return area / 2;
}

double triangle_area_sum(const swf::array<float>& t)
{
	double sum = 0;
	for (int i = 0; i + 5 < t.size(); i += 6)
		sum += ((double(t[i + 2]) - t[i]) * (double(t[i + 5]) - t[i + 1]) -
		        (double(t[i + 4]) - t[i]) * (double(t[i + 3]) - t[i + 1])) /
		       2;
	return sum;
}

swf::array<float> triangulate(const std::vector<swf::array<float> >& paths)
{
	swf::array<float> out;
	swf::ear_clip_triangulate::compute(&out, int(paths.size()), paths.data(), -1, nullptr);
	return out;
}

//! A star-shaped loop around (cx, cy) with radii in [r0, r1], counter-clockwise with y up (or reversed).
swf::array<float> star(std::mt19937& rng, double cx, double cy, double r0, double r1, int n, bool reversed)
{
	std::uniform_real_distribution<double> radius(r0, r1), jitter(0.1, 0.9);
	const double pi = 3.14159265358979323846;
	swf::array<float> a;
	for (int i = 0; i < n; ++i)
	{
		int k = reversed ? n - 1 - i : i;
		double angle = 2 * pi * (k + jitter(rng)) / n;
		double r = radius(rng);
		// Whole twips, as shapes have them.
		a.push_back(float(std::round(cx + r * std::cos(angle))));
		a.push_back(float(std::round(cy + r * std::sin(angle))));
	}
	return a;
}
} // namespace

TEST(EarClipping, SimpleCases)
{
	swf::array<float> square = loop({0, 0, 100, 0, 100, 100, 0, 100});
	EXPECT_EQ(triangulate({square}).size(), 12);
	swf::array<float> clockwise = loop({0, 0, 0, 100, 100, 100, 100, 0});
	EXPECT_EQ(triangulate({clockwise}).size(), 0);
	EXPECT_EQ(triangulate({loop({0, 0, 100, 0})}).size(), 0);
	EXPECT_EQ(triangulate({}).size(), 0);
	EXPECT_EQ(triangulate({loop({}), loop({5})}).size(), 0);
}

TEST(EarClipping, SquareWithAHoleGivesEightTriangles)
{
	swf::array<float> outer = loop({0, 0, 100, 0, 100, 100, 0, 100});
	swf::array<float> hole = loop({25, 25, 25, 75, 75, 75, 75, 25});
	swf::array<float> out = triangulate({outer, hole});
	EXPECT_EQ(out.size(), 8 * 6);
	EXPECT_NEAR(triangle_area_sum(out), 10000 - 2500, 1e-6);
}

TEST(EarClipping, RandomPolygonsWithHolesKeepTheirArea)
{
	std::mt19937 rng(20);
	std::uniform_int_distribution<int> outer_count(12, 60), hole_count(3, 12), holes(0, 3);
	const double pi = 3.14159265358979323846;
	for (int round = 0; round < 1000; ++round)
	{
		// The outer loop (twelve corners or more) keeps the circle of radius 5000 inside; up to three holes in disjoint circles of radius 2000.
		std::vector<swf::array<float> > paths;
		paths.push_back(star(rng, 0, 0, 6000, 10000, outer_count(rng), false));
		double expected = shoelace(paths[0]);
		int h = holes(rng);
		for (int k = 0; k < h; ++k)
		{
			double angle = 2 * pi * k / 3;
			paths.push_back(star(rng, 2700 * std::cos(angle), 2700 * std::sin(angle), 500, 1900, hole_count(rng), true));
			expected += shoelace(paths.back());
		}
		swf::array<float> out = triangulate(paths);
		ASSERT_NEAR(triangle_area_sum(out), expected, 1e-4 * expected) << "round " << round;
	}
}

TEST(EarClipping, HolesInTheSpikesOfAStarOfLongEdgesKeepTheirArea)
{
	// A thousand spikes, each side crossing many cells of the bridge search's grid (more than it files;
	// the rest are searched in full), with a hole in every fourth spike: a bridge across a spike's side
	// would count area outside the star.
	const double pi = 3.14159265358979323846;
	const int spikes = 1000;
	swf::array<float> star;
	for (int k = 0; k < spikes; ++k)
	{
		double tip = 2 * pi * k / spikes, notch = 2 * pi * (k + 0.5) / spikes;
		for (double v : {100000 * std::cos(tip), 100000 * std::sin(tip), 30000 * std::cos(notch), 30000 * std::sin(notch)})
			star.push_back(float(std::round(v)));
	}
	std::vector<swf::array<float> > paths{star};
	double expected = shoelace(star);
	for (int k = 0; k < spikes; k += 4)
	{
		float x = float(std::round(45000 * std::cos(2 * pi * k / spikes)));
		float y = float(std::round(45000 * std::sin(2 * pi * k / spikes)));
		paths.push_back(loop({x - 10, y - 10, x - 10, y + 10, x + 10, y + 10, x + 10, y - 10}));
		expected += shoelace(paths.back());
	}
	swf::array<float> out = triangulate(paths);
	EXPECT_EQ(out.size(), (2 * spikes + 4 * (spikes / 4) + 2 * (spikes / 4) - 2) * 6);
	EXPECT_NEAR(triangle_area_sum(out), expected, 1e-6 * expected);
}

TEST(EarClipping, DegenerateInputStaysBounded)
{
	// All on one point or one line: no extent for the grid.
	EXPECT_EQ(triangulate({loop({5, 5, 5, 5, 5, 5, 5, 5})}).size() % 6, 0);
	swf::array<float> out = triangulate({loop({0, 0, 10, 0, 20, 0, 30, 0})});
	EXPECT_NEAR(triangle_area_sum(out), 0.0, 1e-9);
	EXPECT_EQ(triangulate({loop({NAN, 0, 10, NAN, 20, 5})}).size() % 6, 0);
}

TEST(EarClipping, GridSizeFollowsTheBoxShape)
{
	struct Case
	{
		float w, h;
		int items;
		int x, y;
	} cases[] = {{400, 100, 100, 28, 1}, {400, 0, 100, 49, 1}, {0, 400, 100, 1, 49}, {100, 100, 1000000000, 256, 256},
	             {100, 100, 0, 1, 1}};
	for (const Case& c : cases)
	{
		swf::index_box<float> box;
		box.max.x = c.w;
		box.max.y = c.h;
		int x = 0, y = 0;
		swf::grid_index_pick_good_grid_size(&x, &y, box, c.items, 0.707f);
		EXPECT_EQ(x, c.x) << c.w << " x " << c.h;
		EXPECT_EQ(y, c.y) << c.w << " x " << c.h;
	}
}

TEST(EarClipping, DebugSegmentsMarkRefusedEarsAndTheOutlineWhereClippingHalts)
{
	// Counter-clockwise with a reflex corner at (50, 20), which lies inside the first ear tried, at the
	// leftmost vertex (0, 0): that ear is refused with a plus at its centroid, then (0, 100) is clipped.
	const std::vector<swf::array<float> > paths = {loop({0, 0, 100, 0, 100, 100, 50, 20, 0, 100})};
	swf::array<float> triangles, debug;
	swf::ear_clip_triangulate::compute(&triangles, 1, paths.data(), 1, &debug);
	EXPECT_EQ(std::vector<float>(triangles.data(), triangles.data() + triangles.size()),
	          (std::vector<float>{50, 20, 0, 100, 0, 0}));
	const float c = 100.0f / 3.0f;
	ASSERT_EQ(debug.size(), 8 + 4 * 8) << "the plus, then both links of each of the four vertices left";
	EXPECT_EQ(std::vector<float>(debug.data(), debug.data() + 8),
	          (std::vector<float>{c, c - 200, c, c + 200, c - 200, c, c + 200, c}));
	for (int i = 8; i < debug.size(); i += 4)
		EXPECT_FALSE(debug[i] == 0 && debug[i + 1] == 100) << "the clipped vertex is not in the outline";

	// Without a halt, the marks are dropped after each ear; the triangles are the same as without them.
	swf::array<float> all, kept_debug;
	swf::ear_clip_triangulate::compute(&all, 1, paths.data(), -1, &kept_debug);
	const swf::array<float> plain = triangulate(paths);
	EXPECT_EQ(std::vector<float>(all.data(), all.data() + all.size()),
	          std::vector<float>(plain.data(), plain.data() + plain.size()));
	EXPECT_EQ(kept_debug.size(), 0);
}
