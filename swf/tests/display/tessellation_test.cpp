// Both tessellators: curve flattening, the trapezoid sweep, its triangles and the triangle-list path.
#include "display/flatten_curve.h"
#include "display/mesh_set.h"
#include "display/shape_character_def.h"
#include "display/tesselate.h"
#include "display/tesselate_new.h"
#include "shape_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
struct recorded_trapezoids : swf::tesselate::trapezoid_accepter
{
	void accept_trapezoid(int style, const swf::tesselate::trapezoid& tr) override
	{
		styles.push_back(style);
		traps.push_back(tr);
	}
	void accept_line_strip(int style, const swf::point coords[], int coord_count) override
	{
		line_styles.push_back(style);
		lines.push_back(std::vector<swf::point>(coords, coords + coord_count));
	}
	std::vector<int> styles;
	std::vector<swf::tesselate::trapezoid> traps;
	std::vector<int> line_styles;
	std::vector<std::vector<swf::point> > lines;
};

struct recorded_triangles : swf::tesselate_new::mesh_accepter
{
	void begin_triangle_list(int style, int triangle_count) override
	{
		styles.push_back(style);
		counts.push_back(triangle_count);
	}
	void accept_triangle_batch(const swf::point points[], int point_count) override
	{
		batch.insert(batch.end(), points, points + point_count);
	}
	void end_triangle_list() override {}
	void accept_line_strip(int style, const swf::point[], int point_count) override
	{
		lines.push_back(style * 1000 + point_count);
	}
	void end_shape() override { ++shapes_ended; }
	std::vector<int> styles, counts, lines;
	std::vector<swf::point> batch;
	int shapes_ended = 0;
};

//! A path of straight edges through the points, styles 1-based as in a shape.
swf::path polyline(std::initializer_list<swf::point> pts, int fill0, int fill1, int line)
{
	auto it = pts.begin();
	swf::path p(it->m_x, it->m_y, fill0, fill1, line);
	for (++it; it != pts.end(); ++it)
		p.m_edges.push_back(swf::edge(it->m_x, it->m_y, it->m_x, it->m_y));
	return p;
}

recorded_trapezoids sweep(swf::shape_character_def& shape, float tolerance = 1.0f)
{
	recorded_trapezoids out;
	shape.tesselate(tolerance, &out);
	return out;
}
} // namespace

TEST(Tessellation, CurveSplitsUntilTheMiddleIsWithinTolerance)
{
	swf::shape_character_def shape(nullptr);
	swf::path p(0, 0, 0, 0, 1);
	p.m_edges.push_back(swf::edge(50, 100, 100, 0));
	p.m_edges.push_back(swf::edge(100, 50, 100, 50)); // control on anchor: one segment
	shape.m_paths.push_back(p);
	recorded_trapezoids out = sweep(shape, 30.0f);
	ASSERT_EQ(out.lines.size(), 1u);
	const std::vector<swf::point>& pts = out.lines[0];
	ASSERT_EQ(pts.size(), 4u);
	EXPECT_EQ(pts[1], swf::point(50, 50));
	EXPECT_EQ(pts[2], swf::point(100, 0));
	EXPECT_EQ(pts[3], swf::point(100, 50));
	// A tolerance of 0 is taken as 1: more pieces, same end.
	recorded_trapezoids fine = sweep(shape, 0.0f);
	EXPECT_GT(fine.lines[0].size(), 8u);
	EXPECT_EQ(fine.lines[0][fine.lines[0].size() - 2], swf::point(100, 0));
}

TEST(Tessellation, NanCurveIsBoundedAndLeftOut)
{
	swf::shape_character_def shape(nullptr);
	swf::path p(0, 0, 1, 0, 0);
	p.m_edges.push_back(swf::edge(NAN, 100, 100, 0));
	p.m_edges.push_back(swf::edge(100, 100, 100, 100));
	p.m_edges.push_back(swf::edge(0, 0, 0, 0));
	shape.m_paths.push_back(p);
	recorded_trapezoids out = sweep(shape, 0.000001f);
	for (const auto& tr : out.traps)
		EXPECT_FALSE(std::isnan(tr.m_lx0) || std::isnan(tr.m_rx1));
	swf::mesh_set set(&shape, 0.000001f); // finishes
	EXPECT_EQ(set.m_layers.size(), 1);
}

