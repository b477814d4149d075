// The drawing canvas: paths, styles and closing as the MovieClip drawing methods build them.
#include "display/canvas.h"
#include "display/cxform.h"
#include "display/render_handler.h"
#include "recording_render_handler.h"

#include <gtest/gtest.h>

namespace
{
const swf::rgba k_red(255, 0, 0, 255);

//! The paths that draw something (the separators and empty paths left out).
std::vector<const swf::path*> drawn_paths(const swf::canvas& c)
{
	// The pointers refer to elements inside c.m_paths, so the list is taken again after each edit
	// of the canvas rather than kept across one.
	std::vector<const swf::path*> out;
	for (int i = 0; i < c.m_paths.size(); ++i)
		if (!c.m_paths[i].m_new_shape && !c.m_paths[i].is_empty())
			out.push_back(&c.m_paths[i]);
	return out;
}

// Installs a local recorder as the global render handler for one display call, then unsets it
// before the recorder goes out of scope. Displaying can also fill the canvas's mesh cache, which
// is why the canvas is not const.
std::vector<recorded_draw> draw(swf::canvas& c)
{
	recording_render_handler renderer;
	swf::set_render_handler(&renderer);
	c.display(swf::matrix(), swf::cxform(), 1.0f, c.m_fill_styles, c.m_line_styles);
	swf::set_render_handler(nullptr);
	return renderer.draws;
}
} // namespace

TEST(Canvas, FillWithMoveToThreeLinesAndEndFillIsOneClosedPath)
{
	swf::canvas c(nullptr);
	c.begin_fill(k_red);
	c.move_to(100, 100);
	c.line_to(1100, 100);
	c.line_to(1100, 1100);
	c.line_to(100, 1100);
	c.end_fill();
	std::vector<const swf::path*> paths = drawn_paths(c);
	ASSERT_EQ(paths.size(), 1u);
	// Style indices on a path count from 1, so 1 is the first fill and 0 means none, as
	// m_current_fill shows after end_fill.
	EXPECT_EQ(paths[0]->m_fill0, 1);
	// Three line_to edges plus the one end_fill adds from (100, 1100) back to (100, 100).
	ASSERT_EQ(paths[0]->m_edges.size(), 4);
	EXPECT_EQ(paths[0]->m_edges[3].m_ax, 100.0f); // closed back to the move_to point
	EXPECT_EQ(paths[0]->m_edges[3].m_ay, 100.0f);
	EXPECT_TRUE(c.point_test_local(600, 600));
	EXPECT_FALSE(c.point_test_local(1200, 600));
	// The bound starts at the move_to point, not at the pen's initial (0, 0).
	EXPECT_FLOAT_EQ(c.m_bound.m_x_min, 100.0f);
	std::vector<recorded_draw> draws = draw(c);
	ASSERT_EQ(draws.size(), 1u);
	EXPECT_EQ(draws[0].fill_color.m_r, 255);
	EXPECT_EQ(c.m_current_fill, 0);
}

TEST(Canvas, BeginFillThenLineToWithoutMoveToDraws)
{
	swf::canvas c(nullptr);
	c.begin_fill(k_red);
	// The pen starts at (0, 0), so this outlines the triangle (0, 0), (1000, 0), (1000, 1000),
	// with the last side added by end_fill.
	c.line_to(1000, 0);
	c.line_to(1000, 1000);
	c.end_fill();
	std::vector<recorded_draw> draws = draw(c);
	ASSERT_EQ(draws.size(), 1u);
	EXPECT_EQ(draws[0].kind, recorded_draw::MESH_STRIP);
}

TEST(Canvas, StrokeWithoutAnOpenPathDraws)
{
	// As after clear(): a fresh canvas that gets a line style and a lineTo.
	swf::canvas c(nullptr);
	// No style is set yet, so this segment draws nothing but still moves the pen; the stroke below
	// therefore starts at (500, 500).
	c.line_to(500, 500);
	c.set_line_style(40, k_red);
	c.line_to(1000, 0);
	std::vector<recorded_draw> draws = draw(c);
	ASSERT_EQ(draws.size(), 1u);
	EXPECT_EQ(draws[0].kind, recorded_draw::LINE_STRIP);
	EXPECT_FLOAT_EQ(draws[0].line_width, 40.0f);
	EXPECT_EQ(draws[0].coords, (std::vector<float>{500, 500, 1000, 0}));
}

TEST(Canvas, PenAndPathRules)
{
	swf::canvas c(nullptr);
	c.move_to(0, 0); // the pen is already there
	EXPECT_EQ(c.m_paths.size(), 0);
	EXPECT_EQ(c.m_current_path, -1);
	c.curve_to(50, 100, 100, 0);
	ASSERT_EQ(drawn_paths(c).size(), 1u);
	EXPECT_FALSE(drawn_paths(c)[0]->m_edges[0].is_straight());
	EXPECT_EQ(c.m_current_x, 100.0f);
	c.curve_to(150, -100, 200, 0); // same path
	EXPECT_EQ(drawn_paths(c)[0]->m_edges.size(), 2);
}

TEST(Canvas, EndFillAddsAClosingEdgeOnlyWhenNeeded)
{
	swf::canvas closed(nullptr);
	closed.begin_fill(k_red);
	closed.line_to(100, 0);
	closed.line_to(100, 100);
	// Already ends at the start point, so end_fill has nothing to add and the count stays 3; the
	// open shape below reaches 3 from two lines plus the closing edge.
	closed.line_to(0, 0);
	closed.end_fill();
	EXPECT_EQ(drawn_paths(closed)[0]->m_edges.size(), 3);
	swf::canvas open(nullptr);
	open.begin_fill(k_red);
	open.line_to(100, 0);
	open.line_to(100, 100);
	open.end_fill();
	EXPECT_EQ(drawn_paths(open)[0]->m_edges.size(), 3);
}

TEST(Canvas, StylesAccumulateAndEditsFlushTheCache)
{
	swf::canvas c(nullptr);
	c.begin_fill(k_red);
	// Without an end_fill between them, the second fill is appended and the current path takes
	// index 2.
	c.begin_fill(swf::rgba(0, 0, 255, 255));
	EXPECT_EQ(c.m_fill_styles.size(), 2);
	EXPECT_EQ(c.m_paths[c.m_current_path].m_fill0, 2);
	c.line_to(1000, 0);
	c.line_to(1000, 1000);
	// Fills the mesh cache, so that the later count of 0 proves the style change emptied it.
	draw(c);
	EXPECT_EQ(c.m_cached_meshes.size(), 1);
	c.set_line_style(20, k_red); // closes the filled path first
	EXPECT_EQ(drawn_paths(c)[0]->m_edges.size(), 3);
	EXPECT_EQ(c.m_cached_meshes.size(), 0);
	EXPECT_EQ(c.m_paths[c.m_current_path].m_line, 1);
	EXPECT_TRUE(c.is(swf::CANVAS));
	EXPECT_TRUE(c.is(swf::CHARACTER_DEF));
}
