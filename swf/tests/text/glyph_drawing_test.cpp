// Drawing text: static text runs of outline glyphs, device glyphs as atlas rectangles measured against
// FreeType, missing-glyph boxes and their reports, underlines, colour overrides and invisible instances, all
// seen through a render handler that records each draw with the matrix in force.
#include "../player/movie_test_support.h"
#include "display/cxform.h"
#include "display/effect.h"
#include "display/sprite_instance.h"
#include "menu/filter_engine.h"
#include "player/player_context.h"
#include "player/root.h"
#include "text/display_glyph_records.h"
#include "text/edit_text_character.h"
#include "text/glyph_provider.h"
#include "text/text_character_def.h"
#include "text_test_support.h"

#include "fixtures/Avm1Assembler.h"
#include "fixtures/BitWriter.h"
#include "fixtures/ByteWriter.h"
#include "fixtures/ShapeWriter.h"
#include "fixtures/SwfWriter.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using fixtures::ByteWriter;
using fixtures::SwfWriter;
using text_test::define_text;
using text_test::text_run;

namespace
{
//! Records, for every draw, the matrix the player set before it.
class drawing_handler : public recording_render_handler
{
public:
	void draw_mesh_strip(const void* coords, int count) override
	{
		matrices.push_back(current_matrix);
		recording_render_handler::draw_mesh_strip(coords, count);
	}
	void draw_triangle_list(const void* coords, int count) override
	{
		matrices.push_back(current_matrix);
		recording_render_handler::draw_triangle_list(coords, count);
	}
	void draw_line_strip(const void* coords, int count) override
	{
		matrices.push_back(current_matrix);
		recording_render_handler::draw_line_strip(coords, count);
	}
	void clear()
	{
		draws.clear();
		matrices.clear();
		bitmap_draws.clear();
		events.clear();
	}
	std::vector<swf::matrix> matrices; // one per entry of draws
};

struct installed_drawing_handler
{
	installed_drawing_handler() { swf::set_render_handler(&handler); }
	~installed_drawing_handler() { swf::set_render_handler(nullptr); }
	drawing_handler handler;
};

//! The extent, in stage twips, of the points of a draw mapped through its matrix.
swf::rect stage_extent(const recorded_draw& d, const swf::matrix& m)
{
	swf::rect out;
	for (size_t i = 0; i + 1 < d.coords.size(); i += 2)
	{
		swf::point p;
		m.transform(&p, swf::point(d.coords[i], d.coords[i + 1]));
		if (i == 0)
			out.set_to_point(p.m_x, p.m_y);
		else
			out.expand_to_point(p.m_x, p.m_y);
	}
	return out;
}

void expect_extent(const swf::rect& got, float x0, float x1, float y0, float y1, const std::string& what)
{
	EXPECT_NEAR(got.m_x_min, x0, 0.01) << what;
	EXPECT_NEAR(got.m_x_max, x1, 0.01) << what;
	EXPECT_NEAR(got.m_y_min, y0, 0.01) << what;
	EXPECT_NEAR(got.m_y_max, y1, 0.01) << what;
}

//! A player whose context has a device-font provider with a 256 x 256 atlas; "Arial" is DejaVu Sans.
struct drawing_player
{
	drawing_player()
	{
		context->set_glyph_provider(new swf::glyph_provider(256, 256, false));
		owner = new swf::player(context.get_ptr());
	}
	text_test::font_routes routes;
	installed_drawing_handler renderer;
	swf::smart_ptr<swf::player_context> context{new swf::player_context()};
	swf::smart_ptr<swf::player> owner;
	drawing_handler& handler() { return renderer.handler; }
};

//! The movie's frame placed and its root made; the instance named "label" answered.
struct placed_movie
{
	placed_movie(SwfWriter& movie, swf::player* owner, uint16_t id)
	{
		fixtures::SwfPlace place;
		place.characterId = id;
		place.depth = 1;
		place.name = "label";
		movie.placeObject2(place).showFrame().end();
		def = movie_test::load_movie(movie.fws(), owner);
		r = def->create_instance();
		swf::as_value found;
		r->get_root_movie()->get_member("label", &found);
		label = swf::cast_to<swf::character>(found.to_object());
	}
	swf::smart_ptr<swf::movie_def_impl> def;
	swf::smart_ptr<swf::root> r;
	swf::character* label = nullptr;
};

std::vector<size_t> fill_draws(const drawing_handler& h)
{
	std::vector<size_t> out;
	for (size_t i = 0; i < h.draws.size(); ++i)
		if (h.draws[i].kind != recorded_draw::LINE_STRIP)
			out.push_back(i);
	return out;
}

//! The extent of all fill draws of one glyph: the draws whose matrices are equal.
std::vector<swf::rect> glyph_extents(const drawing_handler& h)
{
	std::vector<swf::rect> out;
	const swf::matrix* last = nullptr;
	for (size_t i : fill_draws(h))
	{
		const swf::rect e = stage_extent(h.draws[i], h.matrices[i]);
		if (last != nullptr && std::equal(&last->m_[0][0], &last->m_[0][0] + 6, &h.matrices[i].m_[0][0]))
		{
			out.back().expand_to_point(e.m_x_min, e.m_y_min);
			out.back().expand_to_point(e.m_x_max, e.m_y_max);
		}
		else
			out.push_back(e);
		last = &h.matrices[i];
	}
	return out;
}
} // namespace