TEST(Tessellation, RectangleIsOneTrapezoid)
{
	swf::shape_character_def shape(nullptr);
	shape.m_paths.push_back(polyline({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}, 1, 0, 0));
	recorded_trapezoids out = sweep(shape);
	ASSERT_EQ(out.traps.size(), 1u);
	const auto& tr = out.traps[0];
	EXPECT_EQ(out.styles[0], 0);
	EXPECT_EQ(tr.m_y0, 0.0f);
	EXPECT_EQ(tr.m_y1, 100.0f);
	EXPECT_EQ(tr.m_lx0, 0.0f);
	EXPECT_EQ(tr.m_rx1, 100.0f);
}

TEST(Tessellation, TriangleIsOneTrapezoidWithAPointedTop)
{
	swf::shape_character_def shape(nullptr);
	shape.m_paths.push_back(polyline({{0, 0}, {100, 100}, {0, 100}, {0, 0}}, 0, 1, 0));
	recorded_trapezoids out = sweep(shape);
	ASSERT_EQ(out.traps.size(), 1u);
	EXPECT_EQ(out.traps[0].m_lx0, 0.0f);
	EXPECT_EQ(out.traps[0].m_rx0, 0.0f);
	EXPECT_EQ(out.traps[0].m_rx1, 100.0f);
}

TEST(Tessellation, SideBySideShapesLeaveTheGapEmpty)
{
	swf::shape_character_def shape(nullptr);
	shape.m_paths.push_back(polyline({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}, 1, 0, 0));
	shape.m_paths.push_back(polyline({{200, 0}, {300, 0}, {300, 100}, {200, 100}, {200, 0}}, 1, 0, 0));
	recorded_trapezoids out = sweep(shape);
	ASSERT_EQ(out.traps.size(), 2u);
	EXPECT_EQ(out.traps[0].m_rx0, 100.0f);
	EXPECT_EQ(out.traps[1].m_lx0, 200.0f);
}

TEST(Tessellation, EdgeThereAndBackCancels)
{
	swf::shape_character_def shape(nullptr);
	shape.m_paths.push_back(polyline({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}, 1, 0, 0));
	shape.m_paths.push_back(polyline({{50, 0}, {50, 100}, {50, 0}}, 1, 0, 0));
	recorded_trapezoids out = sweep(shape);
	ASSERT_EQ(out.traps.size(), 1u);
	EXPECT_EQ(out.traps[0].m_lx0, 0.0f);
	EXPECT_EQ(out.traps[0].m_rx0, 100.0f);
}

TEST(Tessellation, LineStripsNeedAStyleAndTwoPoints)
{
	swf::shape_character_def shape(nullptr);
	shape.m_paths.push_back(swf::path(5, 5, 0, 0, 1)); // one point
	shape.m_paths.push_back(polyline({{0, 0}, {10, 10}}, 0, 0, 2));
	shape.m_paths.push_back(polyline({{0, 0}, {10, 10}}, 0, 0, 0));
	recorded_trapezoids out = sweep(shape);
	EXPECT_EQ(out.line_styles, (std::vector<int>{1}));
	EXPECT_EQ(out.lines[0].size(), 2u);
	EXPECT_TRUE(out.traps.empty()); // lines only: no fill
}

TEST(Tessellation, EachFillsTrapezoidsBecomeOneTriangleStrip)
{
	// A square of two stacked slabs continues one strip; a triangle pointed at the top starts a strip of its
	// own, joined on through degenerate triangles.
	swf::shape_character_def shape(nullptr);
	shape.m_paths.push_back(polyline({{0, 0}, {100, 0}, {100, 50}, {100, 100}, {0, 100}, {0, 50}, {0, 0}}, 1, 0, 0));
	shape.m_paths.push_back(polyline({{250, 50}, {300, 100}, {200, 100}, {250, 50}}, 1, 0, 0));
	swf::mesh_set set(&shape, 1.0f);
	ASSERT_EQ(set.m_layers.size(), 1);
	ASSERT_EQ(set.m_layers[0].m_meshes.size(), 1);
	const swf::mesh& m = *set.m_layers[0].m_meshes[0];
	EXPECT_EQ(m.m_triangle_list.size(), 0);
	const std::vector<float> square_strip = {0, 0, 100, 0, 0, 50, 100, 50, 0, 100, 100, 100};
	const std::vector<float> link = {100, 100, 250, 50};
	const std::vector<float> triangle_strip = {250, 50, 250, 50, 200, 100, 300, 100};
	std::vector<float> expected = square_strip;
	expected.insert(expected.end(), link.begin(), link.end());
	expected.insert(expected.end(), triangle_strip.begin(), triangle_strip.end());
	EXPECT_EQ(std::vector<float>(m.m_triangle_strip.data(), m.m_triangle_strip.data() + m.m_triangle_strip.size()),
	          expected);
}

