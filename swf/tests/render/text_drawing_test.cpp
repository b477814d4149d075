// Text drawn by the player on the real driver and read back: outline glyphs of a font with align zones,
// device glyphs of such a font, runs whose font is unknown, and the pixel grid bitmaps are laid on.
#include "render_test_support.h"

#include "text/text_test_support.h"

#include "base/image.h"
#include "display/shape_fixtures.h"
#include "fixtures/ShapeWriter.h"
#include "fixtures/SwfWriter.h"
#include "player/movie_test_support.h"
#include "player/player_context.h"
#include "player/root.h"
#include "text/edit_text_character.h"
#include "text/edit_text_character_def.h"
#include "text/font.h"
#include "text/glyph_provider.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <string>

namespace render_test
{
namespace
{
using fixtures::SwfWriter;
using text_test::text_run;

//! A glyph outline: a bar 16000 units wide and 8000 high standing on the baseline at the origin, in the
//! twenty-times finer units of a DefineFont3 (em square 20480).
std::vector<uint8_t> wide_bar_outline()
{
	fixtures::ShapeWriter bar(22);
	fixtures::SwfStyleChange start;
	start.moveTo = true;
	start.y = -8000;
	start.fill1 = 1;
	bar.records().change(start).lineBy(16000, 0).lineBy(0, 8000).lineBy(-16000, 0).lineBy(0, -8000);
	return bar.glyph();
}

//! DefineFont3 (75) of one glyph, the wide bar, for code 'A', with layout.
std::vector<uint8_t> define_font3(uint16_t id)
{
	const std::vector<uint8_t> outline = wide_bar_outline();
	fixtures::ByteWriter w;
	w.u16le(id).u8(0x80 | 0x04).u8(0).u8(3).text("Bar").u16le(1);
	w.u16le(4).u16le(uint16_t(4 + outline.size()));
	w.bytes(outline);
	w.u16le('A');
	w.s16le(16000).s16le(4000).s16le(0).s16le(17000).u8(0).u16le(0);
	return w.data();
}

//! DefineFontAlignZones (73) of a one-glyph font.
std::vector<uint8_t> define_align_zones(uint16_t id)
{
	return fixtures::ByteWriter().u16le(id).u8(0x40).u8(1).u16le(0x0000).u16le(0x4000).u8(3).data();
}

class TextDrawing : public RendererTest
{
protected:
	void TearDown() override
	{
		Root = nullptr;
		Definition = nullptr;
		Player->clear_heap();
		RendererTest::TearDown();
	}

	//! The movie of the DefineFont3 with zones (id 1) and one static text (id 2) of these runs, drawn.
	void play_text(const std::vector<text_run>& runs)
	{
		SwfWriter movie(8, shape_test::box(0, 0, 9600, 6400), 24.0, 1);
		movie.longTag(75, define_font3(1));
		movie.tag(73, define_align_zones(1));
		movie.longTag(33, text_test::define_text(2, 33, runs));
		movie.placeObject(2, 1, fixtures::SwfMatrix());
		movie.showFrame().end();
		Definition = movie_test::load_movie(movie.fws(), Player.get_ptr());
		ASSERT_NE(Definition, nullptr);
		Root = Definition->create_instance();
		ASSERT_NE(Root, nullptr);
		Root->set_display_viewport(0, 0, 320, 480);
		Root->advance(0.01f);
		Root->display();
		frame();
	}

	//! A red run of the bar glyph, 640 twips high (the bar then is 25 x 12.5 pixels), on baseline y.
	static text_run bar_run(int font, int16_t y, int32_t advance)
	{
		text_run run;
		run.font = font;
		run.height = 640;
		run.has_color = true;
		run.r = 255;
		run.has_y = true;
		run.y = y;
		run.glyphs = {{0, advance}};
		return run;
	}

	//! A window pixel that must be red (the text) or the black background.
	struct probe
	{
		int x, y;
		bool red;
		const char* what;
	};
	void expect_probes(const std::vector<probe>& probes) const
	{
		for (const probe& p : probes)
			EXPECT_TRUE(same(at_window(p.x, p.y), p.red ? 255 : 0, 0, 0)) << p.what << ": " << at_window(p.x, p.y);
	}