TEST(GlyphDrawing, StaticTextPlacesOutlineGlyphsByRunOffsetsHeightsAndAdvances)
{
	drawing_player p;
	SwfWriter movie(8, {0, 8000, 0, 8000, -1}, 12.0, 1);
	movie.longTag(48, text_test::outline_font(1, "Outline", {'A', 'B'}, {1000, 1000}));
	// Run 1: blue at half alpha, x 100, y 300, height 512 (half the em square): glyph 0 then glyph 1.
	// Run 2: no offsets and the full em square: continues at the pen left by run 1, on the same baseline.
	text_run first;
	first.font = 1;
	first.height = 512;
	first.has_color = true;
	first.b = 255;
	first.a = 128;
	first.has_x = first.has_y = true;
	first.x = 100;
	first.y = 300;
	first.glyphs = {{0, 1000}, {1, 600}};
	text_run second;
	second.font = 1;
	second.height = 1024;
	second.glyphs = {{0, 0}};
	movie.tag(33, define_text(2, 33, {first, second}));
	placed_movie m(movie, p.owner.get_ptr(), 2);
	ASSERT_NE(m.label, nullptr);

	m.label->display();
	const std::vector<swf::rect> glyphs = glyph_extents(p.handler());
	ASSERT_EQ(glyphs.size(), 3u);
	expect_extent(glyphs[0], 100, 500, -100, 300, "first glyph at half size");
	expect_extent(glyphs[1], 1100, 1500, -100, 300, "second glyph one advance on");
	expect_extent(glyphs[2], 1700, 2500, -500, 300, "second run at the pen, full size");
	// Outline glyphs fill with the run's own colour, alpha included.
	for (size_t i : fill_draws(p.handler()))
	{
		const swf::rgba c = p.handler().draws[i].fill_color;
		EXPECT_EQ(c.m_r, 0);
		EXPECT_EQ(c.m_b, 255);
		EXPECT_EQ(c.m_a, 128);
	}

	// An instance whose colour transform takes its alpha away draws nothing.
	p.handler().clear();
	swf::cxform invisible;
	invisible.m_[3][0] = 0.0f;
	invisible.m_[3][1] = 0.0f;
	m.label->set_cxform(invisible);
	m.label->display();
	EXPECT_TRUE(p.handler().draws.empty());
	EXPECT_TRUE(p.handler().bitmap_draws.empty());
}