//! Twice the area of each fill style's triangles, in double.
std::vector<double> twice_areas_by_style(const swf::mesh_set& set)
{
	std::vector<double> areas;
	for (int j = 0; j < set.m_layers[0].m_meshes.size(); ++j)
	{
		areas.push_back(0.0);
		const swf::mesh* m = set.m_layers[0].m_meshes[j];
		const std::vector<float> triangles = m != nullptr ? shape_test::mesh_triangles(*m) : std::vector<float>();
		for (size_t i = 0; i + 6 <= triangles.size(); i += 6)
		{
			const float* t = &triangles[i];
			areas.back() += std::fabs((double(t[2]) - t[0]) * (double(t[5]) - t[1]) -
			                          (double(t[3]) - t[1]) * (double(t[4]) - t[0]));
		}
	}
	return areas;
}

TEST(Tessellation, ShapesOfManySegmentsAreSweptInHeightOrder)
{
	// Hundreds of triangles above and below y = 0, in three styles, drawn in a scrambled order so that the
	// sweep's sort of their heights decides everything; with a far one the heights crowd together.
	for (float far_away : {0.0f, 1e7f})
	{
		SCOPED_TRACE(far_away);
		swf::shape_character_def shape(nullptr);
		std::vector<double> expected(3, 0.0);
		const int count = 225;
		for (int n = 0; n < count; ++n)
		{
			const int i = n * 97 % count;
			const float x = float(i % 15 * 120), y = float(i / 15 * 120 - 800);
			const float k = float(1 + i % 2); // at most 80 wide and 100 high: no two overlap
			shape.m_paths.push_back(
				polyline({{x, y}, {x + 40 * k, y + 10 * k}, {x + 10 * k, y + 50 * k}, {x, y}}, 1 + i % 3, 0, 0));
			expected[size_t(i % 3)] += 1900.0 * k * k;
		}
		if (far_away != 0.0f)
		{
			shape.m_paths.push_back(polyline(
				{{0, far_away}, {40, far_away + 10}, {10, far_away + 50}, {0, far_away}}, 1, 0, 0));
			expected[0] += 1900.0;
		}
		swf::mesh_set set(&shape, 1.0f);
		const std::vector<double> areas = twice_areas_by_style(set);
		ASSERT_EQ(areas.size(), 3u);
		for (size_t style = 0; style < 3; ++style)
			EXPECT_NEAR(areas[style], expected[style], expected[style] * 1e-6) << "style " << style;
	}
}

TEST(Tessellation, SeparatorsSplitSubShapesAndEmptyShapesStillHaveALayer)
{
	swf::shape_character_def empty(nullptr);
	swf::mesh_set nothing(&empty, 1.0f);
	EXPECT_EQ(nothing.m_layers.size(), 1);
	swf::shape_character_def shape(nullptr);
	shape.m_paths.push_back(polyline({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}, 1, 0, 0));
	swf::path separator;
	separator.m_new_shape = true;
	shape.m_paths.push_back(separator);
	shape.m_paths.push_back(polyline({{50, 50}, {150, 50}, {150, 150}, {50, 150}, {50, 50}}, 2, 0, 0));
	recorded_trapezoids out = sweep(shape);
	// Overlapping sub-shapes are swept apart: each square whole.
	EXPECT_EQ(out.styles, (std::vector<int>{0, 1}));
}

