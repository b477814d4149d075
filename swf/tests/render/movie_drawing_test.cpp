// A whole movie drawn by the player through the renderer: solid shapes, a lossless bitmap fill and a
// script's drawing, probed where the player sees them.
#include "render_test_support.h"

#include "../builtins/script_movie.h"

#include "display/shape_fixtures.h"
#include "fixtures/ShapeWriter.h"
#include "fixtures/SwfWriter.h"
#include "player/movie_test_support.h"
#include "player/root.h"
#include "player/standard_method_map.h"

namespace render_test
{
namespace
{
using fixtures::ShapeWriter;
using fixtures::SwfWriter;

//! DefineShape3 of one square filled with fill style 1.
std::vector<uint8_t> square_shape(uint16_t id, int32_t x, int32_t y, int32_t side, const fixtures::SwfFillStyle& fill)
{
	ShapeWriter shape(32);
	shape.bounds(shape_test::box(x, y, x + side, y + side)).fill(fill);
	shape_test::square(shape.records(), x, y, side, 1);
	return shape.body(id);
}

//! A 2 x 2 lossless bitmap (format 5: one pad byte, then red, green, blue), rows top-down: red, green on
//! top, blue, white below.
fixtures::SwfLossless corners_bitmap(uint16_t id)
{
	fixtures::SwfLossless b;
	b.id = id;
	b.format = 5;
	b.width = 2;
	b.height = 2;
	b.data = {255, 255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255};
	return b;
}

//! A script's statements that draw a filled rectangle into the clip "d": three sides drawn, the fourth closed
//! by endFill.
std::vector<builtin_test::value> filled_rectangle(int colour, int x0, int y0, int x1, int y1)
{
	using namespace builtin_test;
	const value d = variable("d");
	return {discard(call(d, "beginFill", {integer(colour)})), discard(call(d, "moveTo", {integer(x0), integer(y0)})),
	        discard(call(d, "lineTo", {integer(x1), integer(y0)})), discard(call(d, "lineTo", {integer(x1), integer(y1)})),
	        discard(call(d, "lineTo", {integer(x0), integer(y1)})), discard(call(d, "endFill"))};
}

//! A script that makes the clip "d" and draws the rectangles into it, in order.
builtin_test::A drawing_script(const std::vector<std::vector<builtin_test::value>>& rectangles)
{
	using namespace builtin_test;
	std::vector<value> statements{discard(call_function("createEmptyMovieClip", {text("d"), integer(1)}))};
	for (const std::vector<value>& rectangle : rectangles)
		statements.insert(statements.end(), rectangle.begin(), rectangle.end());
	return script(statements);
}

class MovieDrawing : public RendererTest
{
protected:
	void TearDown() override
	{
		Root = nullptr;
		Definition = nullptr;
		Player->clear_heap();
		RendererTest::TearDown();
	}

	//! Plays the movie up to its frame last_frame (0-based) and draws it.
	void play(SwfWriter& movie, int last_frame = 0)
	{
		swf::standard_method_map_init();
		Definition = movie_test::load_movie(movie.fws(), Player.get_ptr());
		ASSERT_NE(Definition, nullptr);
		Root = Definition->create_instance();
		ASSERT_NE(Root, nullptr);
		Root->set_display_viewport(0, 0, 320, 480);
		Root->advance(0.01f);
		for (int step = 0; step < last_frame && Root->get_root_movie()->get_current_frame() < last_frame; ++step)
			Root->advance(1.0f / Definition->get_frame_rate());
		ASSERT_EQ(Root->get_root_movie()->get_current_frame(), last_frame);
		clearTo(Background);
		Root->display();
		frame();
	}

	//! Plays a one-frame movie whose frame runs the rectangles' drawing script.
	void play_drawing(const std::vector<std::vector<builtin_test::value>>& rectangles)
	{
		const builtin_test::A code = drawing_script(rectangles);
		SwfWriter movie(8, shape_test::box(0, 0, 9600, 6400), 24.0, 1);
		movie.tag(12, code.block()).showFrame().end();
		play(movie);
	}