TEST(GlyphDrawing, StaticTextRecordsReadFromTheTag)
{
	drawing_player p;
	text_run red;
	red.font = 1;
	red.height = 240;
	red.has_color = true;
	red.r = 255;
	red.a = 77; // written only by DefineText2
	red.has_x = true;
	red.x = -40;
	red.glyphs = {{3, -7}, {1, 12}};
	text_run plain; // keeps font, colour and height; offsets absent
	plain.glyphs = {{2, 5}};

	struct tag_case
	{
		std::string what;
		std::vector<uint8_t> body;
		int runs;
		uint8_t alpha;
	};
	std::vector<uint8_t> empty = define_text(9, 11, {});
	const tag_case cases[] = {
		{"DefineText: RGB colours are opaque", define_text(9, 11, {red, plain}), 2, 255},
		{"DefineText2: colours carry alpha", define_text(9, 33, {red, plain}), 2, 77},
		{"no records", empty, 0, 0},
		{"a cut tag ends the list", std::vector<uint8_t>(empty.begin(), empty.end() - 1), 0, 0},
	};
	for (const tag_case& c : cases)
	{
		const int tag = c.what.find("DefineText2") == 0 ? 33 : 11;
		SwfWriter movie(8, {0, 8000, 0, 8000, -1}, 12.0, 1);
		movie.longTag(uint16_t(tag), c.body).showFrame().end();
		swf::smart_ptr<swf::movie_def_impl> def = movie_test::load_movie(movie.fws(), p.owner.get_ptr());
		swf::text_character_def* text = static_cast<swf::text_character_def*>(def->get_character_def(9));
		ASSERT_NE(text, nullptr) << c.what;
		ASSERT_EQ(text->m_text_glyph_records.size(), c.runs) << c.what;
		if (c.runs == 0)
			continue;
		const swf::text_glyph_record& a = text->m_text_glyph_records[0];
		const swf::text_glyph_record& b = text->m_text_glyph_records[1];
		EXPECT_EQ(a.m_color.m_r, 255) << c.what;
		EXPECT_EQ(a.m_color.m_a, c.alpha) << c.what;
		EXPECT_TRUE(a.m_has_x_offset);
		EXPECT_EQ(a.m_x_offset, -40.0f);
		EXPECT_FALSE(a.m_has_y_offset);
		ASSERT_EQ(a.m_glyphs.size(), 2);
		EXPECT_EQ(a.m_glyphs[0].m_glyph_index, 3);
		EXPECT_EQ(a.m_glyphs[0].m_advance, -7.0f);
		EXPECT_EQ(b.m_font_id, 1) << c.what;
		EXPECT_EQ(b.m_text_height, 240.0f);
		EXPECT_EQ(b.m_color.m_a, c.alpha);
		EXPECT_FALSE(b.m_has_x_offset);
		ASSERT_EQ(b.m_glyphs.size(), 1);
		EXPECT_EQ(b.m_glyphs[0].m_advance, 5.0f);
	}
}

TEST(GlyphDrawing, ARunWhoseCountIsTheTagsLastByteReadsItsGlyphsAsZeros)
{
	drawing_player p;
	// The list's end byte replaced by a style record of no fields (its high bit is not examined) and a glyph
	// count of 3 that closes the tag: the three entries lie past the tag's end, where the stream gives zeros.
	std::vector<uint8_t> body = define_text(9, 11, {});
	body.back() = 0x80;
	body.push_back(3);
	SwfWriter movie(8, {0, 8000, 0, 8000, -1}, 12.0, 1);
	movie.longTag(11, body).showFrame().end();
	swf::smart_ptr<swf::movie_def_impl> def = movie_test::load_movie(movie.fws(), p.owner.get_ptr());
	swf::text_character_def* text = static_cast<swf::text_character_def*>(def->get_character_def(9));
	ASSERT_NE(text, nullptr);
	ASSERT_EQ(text->m_text_glyph_records.size(), 1);
	const swf::text_glyph_record& run = text->m_text_glyph_records[0];
	ASSERT_EQ(run.m_glyphs.size(), 3);
	for (int i = 0; i < 3; ++i)
	{
		EXPECT_EQ(run.m_glyphs[i].m_glyph_index, 0) << i;
		EXPECT_EQ(run.m_glyphs[i].m_advance, 0.0f) << i;
	}
}

