// Morph shapes: reading both tag forms, blending at a ratio, pairing edges and caching the mesh.
#include "display/character.h"
#include "display/mesh_set.h"
#include "display/morph2_character_def.h"
#include "display/render_handler.h"
#include "player/player.h"
#include "player/standard_method_map.h"
#include "recording_render_handler.h"
#include "shape_fixtures.h"

#include <gtest/gtest.h>

using namespace shape_test;

namespace
{
// Builds morph shape tag bodies in memory, reads them into a morph2_character_def and checks the
// blended styles, bounds and edges, and the mesh drawn from them. Tests either call
// set_ratio_shape and look at the blended data, or go through display_at, which stores a ratio on
// the fixture's character and draws into the recording handler. The definition keeps its mesh and
// last ratio between calls, so the order of displays matters in the caching tests. The handler
// gathers draws, so a test clears it before counting a later display.
fixtures::SwfMorphFill solid_pair(fixtures::SwfColor a, fixtures::SwfColor b)
{
	fixtures::SwfMorphFill f;
	f.start.color = a;
	f.end.color = b;
	return f;
}

fixtures::SwfMorphLine line_pair(uint16_t w0, uint16_t w1)
{
	fixtures::SwfMorphLine l;
	l.start.width = w0;
	l.end.width = w1;
	l.start.color = {0, 0, 0, 255};
	l.end.color = {255, 255, 255, 255};
	return l;
}

std::unique_ptr<swf::morph2_character_def> read_morph(const std::vector<uint8_t>& body, int tag)
{
	// The copy gives rt_file a buffer it may take by non-const pointer, and it lives until the
	// read below is done.
	std::vector<uint8_t> bytes = body;
	swf::rt_file file(swf::rt_file::memory_buffer, int(bytes.size()), bytes.data());
	swf::stream in(&file);
	// The body opens with the two-byte id, which has to be consumed so that read starts at the
	// bounds.
	in.read_u16();
	std::unique_ptr<swf::morph2_character_def> m(new swf::morph2_character_def(nullptr));
	m->read(&in, tag, true, nullptr);
	return m;
}

//! Red to blue, width 20 to 41; a square growing from 1000 to 2000 twips.
std::vector<uint8_t> red_to_blue(int tag)
{
	fixtures::MorphShapeWriter w(tag);
	w.bounds(box(0, 0, 1000, 1000), box(0, 0, 2000, 2000));
	w.fill(solid_pair({255, 0, 0, 255}, {0, 0, 255, 255}));
	w.line(line_pair(20, 41));
	fixtures::SwfStyleChange c = move_with_fill(0, 0, 1);
	// Styles count from 1, so this picks the only line style; without it there would be no line
	// draw to check after the fill.
	c.line = 1;
	w.startRecords().change(c).lineBy(1000, 0).lineBy(0, 1000).lineBy(-1000, 0).lineBy(0, -1000);
	// Four end edges for four start edges, so each has a partner.
	w.endRecords().moveTo(0, 0).lineBy(2000, 0).lineBy(0, 2000).lineBy(-2000, 0).lineBy(0, -2000);
	return w.body(7);
}

class MorphShapes : public ::testing::Test
{
protected:
	void SetUp() override
	{
		swf::standard_method_map_init();
		m_player = new swf::player;
		m_instance = new swf::character(m_player.get_ptr(), nullptr, 1);
		swf::set_render_handler(&m_renderer);
	}
	// The renderer dies with the fixture, so the global handler must not go on pointing at it.
	void TearDown() override { swf::set_render_handler(nullptr); }

	void display_at(swf::morph2_character_def& m, float ratio)
	{
		// display takes the ratio from the character it draws, so it has to be stored there first.
		m_instance->m_ratio = ratio;
		m.display(m_instance.get_ptr());
	}

	swf::smart_ptr<swf::player> m_player;
	swf::smart_ptr<swf::character> m_instance;
	recording_render_handler m_renderer;
};
} // namespace

TEST_F(MorphShapes, RedToBlueAtHalfwayInBothTagForms)
{
	// 46 is DefineMorphShape and 84 is DefineMorphShape2; both must blend alike.
	for (int tag : {46, 84})
	{
		auto m = read_morph(red_to_blue(tag), tag);
		ASSERT_EQ(m->m_fill_style_count, 1);
		ASSERT_EQ(m->m_line_style_count, 1);
		m_renderer.draws.clear();
		display_at(*m, 0.5f);
		ASSERT_EQ(m_renderer.draws.size(), 2u) << tag;
		const swf::rgba& fill = m_renderer.draws[0].fill_color;
		// Red falls from 255 to 0 while blue rises from 0 to 255: both stand at 127.5 halfway and
		// are expected rounded to 128, not cut to 127.
		EXPECT_EQ(fill.m_r, 128);
		EXPECT_EQ(fill.m_g, 0);
		EXPECT_EQ(fill.m_b, 128);
		EXPECT_EQ(fill.m_a, 255);
		// 20 + (41 - 20) * 0.5 = 30.5, expected as the whole width 31.
		EXPECT_FLOAT_EQ(m_renderer.draws[1].line_width, 31.0f);
		EXPECT_FLOAT_EQ(m->m_bound.m_x_max, 1500.0f);
		EXPECT_FLOAT_EQ(m->m_paths[0].m_edges[1].m_ay, 1500.0f);
	}
}