	swf::smart_ptr<swf::player> Player = new swf::player();
	swf::smart_ptr<swf::movie_def_impl> Definition;
	swf::smart_ptr<swf::root> Root;
};

TEST_F(MovieDrawing, SolidShapesAndALosslessBitmapFillShowAtTheirPlaces)
{
	SwfWriter movie(8, shape_test::box(0, 0, 9600, 6400), 24.0, 1);
	movie.defineBitsLossless(corners_bitmap(10));
	// Red square at 0..100 pixels; the bitmap, each texel 40 pixels, clipped to a square at (200, 100).
	movie.tag(32, square_shape(1, 0, 0, 2000, shape_test::solid(255, 0, 0)));
	fixtures::SwfFillStyle bitmap_fill;
	bitmap_fill.type = 0x41;
	bitmap_fill.bitmapId = 10;
	bitmap_fill.matrix.hasScale = true;
	bitmap_fill.matrix.scaleX = bitmap_fill.matrix.scaleY = 800.0;
	bitmap_fill.matrix.translateX = 4000;
	bitmap_fill.matrix.translateY = 2000;
	movie.tag(32, square_shape(2, 4000, 2000, 1600, bitmap_fill));
	movie.placeObject(1, 1, fixtures::SwfMatrix());
	movie.placeObject(2, 2, fixtures::SwfMatrix());
	movie.showFrame().end();
	play(movie);

	expect_probes({
		{50, 50, 255, 0, 0, "the red square"},
		{150, 50, 0, 0, 0, "right of the red square"},
		{220, 120, 255, 0, 0, "the bitmap's top-left texel"},
		{260, 120, 0, 255, 0, "its top-right texel"},
		{220, 160, 0, 0, 255, "its bottom-left texel"},
		{260, 160, 255, 255, 255, "its bottom-right texel"},
		{300, 140, 0, 0, 0, "right of the bitmap square"},
	});
}

TEST_F(MovieDrawing, FillsDrawnAsSeparatePathsOnOneBorderBothShow)
{
	// A green square and, left of it on the shared border, a red one: each its own closed path, the right one
	// drawn first.
	ShapeWriter shape(32);
	shape.bounds(shape_test::box(0, 0, 4000, 2000));
	shape.fill(shape_test::solid(0, 255, 0)).fill(shape_test::solid(255, 0, 0));
	shape_test::square(shape.records(), 2000, 0, 2000, 1);
	shape_test::square(shape.records(), 0, 0, 2000, 2);
	SwfWriter movie(8, shape_test::box(0, 0, 9600, 6400), 24.0, 1);
	movie.tag(32, shape.body(1));
	movie.placeObject(1, 1, fixtures::SwfMatrix());
	movie.showFrame().end();
	play(movie);

	expect_probes({
		{50, 50, 255, 0, 0, "the red square"},
		{98, 50, 255, 0, 0, "the red square at the border"},
		{102, 50, 0, 255, 0, "the green square at the border"},
		{150, 50, 0, 255, 0, "the green square"},
		{250, 50, 0, 0, 0, "right of the squares"},
		{150, 150, 0, 0, 0, "below them"},
	});
}

// A red and a blue quadrilateral, each its own path, overlapping so that the red one's slanted right edge
// crosses the blue one's slanted left edge inside the sweep's one slab (y 20 to 120 pixels). The crossing
// edges give up their bottom ends: the left one now ends where the other did. Each keeps the styles of the
// edge it mostly follows: its own when they cross nearer the bottom, the other's when nearer the top. Both
// ways the span right of the left edge is blue and the span right of the right edge is empty.
TEST_F(MovieDrawing, EdgesCrossingInsideASlabTakeTheStylesOfTheEdgeTheyMostlyFollow)
{
	struct crossing_case
	{
		const char* what;
		std::vector<std::pair<int32_t, int32_t>> red, blue; // a start, then the edges, in pixels
	};
	const crossing_case cases[] = {
		{"crossing a quarter of the way down",
		 {{20, 20}, {60, 0}, {40, 100}, {-100, 0}, {0, -100}},
		 {{100, 20}, {120, 0}, {0, 100}, {-160, 0}, {40, -100}}},
		{"crossing three quarters of the way down",
		 {{20, 20}, {100, 0}, {-40, 100}, {-60, 0}, {0, -100}},
		 {{60, 20}, {160, 0}, {0, 100}, {-120, 0}, {-40, -100}}},
	};
	for (const crossing_case& c : cases)
	{
		SCOPED_TRACE(c.what);
		ShapeWriter shape(32);
		shape.bounds(shape_test::box(0, 0, 4800, 2800));
		shape.fill(shape_test::solid(255, 0, 0)).fill(shape_test::solid(0, 0, 255));
		int fill = 1;
		for (const auto* outline : {&c.red, &c.blue})
		{
			shape.records().change(shape_test::move_with_fill((*outline)[0].first * 20, (*outline)[0].second * 20, fill++));
			for (size_t i = 1; i < outline->size(); ++i)
				shape.records().lineBy((*outline)[i].first * 20, (*outline)[i].second * 20);
		}
		SwfWriter movie(8, shape_test::box(0, 0, 9600, 6400), 24.0, 1);
		movie.tag(32, shape.body(1));
		movie.placeObject(1, 1, fixtures::SwfMatrix());
		movie.showFrame().end();
		play(movie);

		// Halfway down the left edge runs at x 70 and the right one at x 110; a tenth of the way from the
		// top or the bottom they are 24 pixels apart where they cross nearer, 56 where farther.
		expect_probes({
			{40, 70, 255, 0, 0, "the red quadrilateral"},
			{90, 30, 0, 0, 255, "between the edges near the top"},
			{90, 70, 0, 0, 255, "between the edges halfway"},
			{90, 110, 0, 0, 255, "between the edges near the bottom"},
			{170, 70, 0, 0, 0, "right of the right edge"},
			{260, 70, 0, 0, 0, "right of the quadrilaterals"},
		});
		Root = nullptr;
		Definition = nullptr;
	}
}

TEST_F(MovieDrawing, AScriptsFilledRectangleCoversItsPixelsOnly)
{
	play_drawing({filled_rectangle(0xFF8000, 10, 20, 110, 70)});

	expect_probes({
		{15, 25, 255, 128, 0, "inside, near the first corner"},
		{105, 65, 255, 128, 0, "inside, near the opposite corner"},
		{60, 10, 0, 0, 0, "above"},
		{60, 80, 0, 0, 0, "below"},
		{5, 45, 0, 0, 0, "left"},
		{120, 45, 0, 0, 0, "right"},
	});
}

TEST_F(MovieDrawing, AScriptsSquareFilledInsideAnotherLeavesTheOuterFillAroundIt)
{
	play_drawing({filled_rectangle(0xFF8000, 10, 20, 130, 120), filled_rectangle(0x00FF00, 40, 50, 80, 90)});

	expect_probes({
		{60, 70, 0, 255, 0, "the inner square"},
		{25, 70, 255, 128, 0, "the outer fill left of it"},
		{110, 70, 255, 128, 0, "the outer fill right of it"},
		{60, 35, 255, 128, 0, "the outer fill above it"},
		{60, 105, 255, 128, 0, "the outer fill below it"},
		{140, 70, 0, 0, 0, "right of both"},
	});
}

// The clip "kid" holds an opaque square at 0..100 pixels, fill (80, 110, 190), and a translucent one at
// 150..250, fill (150, 250, 130, 180). It is placed with the colour transform multipliers (0.25, 0.625,
// 0.625, 0.625) and offsets (60, 100, 100, 100) when a Color is made for it; the timeline then moves it to
// (1, 0.25, 0.25, 1.25) and (-80, 40, -50, -50), and its frame script calls setTransform naming one
// channel. Every channel it does not name, multiplier and offset, comes from the first transform: taken
// from the second or from the identity, each one moves a square's colour by 40 or more.
TEST_F(MovieDrawing, SetTransformKeepsTheColoursTheClipHadWhenItsColorWasMade)
{
	using namespace builtin_test;
	struct Case
	{
		const char* what;
		const char* member;
		int value;
		probe opaque, translucent;
	};
	// Expected: each channel min(255, fill x multiplier + offset), truncated; the translucent square's alpha
	// is 180 x 0.625 + 100 = 212 of 255 over black. Unnamed, green gives 110 x 0.625 + 100 = 168 and 255,
	// x 212 / 255 = 212; blue 218 and 181, x 212 / 255 = 150; red 80 and 97, x 212 / 255 = 81.
	const Case cases[] = {
		// Red multiplier 0.25 x 50 %: 80 x 0.125 + 60 = 70; 150 x 0.125 + 60 = 78, x 212 / 255 = 65.
		{"red at half its percentage", "ra", 50, {50, 50, 70, 168, 218, "the opaque square"},
		 {200, 50, 65, 212, 150, "the translucent square"}},
		// Blue multiplier 64 / 255: 190 x 0.251 + 100 = 147; 130 x 0.251 + 100 = 132, x 212 / 255 = 110.
		{"blue on the 0 to 255 scale", "bb", 64, {50, 50, 80, 168, 147, "the opaque square"},
		 {200, 50, 81, 212, 110, "the translucent square"}},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		ShapeWriter shape(32);
		shape.bounds(shape_test::box(0, 0, 5000, 2000));
		shape.fill(shape_test::solid(80, 110, 190)).fill(shape_test::solid(150, 250, 130, 180));
		shape_test::square(shape.records(), 0, 0, 2000, 1);
		shape_test::square(shape.records(), 3000, 0, 2000, 2);
		SwfWriter kid(8, {}, 24.0, 1);
		kid.placeObject(1, 1, fixtures::SwfMatrix()).showFrame();

		fixtures::SwfPlace made;
		made.characterId = 2;
		made.name = "kid";
		made.hasCxform = true;
		made.cxform = {true, {64, 160, 160, 160}, true, {60, 100, 100, 100}}; // multipliers in 8.8 fixed point
		fixtures::SwfPlace moved;
		moved.move = true;
		moved.hasCxform = true;
		moved.cxform = {true, {256, 64, 64, 320}, true, {-80, 40, -50, -50}};

		const A make_color = script({assign("c", construct("Color", {variable("kid")}))});
		const value named_channel = value([&c](A& a) {
			a.push({A::str(c.member), A::s32(c.value), A::s32(1)}).op(swf_test::INIT_OBJECT);
		});
		A set_transform = script({discard(call(variable("c"), "setTransform", {named_channel}))});
		set_transform.op(swf_test::STOP);

		SwfWriter movie(8, shape_test::box(0, 0, 9600, 6400), 24.0, 2);
		movie.tag(32, shape.body(1)).defineSprite(2, 1, kid);
		movie.placeObject2(made).tag(12, make_color.block()).showFrame();
		movie.placeObject2(moved).tag(12, set_transform.block()).showFrame().end();
		play(movie, 1);

		expect_probes({c.opaque, c.translucent, {120, 50, 0, 0, 0, "between the squares"}});
		Root = nullptr;
		Definition = nullptr;
	}
}
} // namespace
} // namespace render_test
