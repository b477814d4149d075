// Shape tags written by the fixtures writer read into the expected paths, styles and flags.
#include "display/mesh_set.h"
#include "shape_fixtures.h"

#include <gtest/gtest.h>

using namespace shape_test;

namespace
{
// Edges hold absolute positions, control point first and then anchor. A straight edge has both at
// the same place, so callers pass its end point twice.
void expect_edge(const swf::edge& e, float cx, float cy, float ax, float ay)
{
	EXPECT_FLOAT_EQ(e.m_cx, cx);
	EXPECT_FLOAT_EQ(e.m_cy, cy);
	EXPECT_FLOAT_EQ(e.m_ax, ax);
	EXPECT_FLOAT_EQ(e.m_ay, ay);
}
} // namespace

TEST(ShapeReading, SquareIsOnePathOfFourStraightEdgesWithItsFill)
{
	auto shape = read_shape(square_body(), 2);
	ASSERT_EQ(shape->m_fill_styles.size(), 1);
	const swf::rgba& c = shape->m_fill_styles[0].m_color;
	EXPECT_EQ(c.m_r, 255);
	EXPECT_EQ(c.m_a, 255); // RGB in DefineShape
	EXPECT_FLOAT_EQ(shape->m_bound.m_x_max, 2100.0f);
	ASSERT_EQ(shape->m_paths.size(), 1);
	const swf::path& p = shape->m_paths[0];
	EXPECT_EQ(p.m_fill0, 1);
	EXPECT_EQ(p.m_fill1, 0);
	ASSERT_EQ(p.m_edges.size(), 4);
	expect_edge(p.m_edges[0], 2000, 0, 2000, 0);
	expect_edge(p.m_edges[1], 2000, 2000, 2000, 2000);
	// The last edge comes back to the starting point, so the outline is closed by its own edges.
	expect_edge(p.m_edges[3], 0, 0, 0, 0);
	EXPECT_TRUE(p.m_edges[2].is_straight());
}

TEST(ShapeReading, CircleIsEightCurvesEndingAtItsStart)
{
	auto shape = read_shape(circle_body(), 22);
	ASSERT_EQ(shape->m_paths.size(), 1);
	const swf::path& p = shape->m_paths[0];
	ASSERT_EQ(p.m_edges.size(), 8);
	for (int i = 0; i < 8; ++i)
		EXPECT_FALSE(p.m_edges[i].is_straight());
	EXPECT_FLOAT_EQ(p.m_ax, 2000.0f);
	// The fixture takes each delta between points already rounded to integers, so rounding does
	// not add up and the last curve ends exactly where the path began.
	EXPECT_FLOAT_EQ(p.m_edges[7].m_ax, 2000.0f);
	EXPECT_FLOAT_EQ(p.m_edges[7].m_ay, 0.0f);
	EXPECT_FLOAT_EQ(p.m_edges[1].m_ax, 0.0f); // a quarter round: (0, 2000)
	EXPECT_FLOAT_EQ(p.m_edges[1].m_ay, 2000.0f);
}

TEST(ShapeReading, SquareWithHoleIsTwoPathsOfTheSameFill)
{
	auto shape = read_shape(square_with_hole_body(), 32);
	EXPECT_EQ(shape->m_fill_styles[0].m_color.m_a, 128); // RGBA in DefineShape3
	ASSERT_EQ(shape->m_paths.size(), 2);
	EXPECT_FLOAT_EQ(shape->m_paths[1].m_ax, 500.0f);
	EXPECT_EQ(shape->m_paths[1].m_fill0, 1);
	// To the right of (200, 1000) the outlines are crossed at x = 500, 1500 and 2000, an odd
	// number. From (1000, 1000) only the crossings at 1500 and 2000 remain, an even number, which
	// puts the point in the hole.
	EXPECT_TRUE(shape->point_test_local(200, 1000));
	EXPECT_FALSE(shape->point_test_local(1000, 1000));
	EXPECT_FALSE(shape->point_test_local(2050, 1000)); // in the bounds, outside the outline
}