	swf::smart_ptr<swf::player> Player = new swf::player();
	swf::smart_ptr<swf::movie_def_impl> Definition;
	swf::smart_ptr<swf::root> Root;
};

TEST_F(TextDrawing, OutlineGlyphsOfAFontWithZonesAreDrawnTwentyTimesFiner)
{
	text_run run = bar_run(1, 2000, 0);
	run.has_x = true;
	run.x = 2000;
	play_text({run});
	// The bar: x 100 .. 125, y 87.5 .. 100 (baseline at 100 pixels).
	expect_probes({
		{103, 97, true, "the bar's lower left"},
		{122, 90, true, "the bar's upper right"},
		{131, 95, false, "right of the bar"},
		{110, 84, false, "above the bar"},
		{95, 95, false, "left of the bar"},
	});
}

TEST_F(TextDrawing, ARunOfAnUnknownFontIsSkippedWholeWithItsAdvances)
{
	// The first run names font 9, which the movie does not define; its pen moves must not count either.
	text_run unknown = bar_run(9, 2000, 4000);
	unknown.has_x = true;
	unknown.x = 2000;
	play_text({unknown, bar_run(1, 2000, 0)});
	expect_probes({
		{5, 95, true, "the known run, from the start of the line"},
		{110, 95, false, "where the unknown run would be"},
		{305, 95, false, "where the known run would be after the unknown one's moves"},
	});
}
//! The box of the pixels inked red (at least half) within a window rectangle.
struct ink_box
{
	int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
};

TEST_F(TextDrawing, DeviceGlyphsOfAFontWithZonesKeepTheirSizeOnTheScreen)
{
	// FreeType alone gives the ink box of "L" at 24 pixels.
	FT_Library lib;
	FT_Face face;
	ASSERT_EQ(FT_Init_FreeType(&lib), 0);
	ASSERT_EQ(FT_New_Face(lib, text_test::k_dejavu_sans, 0, &face), 0);
	FT_Set_Pixel_Sizes(face, 0, 24);
	ASSERT_EQ(FT_Load_Char(face, 'L', FT_LOAD_RENDER), 0);
	const int bearing_x = int(face->glyph->metrics.horiBearingX / 64);
	const int bearing_y = int(face->glyph->metrics.horiBearingY / 64);
	const int ink_w = int(face->glyph->bitmap.width);
	const int ink_h = int(face->glyph->bitmap.rows);
	FT_Done_Face(face);
	FT_Done_FreeType(lib);

	text_test::font_routes routes;
	swf::smart_ptr<swf::player_context> context(new swf::player_context());
	context->set_glyph_provider(new swf::glyph_provider(256, 256, false));
	swf::smart_ptr<swf::player> owner(new swf::player(context.get_ptr()));
	Handler->set_context(context.get_ptr());
	// The same red "L" at 24 pixels without zones at (100, 100) and with them at (200, 150).
	const int places[2][2] = {{100, 100}, {200, 150}};
	std::vector<swf::smart_ptr<swf::edit_text_character>> fields;
	begin_movie();
	for (int zones = 0; zones < 2; ++zones)
	{
		swf::smart_ptr<swf::edit_text_character_def> def(new swf::edit_text_character_def(owner.get_ptr(), 400, 100));
		def->get_font()->m_name = "Arial";
		if (zones)
			def->get_font()->m_zone_table.resize(1);
		def->m_text_height = 480.0f;
		def->m_color = swf::rgba(255, 0, 0, 255);
		fields.emplace_back(static_cast<swf::edit_text_character*>(def->create_character_instance(nullptr, 0)));
		swf::matrix at;
		at.concatenate_translation(20.0f * places[zones][0], 20.0f * places[zones][1]);
		fields.back()->set_matrix(at);
		fields.back()->set_text_value("L", false);
		fields.back()->display();
	}
	end_movie();
	Handler->set_context(nullptr);

	for (int zones = 0; zones < 2; ++zones)
	{
		const int x0 = places[zones][0];
		const int y0 = places[zones][1];
		ink_box box;
		for (int y = y0 - 10; y < y0 + 60; ++y)
			for (int x = x0 - 10; x < x0 + 60; ++x)
				if (at_window(x, y).R >= 128)
				{
					box.left = std::min(box.left, x);
					box.right = std::max(box.right, x);
					box.top = std::min(box.top, y);
					box.bottom = std::max(box.bottom, y);
				}
		// The field's baseline lies one text height (24 pixels) below its top.
		const std::string what = zones ? "with zones" : "without zones";
		EXPECT_NEAR(box.left, x0 + bearing_x, 1) << what;
		EXPECT_NEAR(box.right, x0 + bearing_x + ink_w - 1, 1) << what;
		EXPECT_NEAR(box.top, y0 + 24 - bearing_y, 1) << what;
		EXPECT_NEAR(box.bottom, y0 + 24 - bearing_y + ink_h - 1, 1) << what;
	}
}

TEST_F(TextDrawing, BitmapCornersLieOnWholePixels)
{
	// Eight columns, red and blue in turn; drawn one texel per pixel from x = 100.4 pixels, it is snapped
	// to x = 100, where every pixel samples its own texel's centre and shows its pure colour.
	swf::image_rgba stripes(8, 2);
	for (int x = 0; x < 8; ++x)
		for (int y = 0; y < 2; ++y)
			stripes.set_pixel(x, y, x % 2 ? 0 : 255, 0, x % 2 ? 255 : 0, 255);
	swf::smart_ptr<swf::bitmap_info> bitmap(Handler->create_bitmap_info_rgba(&stripes));
	bitmap->set_min_filter(swf::bitmap_info::FILTER_LINEAR);
	bitmap->set_mag_filter(swf::bitmap_info::FILTER_LINEAR);
	swf::rect coords, uv;
	coords.m_x_min = 2008.0f;
	coords.m_x_max = 2168.0f;
	coords.m_y_min = 2000.0f;
	coords.m_y_max = 2040.0f;
	uv.m_x_max = uv.m_y_max = 1.0f;
	begin_movie();
	Handler->draw_bitmap(swf::matrix(), bitmap.get_ptr(), coords, uv, swf::rgba(255, 255, 255, 255));
	end_movie();
	for (int k = 0; k < 8; ++k)
		EXPECT_TRUE(same(at_window(100 + k, 101), k % 2 ? 0 : 255, 0, k % 2 ? 255 : 0))
			<< "column " << k << ": " << at_window(100 + k, 101);
	EXPECT_TRUE(same(at_window(108, 101), 0, 0, 0)) << "right of the bitmap: " << at_window(108, 101);
}

TEST_F(TextDrawing, BitmapCornersSnapHalfAPixelUpAfterTruncatingTheirTwips)
{
	// The movie's frame starts 10 pixels left of the window, so that a corner left of the movie's origin
	// shows: twips t lie at window pixel (t + 200) / 20. The red bitmap's left edge is placed at a corner's
	// twips; the first red column is where that corner snapped to.
	struct corner_case
	{
		float twips;
		int first_red_column;
	} const cases[] = {
		{30.0f, 12}, // half a pixel rounds up: 40 twips
		{29.9f, 11}, // truncated to 29 first: 20 twips
		{-15.0f, 10}, // the division truncates toward zero: 0 twips
	};
	swf::image_rgba red(2, 2);
	for (int x = 0; x < 2; ++x)
		for (int y = 0; y < 2; ++y)
			red.set_pixel(x, y, 255, 0, 0, 255);
	swf::smart_ptr<swf::bitmap_info> bitmap(Handler->create_bitmap_info_rgba(&red));
	for (const corner_case& c : cases)
	{
		SCOPED_TRACE(c.twips);
		swf::rect coords, uv;
		coords.m_x_min = c.twips;
		coords.m_x_max = c.twips + 400.0f;
		coords.m_y_min = 2000.0f;
		coords.m_y_max = 2400.0f;
		uv.m_x_max = uv.m_y_max = 1.0f;
		clearTo(Background);
		Handler->begin_display(swf::rgba(), 0, 0, 320, 480, -200.0f, movie_width - 200.0f, 0.0f, movie_height);
		Handler->draw_bitmap(swf::matrix(), bitmap.get_ptr(), coords, uv, swf::rgba(255, 255, 255, 255));
		end_movie();
		const int column = c.first_red_column;
		EXPECT_TRUE(same(at_window(column - 1, 110), 0, 0, 0)) << at_window(column - 1, 110);
		EXPECT_TRUE(same(at_window(column, 110), 255, 0, 0)) << at_window(column, 110);
	}
}
} // namespace
} // namespace render_test