TEST(Tessellation, TriangleListTessellatorCombinesPathsIntoLoops)
{
	swf::shape_character_def shape(nullptr);
	// A square as four one-edge paths of the same fill, in y-up counter-clockwise order.
	shape.m_paths.push_back(polyline({{0, 0}, {100, 0}}, 0, 1, 0));
	shape.m_paths.push_back(polyline({{100, 100}, {0, 100}}, 0, 1, 0));
	shape.m_paths.push_back(polyline({{100, 0}, {100, 100}}, 0, 1, 0));
	shape.m_paths.push_back(polyline({{0, 100}, {0, 0}}, 0, 1, 1));
	recorded_triangles out;
	shape.tesselate_new(1.0f, &out);
	EXPECT_EQ(out.styles, (std::vector<int>{0}));
	EXPECT_EQ(out.counts, (std::vector<int>{2}));
	EXPECT_EQ(out.batch.size(), 6u);
	EXPECT_EQ(out.lines, (std::vector<int>{2}));
	EXPECT_EQ(out.shapes_ended, 1);

	swf::shape_character_def open(nullptr);
	open.m_paths.push_back(polyline({{0, 0}, {100, 0}, {100, 100}}, 0, 1, 0));
	recorded_triangles none;
	open.tesselate_new(1.0f, &none);
	EXPECT_TRUE(none.counts.empty());
}

TEST(Tessellation, ANoneAfterNewStylesIsNoFill)
{
	// A closed square filled on one side, its other side none as a path after NewStyles says it (-1), in
	// either direction: only style 0 is ever filled.
	const swf::path squares[] = {
		polyline({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}, 1, -1, 0),
		polyline({{0, 0}, {0, 100}, {100, 100}, {100, 0}, {0, 0}}, 1, -1, 0),
	};
	std::vector<int> styles;
	for (const swf::path& square : squares)
	{
		swf::shape_character_def shape(nullptr);
		shape.m_paths.push_back(square);
		recorded_triangles out;
		shape.tesselate_new(1.0f, &out);
		styles.insert(styles.end(), out.styles.begin(), out.styles.end());
	}
	EXPECT_EQ(styles, (std::vector<int>{0}));
}

TEST(Tessellation, CurvePiecesOfOneShapeAreBudgeted)
{
	// Forty curves of 2^24 twips at a tolerance far below a twip would flatten into 65536 pieces each.
	swf::shape_character_def shape(nullptr);
	swf::path p(0, 0, 0, 0, 1);
	for (int i = 0; i < 40; ++i)
	{
		float y = (i % 2) ? 0.0f : 16777216.0f;
		p.m_edges.push_back(swf::edge(float(i) * 1000.0f + 500.0f, 16777216.0f - y, float(i + 1) * 1000.0f, y));
	}
	shape.m_paths.push_back(p);
	recorded_trapezoids out = sweep(shape, 0.000001f);
	ASSERT_EQ(out.lines.size(), 1u);
	EXPECT_LE(out.lines[0].size(), size_t(swf::MAX_CURVE_PIECES_PER_SHAPE) + 41);
	EXPECT_GT(out.lines[0].size(), 40u * 1000u);
	EXPECT_EQ(out.lines[0].back(), swf::point(40000.0f, 0.0f)); // every curve still ends at its anchor
	recorded_trapezoids again = sweep(shape, 0.000001f); // the budget is per shape
	EXPECT_EQ(again.lines[0].size(), out.lines[0].size());
}

namespace
{
//! The rectangle's outline clockwise on screen (y down) from its top-left corner: fill0 inside, fill1 outside.
swf::path clockwise_rect(float x0, float y0, float x1, float y1, int fill0, int fill1)
{
	return polyline({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}}, fill0, fill1, 0);
}

//! The same outline the other way round: fill1 inside, fill0 outside.
swf::path anticlockwise_rect(float x0, float y0, float x1, float y1, int fill0, int fill1)
{
	return polyline({{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}}, fill0, fill1, 0);
}
} // namespace