TEST(GlyphDrawing, ADeviceGlyphCoversExactlyItsInkInItsTextureAndOnTheStage)
{
	// FreeType on its own at 24 pixels gives the ink boxes.
	FT_Library lib;
	FT_Face face;
	ASSERT_EQ(FT_Init_FreeType(&lib), 0);
	ASSERT_EQ(FT_New_Face(lib, text_test::k_dejavu_sans, 0, &face), 0);
	FT_Set_Pixel_Sizes(face, 0, 24);

	enum texture_mode
	{
		ATLAS,        // the provider's glyph atlas
		OWN,          // a provider without an atlas: a texture per glyph
		OWN_IN_ATLAS, // laid out without an atlas, drawn while the context's provider has one
	};
	for (texture_mode mode : {ATLAS, OWN, OWN_IN_ATLAS})
	{
		drawing_player p;
		if (mode != ATLAS)
			p.context->set_glyph_provider(new swf::glyph_provider(0, 0, false));
		swf::smart_ptr<swf::edit_text_character_def> def(new swf::edit_text_character_def(p.owner.get_ptr(), 400, 100));
		def->get_font()->m_name = "Arial";
		def->m_text_height = 480.0f; // 24 pixels
		swf::smart_ptr<swf::edit_text_character> field(
			static_cast<swf::edit_text_character*>(def->create_character_instance(nullptr, 0)));
		field->set_text_value("Rg", false);
		if (mode == OWN_IN_ATLAS)
			p.context->set_glyph_provider(new swf::glyph_provider(256, 256, false));
		field->display();

		const swf::glyph_texture_cache* atlas = mode == ATLAS ? p.context->get_glyph_provider()->get_texture_cache() : nullptr;
		ASSERT_EQ(p.handler().bitmap_draws.size(), 2u) << mode;
		float pen = 0.0f;
		const float baseline = 480.0f; // the field's size below the top, its font having no leading or descent
		for (size_t i = 0; i < 2; ++i)
		{
			const char code = "Rg"[i];
			ASSERT_EQ(FT_Load_Char(face, FT_ULong(code), FT_LOAD_RENDER), 0);
			const FT_GlyphSlot slot = face->glyph;
			const float ink_w = float(slot->bitmap.width);
			const float ink_h = float(slot->bitmap.rows);
			const recorded_bitmap_draw& d = p.handler().bitmap_draws[i];
			if (atlas != nullptr)
			{
				EXPECT_EQ(d.bitmap, atlas->get_bitmap_info());
			}
			// On the stage: the ink's pixels at 20 twips each, from the pen moved by the bearings.
			swf::rect stage = d.coords;
			d.m.transform(&stage);
			const float left = pen + float(slot->metrics.horiBearingX) / 64.0f * 20.0f;
			const float top = baseline - float(slot->metrics.horiBearingY) / 64.0f * 20.0f;
			expect_extent(stage, left, left + ink_w * 20.0f, top, top + ink_h * 20.0f,
			              std::string(1, code) + " mode " + std::to_string(mode));
			// In the texture: exactly the ink's pixels, from the top-left of the glyph's region or texture.
			const float tw = float(d.bitmap->get_width());
			const float th = float(d.bitmap->get_height());
			EXPECT_NEAR((d.uv.m_x_max - d.uv.m_x_min) * tw, ink_w, 1e-3) << code << mode;
			EXPECT_NEAR((d.uv.m_y_max - d.uv.m_y_min) * th, ink_h, 1e-3) << code << mode;
			EXPECT_EQ(std::fmod(d.uv.m_x_min * tw, 8.0f), 0.0f) << code << mode;
			EXPECT_EQ(std::fmod(d.uv.m_y_min * th, 8.0f), 0.0f) << code << mode;
			if (mode != ATLAS)
			{
				EXPECT_EQ(d.uv.m_x_min, 0.0f);
				EXPECT_EQ(d.uv.m_y_min, 0.0f);
			}
			// Black text: the field's colour.
			EXPECT_EQ(d.color.m_r, 0);
			EXPECT_EQ(d.color.m_a, 255);
			pen += float(slot->metrics.horiAdvance) / 64.0f * 20.0f;
		}

		// An override colour replaces the colour of image glyphs and scales their alpha.
		p.handler().clear();
		const swf::rgba override_color(10, 20, 30, 128);
		swf::display_glyph_records(swf::matrix::identity, field.get_ptr(), field->get_records(), nullptr,
		                           &override_color, 0, 0, 0);
		ASSERT_EQ(p.handler().bitmap_draws.size(), 2u);
		const swf::rgba c = p.handler().bitmap_draws[0].color;
		EXPECT_EQ(c.m_r, 10);
		EXPECT_EQ(c.m_g, 20);
		EXPECT_EQ(c.m_b, 30);
		EXPECT_EQ(c.m_a, 128);
	}
	FT_Done_Face(face);
	FT_Done_FreeType(lib);
}