TEST(ShapeReading, NewStylesAddASeparatorAndRebaseLaterStyles)
{
	auto shape = read_shape(new_styles_body(), 22);
	// The new fill is appended to the old one instead of replacing it, so the paths read earlier
	// keep valid indices.
	ASSERT_EQ(shape->m_fill_styles.size(), 2);
	ASSERT_EQ(shape->m_line_styles.size(), 1);
	ASSERT_EQ(shape->m_paths.size(), 3);
	EXPECT_FALSE(shape->m_paths[0].m_new_shape);
	EXPECT_TRUE(shape->m_paths[1].m_new_shape);
	EXPECT_TRUE(shape->m_paths[1].is_empty());
	// The record says fill 1, counted within the new styles. One fill came before them, so it is
	// stored as 1 + 1 = 2.
	EXPECT_EQ(shape->m_paths[2].m_fill0, 2);
	EXPECT_EQ(shape->m_paths[2].m_line, 1); // line base 0: the first line style
	EXPECT_EQ(shape->m_fill_styles[1].m_color.m_b, 255);
}

TEST(ShapeReading, FillCountByte255IsACountInDefineShapeAndAnEscapeLater)
{
	struct Case
	{
		int tag;
		int fills;
		// With tag 2 a count byte of 255 is the count itself. With the later tags it announces a
		// wider count, so even exactly 255 fills have to be written in the extended form.
		bool extended;
	} cases[] = {{2, 255, false}, {22, 300, true}, {32, 255, true}};
	for (const Case& k : cases)
	{
		fixtures::ShapeWriter w(k.tag);
		w.bounds(box(0, 0, 100, 100)).extendedCounts(k.extended);
		for (int i = 0; i < k.fills; ++i)
			w.fill(solid(uint8_t(i), 0, 0));
		// A single count byte cannot hold 256, so the line count takes a longer form in each case,
		// tag 2 included.
		for (int i = 0; i < 256; ++i)
			w.line(fixtures::SwfLineStyle());
		square(w.records(), 0, 0, 100, k.fills);
		auto shape = read_shape(w.body(1), k.tag);
		EXPECT_EQ(shape->m_fill_styles.size(), k.fills) << "tag " << k.tag;
		EXPECT_EQ(shape->m_line_styles.size(), 256) << "tag " << k.tag;
		ASSERT_EQ(shape->m_paths.size(), 1);
		EXPECT_EQ(shape->m_paths[0].m_fill0, k.fills);
		// Red holds the style's index cut to a byte, so the last style shows whether the reader
		// stayed in step through the whole array. For 300 fills it is 299 - 256 = 43.
		EXPECT_EQ(shape->m_fill_styles[k.fills - 1].m_color.m_r, uint8_t(k.fills - 1));
	}
}

TEST(ShapeReading, DefineShape4FlagsAndLineStyle2Fields)
{
	// Bit 0 sets m_uses_scaling_strokes and bit 1 m_uses_nonscaling_strokes. The value 0x01 shows
	// that the second is not set along with the first.
	for (uint8_t flags : {uint8_t(0x03), uint8_t(0x01)})
	{
		fixtures::ShapeWriter w(83);
		w.bounds(box(0, 0, 100, 100)).edgeBounds(box(5, 6, 95, 96)).flags(flags);
		fixtures::SwfLineStyle miter;
		// A LineStyle2 record has a miter limit only when its join is 2, so this style and the
		// next differ in length.
		miter.join = 2;
		miter.miterLimit = 0x0300;
		miter.color.g = 200;
		fixtures::SwfLineStyle filled;
		// With a fill, the record holds a fill style where the colour would be.
		filled.hasFill = true;
		filled.fill = solid(1, 2, 3);
		filled.noClose = true;
		filled.endCap = 2;
		w.line(miter).line(filled);
		w.records().moveTo(0, 0);
		w.records().lineBy(100, 0);
		auto shape = read_shape(w.body(1), 83);
		EXPECT_EQ(shape->m_uses_scaling_strokes, true);
		EXPECT_EQ(shape->m_uses_nonscaling_strokes, flags == 0x03);
		EXPECT_FLOAT_EQ(shape->m_edge_bounds.m_y_min, 6.0f);
		ASSERT_EQ(shape->m_line_styles.size(), 2);
		// The limit is kept as the raw 16-bit number, not converted to a float.
		EXPECT_EQ(shape->m_line_styles[0].m_miter_limit_factor, 0x0300);
		EXPECT_EQ(shape->m_line_styles[0].m_color.m_g, 200);
		const swf::line_style& l = shape->m_line_styles[1];
		EXPECT_TRUE(l.m_has_fill);
		EXPECT_TRUE(l.m_no_close);
		EXPECT_EQ(l.m_end_cap_style, 2);
		EXPECT_EQ(l.m_fill_style.m_color.m_b, 3);
		EXPECT_EQ(l.m_color.m_r, 255); // a filled line keeps its white colour
		ASSERT_EQ(shape->m_paths.size(), 1);
		// Reading the one edge correctly also depends on both line styles having been consumed to
		// their exact length.
		EXPECT_EQ(shape->m_paths[0].m_edges.size(), 1);
	}
}