TEST(Tessellation, FillsDrawnAsSeparatePathsOnOneBorderEachKeepTheirArea)
{
	// Where two paths share a border, the sweep meets two coincident edges: one ends a fill, the other
	// starts one (or fills both sides). Whichever path came first, every fill keeps its whole area.
	struct
	{
		const char* what;
		std::vector<swf::path> paths;
		std::vector<double> areas; // per fill style, 1 first
	} const cases[] = {
	    {"squares side by side, left first",
	     {clockwise_rect(0, 0, 100, 100, 1, 0), clockwise_rect(100, 0, 200, 100, 2, 0)},
	     {10000, 10000}},
	    {"squares side by side, right first",
	     {clockwise_rect(100, 0, 200, 100, 2, 0), clockwise_rect(0, 0, 100, 100, 1, 0)},
	     {10000, 10000}},
	    {"squares side by side drawn the other way round, right first",
	     {anticlockwise_rect(100, 0, 200, 100, 0, 2), anticlockwise_rect(0, 0, 100, 100, 0, 1)},
	     {10000, 10000}},
	    {"squares side by side, both with the fill on the outer side, right first",
	     {clockwise_rect(100, 0, 200, 100, 0, 2), clockwise_rect(0, 0, 100, 100, 0, 1)},
	     {10000, 10000}},
	    {"squares side by side, one drawn each way, right first",
	     {anticlockwise_rect(100, 0, 200, 100, 0, 2), clockwise_rect(0, 0, 100, 100, 1, 0)},
	     {10000, 10000}},
	    {"triangles on one diagonal, lower first",
	     {polyline({{100, 0}, {100, 100}, {0, 100}, {100, 0}}, 2, 0, 0),
	      polyline({{0, 0}, {100, 0}, {0, 100}, {0, 0}}, 1, 0, 0)},
	     {5000, 5000}},
	    {"a square inside another in its corner, outer first",
	     {clockwise_rect(0, 0, 200, 200, 1, 0), clockwise_rect(0, 0, 100, 100, 2, 1)},
	     {30000, 10000}},
	    {"a square inside another in its corner, inner first",
	     {clockwise_rect(0, 0, 100, 100, 2, 1), clockwise_rect(0, 0, 200, 200, 1, 0)},
	     {30000, 10000}},
	    {"a square inside another in its corner, fills on the outer sides, inner first",
	     {clockwise_rect(0, 0, 100, 100, 1, 2), clockwise_rect(0, 0, 200, 200, 0, 1)},
	     {30000, 10000}},
	    {"a square inside another on its right border, inner first",
	     {clockwise_rect(100, 50, 200, 150, 2, 1), clockwise_rect(0, 0, 200, 200, 1, 0)},
	     {30000, 10000}},
	    {"a stroke drawn as its own path on a square's left border, first",
	     {polyline({{0, 0}, {0, 100}}, 0, 0, 1), clockwise_rect(0, 0, 100, 100, 1, 0)},
	     {10000}},
	    {"three fills meeting on one line, the left one last",
	     {clockwise_rect(100, 0, 200, 100, 2, 0), clockwise_rect(100, 100, 200, 200, 3, 0),
	      clockwise_rect(0, 0, 100, 200, 1, 0)},
	     {20000, 10000, 10000}},
	    {"three fills meeting on one line, the right ones last",
	     {clockwise_rect(0, 0, 100, 200, 1, 0), clockwise_rect(100, 100, 200, 200, 3, 0),
	      clockwise_rect(100, 0, 200, 100, 2, 0)},
	     {20000, 10000, 10000}},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		swf::shape_character_def shape(nullptr);
		for (const swf::path& p : c.paths)
			shape.m_paths.push_back(p);
		swf::mesh_set set(&shape, 1.0f);
		std::vector<double> areas = twice_areas_by_style(set);
		areas.resize(c.areas.size(), 0.0);
		for (size_t style = 0; style < c.areas.size(); ++style)
			EXPECT_EQ(areas[style], 2 * c.areas[style]) << "fill " << style + 1;
	}
}

TEST(Tessellation, AStrokeAcrossAFillLeavesTheFillWhole)
{
	// A filled square, and a path with a line style only crossing it (a detail drawn over the fill), in either
	// order: the line divides nothing, so the fill covers the whole square.
	for (bool stroke_first : {false, true})
	{
		SCOPED_TRACE(stroke_first);
		swf::shape_character_def shape(nullptr);
		const swf::path square = clockwise_rect(0, 0, 100, 100, 1, 0);
		const swf::path stroke = polyline({{30, -20}, {60, 50}, {40, 120}}, 0, 0, 1);
		shape.m_paths.push_back(stroke_first ? stroke : square);
		shape.m_paths.push_back(stroke_first ? square : stroke);
		swf::mesh_set set(&shape, 1.0f);
		const std::vector<double> areas = twice_areas_by_style(set);
		ASSERT_EQ(areas.size(), 1u);
		EXPECT_NEAR(areas[0], 2.0 * 100 * 100, 1e-3);
	}
}