TEST(GlyphDrawing, MissingGlyphsAreBoxesAndUnderlinesSpanOneAdvance)
{
	drawing_player p;
	SwfWriter movie(8, {0, 8000, 0, 8000, -1}, 12.0, 1);
	movie.longTag(48, text_test::outline_font(1, "Outline", {'A'}, {1024}));
	movie.showFrame().end();
	swf::smart_ptr<swf::movie_def_impl> def = movie_test::load_movie(movie.fws(), p.owner.get_ptr());
	swf::smart_ptr<swf::edit_text_character_def> field_def(new swf::edit_text_character_def(p.owner.get_ptr(), 400, 100));
	swf::smart_ptr<swf::edit_text_character> field(
		static_cast<swf::edit_text_character*>(field_def->create_character_instance(nullptr, 0)));
	field->m_font = def->get_font(1); // an outline font no provider has: 'A' only
	field->m_text_height = 1024.0f;

	movie_test::log_capture log; // the missing glyph's message, at most ten a process, stays out of the output
	field->set_text_value("AB", false);
	field->display();
	// Baseline: the size, plus the font's leading (0) less its descent (200) at scale 1.
	const float baseline = 1024.0f - 200.0f;
	const std::vector<swf::rect> outlines = glyph_extents(p.handler());
	ASSERT_EQ(outlines.size(), 1u);
	expect_extent(outlines[0], 0, 800, baseline - 800, baseline, "A");
	std::vector<swf::rect> lines;
	for (size_t i = 0; i < p.handler().draws.size(); ++i)
		if (p.handler().draws[i].kind == recorded_draw::LINE_STRIP)
			lines.push_back(stage_extent(p.handler().draws[i], p.handler().matrices[i]));
	// 'B' has no glyph: a box (32..480, -656..32 of the em square) one advance of 'A' on.
	ASSERT_EQ(lines.size(), 1u);
	expect_extent(lines[0], 1024 + 32, 1024 + 480, baseline - 656, baseline + 32, "box");

	// Underlined: a line 60 units below the baseline, as long as the glyph's advance.
	p.handler().clear();
	field->set_text_value("<u>A</u>", true);
	field->display();
	lines.clear();
	for (size_t i = 0; i < p.handler().draws.size(); ++i)
		if (p.handler().draws[i].kind == recorded_draw::LINE_STRIP)
			lines.push_back(stage_extent(p.handler().draws[i], p.handler().matrices[i]));
	ASSERT_EQ(lines.size(), 1u);
	expect_extent(lines[0], 0, 1024, baseline + 60, baseline + 60, "underline");
}

// The missing-glyph message is said the first ten times in a process, the same letter again and again too,
// and never after. Runs in a freshly started copy of this program, whose count starts at 0.
TEST(MissingGlyphDeathTest, TheFirstTenMissingGlyphsOfTheProcessAreReported)
{
	const std::string style = GTEST_FLAG_GET(death_test_style);
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_EXIT(
		{
			drawing_player p;
			SwfWriter movie(8, {0, 8000, 0, 8000, -1}, 12.0, 1);
			movie.longTag(48, text_test::outline_font(1, "Outline", {'A'}, {1024}));
			movie.showFrame().end();
			swf::smart_ptr<swf::movie_def_impl> def = movie_test::load_movie(movie.fws(), p.owner.get_ptr());
			swf::smart_ptr<swf::edit_text_character_def> field_def(
				new swf::edit_text_character_def(p.owner.get_ptr(), 400, 100));
			swf::smart_ptr<swf::edit_text_character> field(
				static_cast<swf::edit_text_character*>(field_def->create_character_instance(nullptr, 0)));
			field->m_font = def->get_font(1); // 'A' only
			field->m_text_height = 1024.0f;
			movie_test::log_capture log;
			for (const char* text : {"BAB", "B", "AB", "BB", "B", "B", "BBB", "B", "BB"}) // 14 missing in all
				field->set_text_value(text, false);
			const long said = std::count_if(log.lines().begin(), log.lines().end(), [](const std::string& line) {
				return line.find("missing glyph for char 66 ") != std::string::npos;
			});
			std::exit(int(said));
		},
		testing::ExitedWithCode(10), "");
	GTEST_FLAG_SET(death_test_style, style);
}

TEST(GlyphDrawing, ARunOfAnUnknownFontIsSkippedWithALineAndLeavesThePenWhereItWas)
{
	installed_drawing_handler renderer;
	swf::smart_ptr<swf::player> owner = new swf::player();
	swf::smart_ptr<swf::character> instance = new swf::character(owner.get_ptr(), nullptr, 0);
	swf::array<swf::text_glyph_record> records;
	records.resize(2);
	records[0].m_font_id = 9; // no movie knows it
	records[0].m_text_height = 1024.0f;
	records[0].m_glyphs.resize(1);
	records[0].m_glyphs[0].m_glyph_index = 0;
	records[0].m_glyphs[0].m_advance = 5000.0f;
	records[1].m_font_required = false; // a run that needs no font: its glyph has none, and is a box
	records[1].m_text_height = 1024.0f;
	records[1].m_glyphs.resize(1);
	movie_test::log_capture log;
	swf::display_glyph_records(swf::matrix(), instance.get_ptr(), records, nullptr, nullptr, 0, 0, 0);
	EXPECT_EQ(log.lines(), (std::vector<std::string>{"error: text style with undefined font; font_id = 9\n"}));
	ASSERT_EQ(renderer.handler.draws.size(), 1u);
	expect_extent(stage_extent(renderer.handler.draws[0], renderer.handler.matrices[0]), 32, 480, -656, 32,
	              "the box, at the pen the skipped run did not move");
	EXPECT_EQ(records[0].m_font, nullptr) << "nothing cached";
}

