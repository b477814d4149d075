// The shape and morph shape tags of a movie load into its dictionary, with bitmap fills bound to the
// movie's bitmaps.
#include "../display/shape_fixtures.h"
#include "display/morph2_character_def.h"
#include "fixtures/SwfWriter.h"
#include "movie_test_support.h"
#include "player/bitmap_character_def.h"

#include <gtest/gtest.h>

using namespace shape_test;

namespace
{
// Gives null both for an id the dictionary lacks and for a definition that is not a shape. Morphs
// pass the cast too, so one check serves all the shape tags.
swf::shape_character_def* shape_of(swf::movie_def_impl* movie, int id)
{
	swf::character_def* def = movie->get_character_def(id);
	return dynamic_cast<swf::shape_character_def*>(def);
}

// Builds a red triangle that grows into a blue one of twice the size. Both outlines have three
// edges that add up to zero, so each closes, and the edges pair up one to one. Only the start
// records pick the fill.
std::vector<uint8_t> morph_body(int tag, uint16_t id)
{
	fixtures::MorphShapeWriter w(tag);
	w.bounds(box(0, 0, 100, 100), box(0, 0, 200, 200));
	fixtures::SwfMorphFill fill;
	fill.start.color = {255, 0, 0, 255};
	fill.end.color = {0, 0, 255, 255};
	w.fill(fill);
	w.startRecords().change(move_with_fill(0, 0, 1)).lineBy(100, 0).lineBy(0, 100).lineBy(-100, -100);
	w.endRecords().moveTo(0, 0).lineBy(200, 0).lineBy(0, 200).lineBy(-200, -200);
	return w.body(id);
}
} // namespace

TEST(ShapeTags, EveryShapeAndMorphTagLoadsIntoTheDictionary)
{
	fixtures::SwfLossless bitmap;
	bitmap.id = 9;
	bitmap.width = 1;
	bitmap.height = 1;
	bitmap.data = {255, 10, 20, 30};
	fixtures::ShapeWriter four(83);
	// In the flags byte of tag 83, bit 0x02 marks non-scaling strokes, which the test reads back
	// below.
	four.bounds(box(0, 0, 100, 100)).flags(0x03);
	fixtures::SwfFillStyle clipped;
	clipped.type = 0x41;
	clipped.bitmapId = 9;
	// Same fill type, but no tag defines bitmap 99: the shape must still load, with this fill's
	// bitmap left null.
	fixtures::SwfFillStyle missing = clipped;
	missing.bitmapId = 99;
	fixtures::SwfFillStyle linear;
	linear.type = 0x10;
	linear.stops = {{0, {0, 0, 0, 255}}, {255, {255, 255, 255, 255}}};
	four.fill(clipped).fill(missing).fill(linear);
	square(four.records(), 0, 0, 100, 1);

	// The bitmap goes in ahead of the shape in tag 83 that names it, so it is already in the
	// dictionary when that shape's fills are bound.
	fixtures::SwfWriter writer(8, {0, 2000, 0, 2000}, 12.0, 1);
	writer.defineBitsLossless(bitmap, 36)
	    .tag(2, square_body())
	    .longTag(22, circle_body())
	    .tag(32, square_with_hole_body())
	    .longTag(83, four.body(5))
	    .tag(46, morph_body(46, 6))
	    .tag(84, morph_body(84, 7))
	    .showFrame();
	swf::smart_ptr<swf::movie_def_impl> movie = movie_test::load_movie(writer.end().fws());

	// The square with a hole is the one case with two paths. A morph counts the paths of its start
	// shape's outline, here one.
	struct Case
	{
		int id;
		int paths;
	} cases[] = {{1, 1}, {2, 1}, {3, 2}, {5, 1}, {6, 1}, {7, 1}};
	for (const Case& c : cases)
	{
		swf::shape_character_def* shape = shape_of(movie.get_ptr(), c.id);
		ASSERT_NE(shape, nullptr) << c.id;
		EXPECT_EQ(shape->m_paths.size(), c.paths) << c.id;
	}
	swf::shape_character_def* s4 = shape_of(movie.get_ptr(), 5);
	EXPECT_TRUE(s4->m_uses_nonscaling_strokes);
	// Stops the test on a wrong count, since the lines below index the three fills in the order
	// they were written.
	ASSERT_EQ(s4->m_fill_styles.size(), 3);
	EXPECT_EQ(s4->m_fill_styles[0].m_bitmap_character.get_ptr(), movie->get_bitmap_character(9));
	EXPECT_EQ(s4->m_fill_styles[1].m_bitmap_character.get_ptr(), nullptr);
	EXPECT_NE(s4->m_fill_styles[2].m_gradient_bitmap_info.get_ptr(), nullptr);
	EXPECT_NE(dynamic_cast<swf::morph2_character_def*>(movie->get_character_def(7)), nullptr);
	// The end bounds reach 200 where the start bounds reach 100, so this value can only come from
	// the second shape.
	EXPECT_EQ(dynamic_cast<swf::morph2_character_def*>(movie->get_character_def(7))->m_shape2->m_bound.m_x_max,
	          200.0f);
}

TEST(ShapeTags, StyleCountsBeyondTheTagAreCutToItsBytes)
{
	// Has to exist before the movie loads, because the message is logged while the tags are read.
	movie_test::log_capture log;
	// A count byte of 0xFF says that the real count follows in 16 bits, so three 0xFF bytes claim
	// 65535 styles.
	fixtures::SwfWriter writer(8, {0, 2000, 0, 2000}, 12.0, 1);
	// Character 1: an empty RECT, then 65535 fill styles claimed with two type bytes behind them.
	writer.tag(32, {1, 0, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00});
	// Character 2: a morph claiming 65535 fill pairs and no data.
	writer.tag(46, {2, 0, 0x00, 0x00, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF});
	swf::smart_ptr<swf::movie_def_impl> movie = movie_test::load_movie(writer.showFrame().end().fws());
	swf::shape_character_def* shape = shape_of(movie.get_ptr(), 1);
	ASSERT_NE(shape, nullptr);
	// A style takes at least its type byte, so two bytes left in the tag bound the list at two,
	// however many of them prove readable.
	EXPECT_LE(shape->m_fill_styles.size(), 2);
	swf::shape_character_def* morph = shape_of(movie.get_ptr(), 2);
	ASSERT_NE(morph, nullptr);
	EXPECT_EQ(morph->m_fill_styles.size(), 0);
	EXPECT_TRUE(log.contains("styles claimed where the tag holds at most"));
}