TEST(ShapeReading, StyleChangeRules)
{
	fixtures::ShapeWriter w(22);
	w.bounds(box(0, 0, 1000, 1000)).fill(solid(1, 0, 0)).fill(solid(2, 0, 0)).fill(solid(3, 0, 0));
	fixtures::SwfStyleChange twice;
	twice.fill0 = 1;
	w.records().change(twice);
	twice.fill0 = 2;
	w.records().change(twice);
	// The repeated move would put the path at x = 200 if moves were relative. It also must not
	// start a second path, as no edge lies between the two.
	w.records().moveTo(100, 0).moveTo(100, 0).lineBy(0, 40).generalLineBy(0, 40);
	fixtures::SwfStyleChange fresh;
	fresh.newStyles = true;
	fresh.fills.push_back(solid(4, 0, 0));
	fresh.fills.push_back(solid(5, 0, 0));
	w.records().change(fresh);
	fixtures::SwfStyleChange rebased;
	rebased.fill1 = 2;
	// Zero means no fill and is not rebased: it stays 0, where adding the three old styles would
	// turn it into fill 3.
	rebased.fill0 = 0;
	w.records().change(rebased).lineBy(10, 10);
	// A move at the end with no edge after it adds no path, so three remain: the first outline,
	// the separator and the rebased one.
	w.records().moveTo(500, 500);
	auto shape = read_shape(w.body(1), 22);
	ASSERT_EQ(shape->m_paths.size(), 3);
	const swf::path& first = shape->m_paths[0];
	EXPECT_EQ(first.m_fill0, 2); // the last fill of two changes without an edge
	EXPECT_FLOAT_EQ(first.m_ax, 100.0f); // MoveTo is absolute
	ASSERT_EQ(first.m_edges.size(), 2);
	expect_edge(first.m_edges[0], 100, 40, 100, 40);
	expect_edge(first.m_edges[1], 100, 80, 100, 80); // general form, same edge
	EXPECT_TRUE(shape->m_paths[1].m_new_shape);
	const swf::path& last = shape->m_paths[2];
	EXPECT_EQ(last.m_fill1, 5); // 2 past the three old styles
	EXPECT_EQ(last.m_fill0, 0);
	EXPECT_EQ(last.m_line, -1); // none after NewStyles
	// New styles do not move the pen. The path starts where the first one ended, at y = 40 + 40 =
	// 80.
	EXPECT_FLOAT_EQ(last.m_ax, 100.0f);
	EXPECT_FLOAT_EQ(last.m_ay, 80.0f);
}

TEST(ShapeReading, FillFlagWithoutIndexBitsReadsNothing)
{
	fixtures::ShapeWriter w(22);
	w.bounds(box(0, 0, 100, 100)).indexBits(0, 0);
	fixtures::SwfStyleChange c;
	c.fill0 = 0; // the flag only: zero bits are written
	w.records().change(c).lineBy(50, 0);
	auto shape = read_shape(w.body(1), 22);
	ASSERT_EQ(shape->m_paths.size(), 1);
	EXPECT_EQ(shape->m_paths[0].m_fill0, 0);
	expect_edge(shape->m_paths[0].m_edges[0], 50, 0, 50, 0);
}

TEST(ShapeReading, TruncatedTagsReadWithoutCrashing)
{
	std::vector<uint8_t> full = new_styles_body();
	// Each proper prefix is tried, from the empty body, which lacks even the character id, to the
	// one missing only its last byte. The whole shape has three paths, so a cut one may not have
	// more.
	for (size_t n = 0; n < full.size(); ++n)
	{
		std::vector<uint8_t> cut(full.begin(), full.begin() + long(n));
		auto shape = read_shape(cut, 22);
		EXPECT_LE(shape->m_paths.size(), 3);
	}
}