TEST(GlyphDrawing, KerningMovesTheDrawnGlyphsAsItMovesThePen)
{
	drawing_player p;
	SwfWriter movie(8, {0, 8000, 0, 8000, -1}, 12.0, 1);
	movie.longTag(48, text_test::outline_font(1, "Outline", {'A', 'V'}, {1000, 1000}, {{'A', 'V', -150}}));
	movie.showFrame().end();
	swf::smart_ptr<swf::movie_def_impl> def = movie_test::load_movie(movie.fws(), p.owner.get_ptr());
	swf::smart_ptr<swf::edit_text_character_def> field_def(new swf::edit_text_character_def(p.owner.get_ptr(), 400, 100));
	swf::smart_ptr<swf::edit_text_character> field(
		static_cast<swf::edit_text_character*>(field_def->create_character_instance(nullptr, 0)));
	field->m_font = def->get_font(1);
	field->m_text_height = 1024.0f;
	field->set_text_value("AVA", false);
	field->display();
	// (A, V) is kerned by -150; (V, A) is not a pair.
	const std::vector<swf::rect> glyphs = glyph_extents(p.handler());
	ASSERT_EQ(glyphs.size(), 3u);
	EXPECT_NEAR(glyphs[0].m_x_min, 0.0f, 0.01);
	EXPECT_NEAR(glyphs[1].m_x_min, 850.0f, 0.01);
	EXPECT_NEAR(glyphs[2].m_x_min, 1850.0f, 0.01);
	// The text's extent ends where the drawn pen ends.
	EXPECT_NEAR(field->get_text_bounding_box().m_x_max, 2850.0f, 0.01);
}

TEST(GlyphDrawing, TextOfFontsAProviderLetGoIsSkippedUntilLaidOutAgain)
{
	drawing_player p;
	swf::smart_ptr<swf::edit_text_character_def> def(new swf::edit_text_character_def(p.owner.get_ptr(), 400, 100));
	def->get_font()->m_name = "Arial";
	swf::smart_ptr<swf::edit_text_character> field(
		static_cast<swf::edit_text_character*>(def->create_character_instance(nullptr, 0)));
	field->set_text_value("ok", false);
	field->display();
	EXPECT_EQ(p.handler().bitmap_draws.size(), 2u);

	// The faces are closed and the atlas emptied while the field still holds its glyphs.
	p.context->get_glyph_provider()->clear_fonts();
	p.handler().clear();
	field->display();
	EXPECT_TRUE(p.handler().bitmap_draws.empty());

	field->set_text_value("ok!", false);
	field->display();
	EXPECT_EQ(p.handler().bitmap_draws.size(), 3u);
}

TEST(GlyphDrawing, InlineImagesStandOnTheBaselineAtTheirOwnOrAskedSize)
{
	drawing_player p;
	fixtures::SwfLossless picture;
	picture.id = 5;
	picture.width = 4;
	picture.height = 3;
	picture.data.assign(4 * 3 * 4, 0xFF);
	SwfWriter movie(8, {0, 8000, 0, 8000, -1}, 12.0, 1);
	movie.longTag(48, text_test::outline_font(1, "Outline", {'A'}, {1024}));
	movie.defineBitsLossless(picture, 36).exportAssets({{5, "pic"}});
	movie.showFrame().end();
	swf::smart_ptr<swf::movie_def_impl> def = movie_test::load_movie(movie.fws(), p.owner.get_ptr());
	swf::smart_ptr<swf::root> r(def->create_instance());
	swf::sprite_instance* clip = static_cast<swf::sprite_instance*>(r->get_root_movie());
	swf::edit_text_character* field =
		static_cast<swf::edit_text_character*>(clip->create_text_field("t", 16384, 0, 0, 400, 100));
	ASSERT_NE(field, nullptr);
	field->m_font = def->get_font(1);
	field->m_text_height = 1024.0f;
	field->get_def()->m_multiline = true;

	const struct
	{
		const char* html;
		float width, height; // twips
	} cases[] = {
		{"<img src='pic'>A", 80, 60},                      // its own 4 x 3 pixels
		{"<img src='pic' width='10' height='50'>A", 200, 1000},
		{"<img src='nothing'>A", 0, 0},                    // no such image: nothing is added
	};
	for (const auto& c : cases)
	{
		p.handler().clear();
		field->set_text_value(c.html, true);
		field->display();
		const bool shown = c.width > 0;
		ASSERT_EQ(p.handler().bitmap_draws.size(), shown ? 1u : 0u) << c.html;
		// The text's baseline: the size less the font's descent, or lower when the image is taller.
		const float baseline = std::max(1024.0f - 200.0f, c.height);
		if (shown)
		{
			const recorded_bitmap_draw& d = p.handler().bitmap_draws[0];
			swf::rect stage = d.coords;
			d.m.transform(&stage);
			expect_extent(stage, 0, c.width, baseline - c.height, baseline, c.html);
			EXPECT_EQ(d.uv.m_x_max, 1.0f);
			EXPECT_EQ(d.uv.m_y_max, 1.0f);
		}
		// The glyph after the image follows it on the same line.
		const std::vector<swf::rect> glyphs = glyph_extents(p.handler());
		ASSERT_EQ(glyphs.size(), 1u) << c.html;
		expect_extent(glyphs[0], c.width, c.width + 800, baseline - 800, baseline, c.html);
	}

	// A single-line field moves its runs of one line by y0 - h0 / 2 - Y / 2: the image's run (baseline
	// 824, height 1024) and the text's (baseline 824) go up by 100.
	field->get_def()->m_multiline = false;
	field->set_text_value("<img src='pic'>A", true);
	ASSERT_EQ(field->get_records().size(), 2);
	EXPECT_EQ(field->get_records()[0].m_y_offset, 724.0f);
	EXPECT_EQ(field->get_records()[1].m_y_offset, 724.0f);
}