TEST_F(MorphShapes, MeshIsRebuiltOnlyWhenTheRatioChanges)
{
	auto m = read_morph(red_to_blue(46), 46);
	display_at(*m, 0.2f);
	swf::mesh_set* first = m->m_mesh;
	display_at(*m, 0.2f);
	EXPECT_EQ(m->m_mesh, first);
	display_at(*m, 0.8f);
	// A rebuilt mesh may land at the old one's address, so the stored ratio is what shows the
	// change.
	EXPECT_FLOAT_EQ(m->m_last_ratio, 0.8f);
	swf::matrix flat;
	flat.m_[0][0] = 0.0f;
	flat.m_[1][1] = 0.0f;
	m_instance->set_matrix(flat); // no scale: nothing drawn, no division by zero
	m_renderer.draws.clear();
	display_at(*m, 0.5f);
	EXPECT_TRUE(m_renderer.draws.empty());
	// Still 0.8: the collapsed display ended before it took over the ratio 0.5.
	EXPECT_FLOAT_EQ(m->m_last_ratio, 0.8f);
}

TEST_F(MorphShapes, EdgesPairAcrossPaths)
{
	fixtures::MorphShapeWriter w(46);
	w.bounds(box(0, 0, 100, 100), box(0, 0, 100, 100)).fill(solid_pair({1, 1, 1, 255}, {2, 2, 2, 255}));
	w.startRecords().change(move_with_fill(0, 0, 1)).lineBy(10, 0).lineBy(0, 10).lineBy(-10, 0);
	w.startRecords().moveTo(50, 50).lineBy(10, 0).lineBy(0, 10);
	// One end path of five edges faces start paths of three and two, so pairing has to run on
	// across the path border. The end points are (20, 0), (20, 20), (0, 20), (0, 60) and (40, 60).
	w.endRecords().moveTo(0, 0).lineBy(20, 0).lineBy(0, 20).lineBy(-20, 0).lineBy(0, 40).lineBy(40, 0);
	auto m = read_morph(w.body(1), 46);
	ASSERT_EQ(m->m_paths.size(), 2);
	// At ratio 1 a paired edge equals its end edge, so the end points can be compared directly.
	m->set_ratio_shape(1.0f);
	// Start path 2's edges pair with end edges 4 and 5.
	EXPECT_FLOAT_EQ(m->m_paths[1].m_edges[0].m_ay, 60.0f); // end edge 4 ends at (0, 60)
	EXPECT_FLOAT_EQ(m->m_paths[1].m_edges[1].m_ax, 40.0f);
	EXPECT_EQ(m->m_paths[0].m_fill1, 1); // the fills are exchanged
	EXPECT_EQ(m->m_paths[0].m_fill0, 0);
}

TEST_F(MorphShapes, FewerEndEdgesKeepTheStartEdges)
{
	fixtures::MorphShapeWriter w(46);
	w.bounds(box(0, 0, 100, 100), box(0, 0, 100, 100)).fill(solid_pair({1, 1, 1, 255}, {2, 2, 2, 255}));
	w.startRecords().change(move_with_fill(0, 0, 1)).lineBy(10, 0).lineBy(0, 10).lineBy(-10, -10);
	// Only the first of three start edges has a partner. The second keeps its start point (10, 10)
	// even at ratio 1.
	w.endRecords().moveTo(0, 0).lineBy(30, 0);
	auto m = read_morph(w.body(1), 46);
	m->set_ratio_shape(1.0f);
	EXPECT_FLOAT_EQ(m->m_paths[0].m_edges[0].m_ax, 30.0f);
	EXPECT_FLOAT_EQ(m->m_paths[0].m_edges[1].m_ay, 10.0f); // no partner: as at the start
	// Nothing but the two id bytes: no bounds, styles or records follow, and display has to cope
	// with a definition without paths.
	auto empty = read_morph(std::vector<uint8_t>{1, 0}, 84);
	display_at(*empty, 0.5f);
	EXPECT_TRUE(empty->m_paths.size() == 0);
}