TEST(ShapeReading, FocalGradientConsumesItsWholeRecord)
{
	fixtures::ShapeWriter w(83);
	w.bounds(box(0, 0, 100, 100));
	fixtures::SwfFillStyle focal;
	focal.type = 0x13;
	focal.stops = {{0, {255, 0, 0, 255}}, {255, {0, 0, 255, 255}}};
	focal.focalPoint = 0x1234;
	// The solid fill behind the gradient is the probe: if the reader left the focal point or a
	// stop unread, its colour would come from the wrong bytes.
	w.fill(focal).fill(solid(9, 8, 7));
	square(w.records(), 0, 0, 100, 2);
	auto shape = read_shape(w.body(1), 83);
	ASSERT_EQ(shape->m_fill_styles.size(), 2);
	EXPECT_EQ(shape->m_fill_styles[1].m_color.m_r, 9);
	EXPECT_EQ(shape->m_fill_styles[1].m_color.m_b, 7);
	EXPECT_EQ(shape->m_paths[0].m_fill0, 2);
}

TEST(ShapeReading, PointTestCountsCrossingsToTheRight)
{
	auto shape = read_shape(square_body(), 2);
	// From (-500, 1000) both vertical sides are crossed, at 0 and 2000, and the point is outside.
	// (0, 1000) lies on the left side itself and counts as inside.
	struct Case
	{
		float x, y;
		bool inside;
	} cases[] = {{1000, 1000, true}, {2050, 1000, false}, {1000, 2050, false}, {0, 1000, true}, {-500, 1000, false}};
	for (const Case& c : cases)
		EXPECT_EQ(shape->point_test_local(c.x, c.y), c.inside) << c.x << ", " << c.y;
	auto round = read_shape(circle_body(), 22);
	EXPECT_TRUE(round->point_test_local(0, 0));
	EXPECT_TRUE(round->point_test_local(1900, 0));
	// Its distance from the centre is about 2121, more than the radius of 2000, while the bounds
	// reach 2100 on both axes.
	EXPECT_FALSE(round->point_test_local(1500, 1500)); // outside the round, inside its box
}

TEST(ShapeReading, ComputeBoundLeavesControlPointsOut)
{
	swf::shape_character_def shape(nullptr);
	swf::rect r;
	shape.compute_bound(&r);
	EXPECT_GT(r.m_x_min, r.m_x_max); // inverted box without paths
	swf::path p(0, 0, 1, 0, 0);
	// The curve itself rises to y = 50 halfway, but only the start and the anchor, both at y = 0,
	// enter the bound.
	p.m_edges.push_back(swf::edge(50, 100, 100, 0));
	shape.m_paths.push_back(p);
	shape.compute_bound(&r);
	EXPECT_FLOAT_EQ(r.m_y_max, 0.0f);
	EXPECT_FLOAT_EQ(r.m_x_max, 100.0f);
}

TEST(ShapeReading, EdgeConstructorTurnsInfinitiesIntoZero)
{
	swf::edge e(INFINITY, -INFINITY, NAN, 3.0f);
	EXPECT_EQ(e.m_cx, 0.0f);
	EXPECT_EQ(e.m_cy, 0.0f);
	// Only infinities are replaced. NaN passes through, and needs isnan because it compares
	// unequal even to itself.
	EXPECT_TRUE(std::isnan(e.m_ax));
	EXPECT_EQ(e.m_ay, 3.0f);
}

TEST(ShapeReading, CorruptedTagsReadAndTessellateWithinBounds)
{
	const std::vector<uint8_t> good = new_styles_body();
	// A fixed seed makes every run corrupt the same bytes. It carries on from round to round, so
	// repeating one round means running those before it too.
	uint32_t seed = 20;
	for (int round = 0; round < 300; ++round)
	{
		std::vector<uint8_t> bad = good;
		for (int k = 0; k < 3; ++k)
		{
			seed = seed * 1103515245u + 12345u;
			// Position and value come from different bits of the seed. Picks may coincide, so at
			// most three bytes change.
			bad[(seed >> 8) % bad.size()] = uint8_t(seed >> 24);
		}
		auto shape = read_shape(bad, 22);
		swf::mesh_set set(shape.get(), 15.0f);
		// Even a shape whose paths were all lost gets one layer, so the count holds however little
		// could be read.
		EXPECT_EQ(set.m_layers.size(), 1) << "round " << round;
		// The answer is ignored, since damaged outlines have no expected one. The call only has to
		// return.
		shape->point_test_local(100, 100);
	}
}