TEST(GlyphDrawing, FiltersOfTheFieldOrItsClipAreEmulatedWithShiftedCopies)
{
	drawing_player p;
	SwfWriter movie(8, {0, 8000, 0, 8000, -1}, 12.0, 1);
	movie.showFrame().end();
	swf::smart_ptr<swf::movie_def_impl> def = movie_test::load_movie(movie.fws(), p.owner.get_ptr());
	swf::smart_ptr<swf::root> r(def->create_instance());
	swf::sprite_instance* clip = static_cast<swf::sprite_instance*>(r->get_root_movie());
	swf::edit_text_character* field =
		static_cast<swf::edit_text_character*>(clip->create_text_field("t", 16384, 0, 0, 400, 100));
	field->m_font->m_name = "Arial";
	field->set_text_value("Hi", false);
	field->display();
	ASSERT_EQ(p.handler().bitmap_draws.size(), 2u);
	const recorded_bitmap_draw plain = p.handler().bitmap_draws[0];

	swf::filter blur;
	blur.m_id = swf::filter::BLUR;
	blur.blur_x = blur.blur_y = 4.0f;
	swf::filter no_blur = blur;
	no_blur.blur_x = no_blur.blur_y = 0.0f;
	swf::filter glow;
	glow.m_id = swf::filter::GLOW;
	glow.glow_color = swf::rgba(0, 255, 0, 255);
	glow.strength = 10.0f;
	glow.blur_x = 2.0f;
	glow.blur_y = 3.0f;
	swf::filter shadow;
	shadow.m_id = swf::filter::DROP_SHADOW;
	shadow.drop_shadow_color = swf::rgba(0, 0, 0, 128);
	shadow.distance = 5.0f;
	shadow.blur_x = shadow.blur_y = 2.0f;
	const struct
	{
		const char* what;
		swf::filter f;
		bool plain_drawn;
		float dx, dy;      // the copy's shift, twips
		float grow_x;      // the copy's glyph box grows by this much, twips
		swf::rgba color;
	} cases[] = {
		{"blur", blur, false, -80, -80, 160, swf::rgba(0, 0, 0, 255)},
		{"glow", glow, true, -40, -60, 120, swf::rgba(0, 255, 0, 255)}, // radius: the larger blur
		{"drop shadow", shadow, true, 60, -40, 80, swf::rgba(0, 0, 0, 128)},
		{"blur of nothing", no_blur, true, 0, 0, 0, swf::rgba(0, 0, 0, 255)},
	};
	for (const auto& c : cases)
	{
		swf::effect parent_effect;
		parent_effect.m_filters.push_back(c.f);
		clip->m_effect = &parent_effect;
		p.handler().clear();
		field->display();
		clip->m_effect = &swf::effect::identity;
		const size_t copies = c.dx == 0 && c.dy == 0 ? 0 : 2;
		ASSERT_EQ(p.handler().bitmap_draws.size(), copies + (c.plain_drawn ? 2u : 0u)) << c.what;
		if (copies == 0)
			continue;
		const recorded_bitmap_draw& copy = p.handler().bitmap_draws[0];
		EXPECT_NEAR(copy.m.m_[0][2] - plain.m.m_[0][2], c.dx, 1e-3) << c.what;
		EXPECT_NEAR(copy.m.m_[1][2] - plain.m.m_[1][2], c.dy, 1e-3) << c.what;
		swf::rect copy_box = copy.coords, plain_box = plain.coords;
		copy.m.transform(&copy_box);
		plain.m.transform(&plain_box);
		EXPECT_NEAR(copy_box.width() - plain_box.width(), c.grow_x, 1e-2) << c.what;
		EXPECT_EQ(copy.color.m_g, c.color.m_g) << c.what;
		EXPECT_EQ(copy.color.m_a, c.color.m_a) << c.what;
		if (c.plain_drawn)
		{
			// The plain text is drawn last, over its copy.
			EXPECT_EQ(p.handler().bitmap_draws[2].m.m_[0][2], plain.m.m_[0][2]) << c.what;
			EXPECT_EQ(p.handler().bitmap_draws[2].color.m_g, 0) << c.what;
		}
	}
}