TEST_F(MorphShapes, GradientMatricesAndStopsOfBothEnds)
{
	fixtures::MorphShapeWriter w(84);
	w.bounds(box(0, 0, 100, 100), box(0, 0, 100, 100));
	fixtures::SwfMorphFill lin;
	// 0x10 is a linear gradient and 0x12 below a radial one. The type is set on the start alone
	// and serves both ends.
	lin.start.type = 0x10;
	lin.start.stops = {{0, {255, 0, 0, 255}}, {255, {0, 255, 0, 255}}};
	lin.end.stops = {{100, {0, 0, 255, 255}}, {200, {0, 0, 0, 255}}};
	fixtures::SwfMorphFill rad = lin;
	rad.start.type = 0x12;
	w.fill(lin).fill(rad);
	fixtures::SwfMorphLine filled = line_pair(10, 30);
	filled.start.hasFill = true;
	// Join 2 is the miter join, which adds a miter limit to the record, here 1.0 in 8.8 fixed
	// point. The plain line after this one reads correctly only if the limit and the fill were
	// consumed.
	filled.start.join = 2;
	filled.start.miterLimit = 0x100;
	filled.start.fill.color = {9, 9, 9, 255};
	filled.end.fill.color = {19, 19, 19, 255};
	w.line(filled).line(line_pair(1, 2));
	w.startRecords().change(move_with_fill(0, 0, 2)).lineBy(10, 0);
	w.endRecords().moveTo(0, 0).lineBy(20, 0);
	auto m = read_morph(w.body(1), 84);
	ASSERT_EQ(m->m_shape1->m_fill_styles.size(), 2);
	ASSERT_EQ(m->m_shape1->m_line_styles.size(), 2);
	swf::point out;
	// Gradient space runs from -16384 to 16384. The linear matrix takes its far edge to 256, and
	// the radial one below takes its near edge to 0.
	m->m_shape1->m_fill_styles[0].m_gradient_matrix.transform(&out, swf::point(16384, 0));
	EXPECT_FLOAT_EQ(out.m_x, 256.0f);
	m->m_shape2->m_fill_styles[1].m_gradient_matrix.transform(&out, swf::point(-16384, -16384));
	EXPECT_FLOAT_EQ(out.m_x, 0.0f);
	EXPECT_EQ(m->m_shape2->m_fill_styles[0].m_gradients[0].m_ratio, 100);
	// A gradient fill also carries a plain colour, that of its first stop: blue 255 here, where
	// the last stop has 0.
	EXPECT_EQ(m->m_shape2->m_fill_styles[0].m_color.m_b, 255);
	// A line with a fill takes the fill's colour, 9, not the black that line_pair set.
	EXPECT_EQ(m->m_shape1->m_line_styles[0].m_color.m_r, 9);
	EXPECT_EQ(m->m_shape2->m_line_styles[1].m_width, 2);
	m->set_ratio_shape(0.5f);
	// Stop positions blend like colours: 0 and 100 give 50 at halfway.
	EXPECT_EQ(m->m_fill_styles[0].m_gradients[0].m_ratio, 50);
	EXPECT_EQ(m->m_line_styles[0].m_width, 20);
}

TEST_F(MorphShapes, AGradientCountIsTheWholeByte)
{
	// Seventeen stops a side (a count past four bits), then a solid fill that must read in step.
	fixtures::MorphShapeWriter w(46);
	w.bounds(box(0, 0, 100, 100), box(0, 0, 100, 100));
	fixtures::SwfMorphFill many;
	many.start.type = 0x10;
	// Positions reach 16 * 15 = 240, which still fits a byte, and red holds the index so that a
	// stop can be recognised.
	for (int i = 0; i < 17; ++i)
		many.start.stops.push_back({uint8_t(i * 15), {uint8_t(i), 0, 0, 255}});
	many.end.stops = many.start.stops;
	w.fill(many).fill(solid_pair({1, 2, 3, 255}, {4, 5, 6, 255}));
	w.startRecords().change(move_with_fill(0, 0, 2)).lineBy(10, 0);
	w.endRecords().moveTo(0, 0).lineBy(20, 0);
	auto m = read_morph(w.body(1), 46);
	ASSERT_EQ(m->m_shape1->m_fill_styles.size(), 2);
	EXPECT_EQ(m->m_shape1->m_fill_styles[0].m_gradients.size(), 17);
	EXPECT_EQ(m->m_shape2->m_fill_styles[0].m_gradients[16].m_color.m_r, 16);
	// Cut to four bits, 17 would read as 1 and the other sixteen stops would be taken for the data
	// that follows, so this fill would come out wrong.
	EXPECT_EQ(m->m_shape1->m_fill_styles[1].m_color.m_b, 3);
	EXPECT_EQ(m->m_shape2->m_fill_styles[1].m_color.m_b, 6);
}

TEST_F(MorphShapes, AZeroScaleBuildsNoMeshForLaterScales)
{
	auto m = read_morph(red_to_blue(46), 46);
	swf::matrix collapsed;
	collapsed.m_[0][0] = collapsed.m_[1][1] = 0.0f;
	m_instance->set_matrix(collapsed);
	display_at(*m, 0.5f);
	EXPECT_TRUE(m_renderer.draws.empty());
	m_instance->set_matrix(swf::matrix());
	// The ratio is the same as in the collapsed display. Had that call kept a mesh or recorded the
	// ratio, this one could pass for up to date and draw nothing or the wrong detail.
	display_at(*m, 0.5f);
	ASSERT_NE(m->m_mesh, nullptr);
	// 0.75 pixel * 20 twips per pixel = 15.
	EXPECT_FLOAT_EQ(m->m_mesh->get_error_tolerance(), 15.0f) << "three quarters of a pixel at scale 1";
	EXPECT_FALSE(m_renderer.draws.empty());
}
