// Tessellated shapes cover exactly the pixels their own point test says are inside.
#include "display/cxform.h"
#include "display/mesh_set.h"
#include "display/render_handler.h"
#include "recording_render_handler.h"
#include "shape_fixtures.h"

#include <gtest/gtest.h>

using namespace shape_test;

namespace
{
// Samples along each axis, 40000 in all. For a shape with bounds 2200 wide, one pixel is 11 units.
const int k_grid = 200;

struct triangle
{
	float x[3], y[3];
};

// Twice the signed area of the triangle a, b, p: zero when p is on the line through a and b, and
// of opposite sign on its two sides. For (0, 0), (1, 0) and (0, 1) it is 1.
float side(float ax, float ay, float bx, float by, float px, float py)
{
	return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

// Either winding is accepted, because consecutive triangles of a strip alternate in direction.
// Points on a border count as inside, so two triangles sharing an edge leave no gap along it.
bool inside(const triangle& t, float px, float py)
{
	float a = side(t.x[0], t.y[0], t.x[1], t.y[1], px, py);
	float b = side(t.x[1], t.y[1], t.x[2], t.y[2], px, py);
	float c = side(t.x[2], t.y[2], t.x[0], t.y[0], px, py);
	return (a >= 0 && b >= 0 && c >= 0) || (a <= 0 && b <= 0 && c <= 0);
}

std::vector<triangle> strip_triangles(const swf::array<float>& strip)
{
	std::vector<triangle> out;
	// The size counts floats, and each vertex after the second closes one triangle: 12 floats are
	// 6 vertices and 4 triangles.
	for (int i = 0; i + 2 < strip.size() / 2; ++i)
	{
		triangle t;
		for (int k = 0; k < 3; ++k)
		{
			t.x[k] = strip[2 * (i + k)];
			t.y[k] = strip[2 * (i + k) + 1];
		}
		// Strips may hold triangles without area as links between their parts. They must go, since
		// three equal corners make all the side values 0 and inside() would then accept every
		// point.
		if (side(t.x[0], t.y[0], t.x[1], t.y[1], t.x[2], t.y[2]) != 0.0f)
			out.push_back(t);
	}
	return out;
}

std::vector<triangle> list_triangles(const swf::array<float>& list)
{
	std::vector<triangle> out;
	for (int i = 0; i + 6 <= list.size(); i += 6)
		out.push_back(triangle{{list[i], list[i + 2], list[i + 4]}, {list[i + 1], list[i + 3], list[i + 5]}});
	return out;
}

//! Mismatches between the triangles and the point test at pixel centres, leaving out pixels the
//! outline passes through (their corners and centre disagree).
int interior_mismatches(swf::shape_character_def& shape, const std::vector<triangle>& tris, int* filled)
{
	const swf::rect& b = shape.m_bound;
	float w = b.width() / k_grid, h = b.height() / k_grid;
	int mismatches = 0;
	*filled = 0;
	for (int j = 0; j < k_grid; ++j)
		for (int i = 0; i < k_grid; ++i)
		{
			float x0 = b.m_x_min + i * w, y0 = b.m_y_min + j * h;
			float cx = x0 + w / 2, cy = y0 + h / 2;
			bool expected = shape.point_test_local(cx, cy);
			bool edge_pixel = false;
			// Bit 0 of k picks the right corners and bit 1 those with the larger y, so k = 3 is
			// (x0 + w, y0 + h).
			for (int k = 0; k < 4; ++k)
				edge_pixel |= shape.point_test_local(x0 + (k & 1) * w, y0 + (k >> 1) * h) != expected;
			bool covered = false;
			for (const triangle& t : tris)
				covered = covered || inside(t, cx, cy);
			*filled += covered ? 1 : 0;
			// Edge pixels still count in filled, but cannot be mismatches, as flattened curves may
			// differ slightly from the point test there.
			if (!edge_pixel && covered != expected)
				++mismatches;
		}
	return mismatches;
}

std::vector<triangle> all_fill_triangles(const swf::mesh_set& set)
{
	std::vector<triangle> tris;
	// A mesh slot can be null and is passed over. Strip and list triangles are pooled without
	// their style, so this tells where something is filled, not with what.
	for (int l = 0; l < set.m_layers.size(); ++l)
		for (int j = 0; j < set.m_layers[l].m_meshes.size(); ++j)
			if (const swf::mesh* m = set.m_layers[l].m_meshes[j])
			{
				std::vector<triangle> more = strip_triangles(m->m_triangle_strip);
				tris.insert(tris.end(), more.begin(), more.end());
				more = list_triangles(m->m_triangle_list);
				tris.insert(tris.end(), more.begin(), more.end());
			}
	return tris;
}
} // namespace

TEST(ShapeCoverage, TessellatedFixturesAgreeWithThePointTestInsideAndInHoles)
{
	struct Case
	{
		const char* name;
		std::vector<uint8_t> body;
		// Each tag must be the one its body function gave the writer, because the tag decides how
		// the styles are read.
		int tag;
	} cases[] = {{"square", square_body(), 2},
	             {"circle", circle_body(), 22},
	             {"square with hole", square_with_hole_body(), 32},
	             {"new styles", new_styles_body(), 22}};
	for (const Case& c : cases)
	{
		auto shape = read_shape(c.body, c.tag);
		swf::mesh_set set(shape.get(), 1.0f);
		int filled = 0;
		EXPECT_EQ(interior_mismatches(*shape, all_fill_triangles(set), &filled), 0) << c.name;
		// Guards against an empty success: if point test and triangles both found nothing, there
		// would be no mismatches. The plain square fills about 33000 of the 40000 samples.
		EXPECT_GT(filled, 1000) << c.name;
	}
}

TEST(ShapeCoverage, DisplayDrawsEachFillInItsStyleThenTheLines)
{
	recording_render_handler renderer;
	swf::set_render_handler(&renderer);
	auto shape = read_shape(new_styles_body(), 22);
	shape->display(swf::matrix(), swf::cxform(), 1.0f, shape->m_fill_styles, shape->m_line_styles);
	// The handler is global and points at a local, so it is reset before the assertions: a failing
	// ASSERT returns at once and would leave it dangling.
	swf::set_render_handler(nullptr);
	// Two filled squares and one outline. Only the second square has a line style.
	ASSERT_EQ(renderer.draws.size(), 3u);
	EXPECT_EQ(renderer.events[0], "set_matrix");
	EXPECT_EQ(renderer.events[1], "set_cxform");
	EXPECT_EQ(renderer.draws[0].kind, recorded_draw::MESH_STRIP);
	EXPECT_EQ(renderer.draws[0].fill_color.m_r, 255);
	EXPECT_EQ(renderer.draws[1].fill_color.m_b, 255);
	EXPECT_EQ(renderer.draws[2].kind, recorded_draw::LINE_STRIP);
	EXPECT_FLOAT_EQ(renderer.draws[2].line_width, 40.0f);
	EXPECT_EQ(renderer.draws[2].coords.size(), 10u); // the stroked square: five points
}

TEST(ShapeCoverage, StyleIndicesBeyondTheStyleArraysAreNotDrawn)
{
	fixtures::ShapeWriter w(22);
	w.bounds(box(0, 0, 1000, 1000)).fill(solid(1, 2, 3)).indexBits(4, 4);
	fixtures::SwfStyleChange c = move_with_fill(0, 0, 9);
	c.line = 7;
	w.records().change(c).lineBy(1000, 0).lineBy(0, 1000).lineBy(-1000, 0).lineBy(0, -1000);
	auto shape = read_shape(w.body(1), 22);
	recording_render_handler renderer;
	swf::set_render_handler(&renderer);
	shape->display(swf::matrix(), swf::cxform(), 1.0f, shape->m_fill_styles, shape->m_line_styles);
	swf::set_render_handler(nullptr);
	EXPECT_TRUE(renderer.draws.empty());
	// One mesh set was built and cached all the same, so the empty draw list does not come from
	// display() giving up before tessellation.
	ASSERT_EQ(shape->m_cached_meshes.size(), 1);
}