TEST(GlyphDrawing, WithAFilterEngineTheFieldDrawsItsTextOnceAndLeavesItsFiltersToTheEngine)
{
	drawing_player p;
	SwfWriter movie(8, {0, 8000, 0, 8000, -1}, 12.0, 1);
	movie.showFrame().end();
	swf::smart_ptr<swf::movie_def_impl> def = movie_test::load_movie(movie.fws(), p.owner.get_ptr());
	swf::smart_ptr<swf::root> r(def->create_instance());
	swf::sprite_instance* clip = static_cast<swf::sprite_instance*>(r->get_root_movie());
	swf::edit_text_character* field =
		static_cast<swf::edit_text_character*>(clip->create_text_field("t", 16384, 0, 0, 400, 100));
	field->m_font->m_name = "Arial";
	field->set_text_value("Hi", false);
	field->display();
	ASSERT_EQ(p.handler().bitmap_draws.size(), 2u);
	const float plain_x = p.handler().bitmap_draws[0].m.m_[0][2];

	// A blur, which without the engine suppresses the plain text and draws only a shifted copy.
	swf::filter blur;
	blur.m_id = swf::filter::BLUR;
	blur.blur_x = blur.blur_y = 4.0f;
	swf::effect own;
	own.m_filters.push_back(blur);
	field->m_effect = &own;
	swf::create_filter_engine();
	ASSERT_NE(swf::filter_engine::s_instance, nullptr);
	p.handler().clear();
	field->display();
	swf::close_filter_engine();
	field->m_effect = &swf::effect::identity;
	ASSERT_EQ(p.handler().bitmap_draws.size(), 2u) << "the two glyphs, once";
	for (const recorded_bitmap_draw& d : p.handler().bitmap_draws)
		EXPECT_EQ(d.color.m_a, 255);
	EXPECT_EQ(p.handler().bitmap_draws[0].m.m_[0][2], plain_x) << "unshifted";
}

TEST(GlyphDrawing, AFilteredCopyTheAtlasCannotHoldIsNotDrawn)
{
	drawing_player p; // a 256 x 256 atlas
	SwfWriter movie(8, {0, 8000, 0, 8000, -1}, 12.0, 1);
	movie.showFrame().end();
	swf::smart_ptr<swf::movie_def_impl> def = movie_test::load_movie(movie.fws(), p.owner.get_ptr());
	swf::smart_ptr<swf::root> r(def->create_instance());
	swf::sprite_instance* clip = static_cast<swf::sprite_instance*>(r->get_root_movie());
	swf::edit_text_character* field =
		static_cast<swf::edit_text_character*>(clip->create_text_field("t", 16384, 0, 0, 400, 300));
	field->m_font->m_name = "Arial";
	field->m_text_height = 4000.0f; // 200 pixels: the glyph fits the atlas, with 120 pixels of blur margin it does not
	field->set_text_value("H", false);
	field->display();
	ASSERT_EQ(p.handler().bitmap_draws.size(), 1u) << "the plain glyph fits";

	swf::filter blur;
	blur.m_id = swf::filter::BLUR;
	blur.blur_x = blur.blur_y = 60.0f;
	swf::effect own;
	own.m_filters.push_back(blur);
	field->m_effect = &own;
	p.handler().clear();
	field->display();
	field->m_effect = &swf::effect::identity;
	EXPECT_EQ(p.handler().bitmap_draws.size(), 0u) << "no copy from another region, and the blur hides the plain text";
}
