// Fonts, static text and text fields from a movie, and text-field layout, HTML and editing with DejaVu
// routed in as "Arial".
#include "../player/movie_test_support.h"
#include "display/character.h"
#include "display/sprite_instance.h"
#include "player/player_context.h"
#include "player/root.h"
#include "text/edit_text_character.h"
#include "text/font.h"
#include "text/glyph_provider.h"
#include "text/text_character_def.h"
#include "text_test_support.h"

#include "avm/as_c_function.h"
#include "avm/event_id.h"
#include "avm/fn_call.h"
#include "fixtures/Avm1Assembler.h"
#include "fixtures/BitWriter.h"
#include "fixtures/ByteWriter.h"
#include "fixtures/SwfWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using fixtures::ByteWriter;
using fixtures::SwfWriter;

namespace
{
//! DefineFont2 "Arial" with wide codes and layout: three glyphs (codes 'A', 'V', U+263A) with empty
//! outlines, advances 600, 700, 800, and one kerning pair (A, V) of -150.
std::vector<uint8_t> define_font2(uint16_t id)
{
	const uint16_t codes[] = {'A', 'V', 0x263A};
	const int n = 3;
	ByteWriter w;
	w.u16le(id).u8(0x80 | 0x04).u8(0).u8(5).text("Arial").u16le(n);
	for (int i = 0; i < n; ++i)
		w.u16le(uint16_t((n + 1) * 2 + 2 * i));
	w.u16le(uint16_t((n + 1) * 2 + 2 * n));
	for (int i = 0; i < n; ++i)
		w.u8(0x10).u8(0x00); // one fill bit, no line bits, end of shape
	for (uint16_t c : codes)
		w.u16le(c);
	w.s16le(900).s16le(200).s16le(50);
	for (int16_t a : {600, 700, 800})
		w.s16le(a);
	for (int i = 0; i < n; ++i)
		w.u8(0); // empty bounds
	w.u16le(1).u16le('A').u16le('V').s16le(-150);
	return w.data();
}

//! DefineEditText bound to "score": initial text "7", max length 10, font 1 at 240 twips, 100 x 20 pixels.
std::vector<uint8_t> define_edit_text(uint16_t id)
{
	ByteWriter w;
	w.u16le(id);
	fixtures::BitWriter bits;
	SwfWriter::rect(bits, {0, 2000, 0, 400, -1});
	bits.flushTo(w);
	w.u8(0x80 | 0x04 | 0x02 | 0x01).u8(0x00);
	w.u16le(1).u16le(240);
	w.u8(10).u8(20).u8(30).u8(255);
	w.u16le(10);
	w.cstring("score").cstring("7");
	return w.data();
}

//! A player on a context with a device-font provider and atlas.
struct text_player
{
	text_player()
	{
		context->set_glyph_provider(new swf::glyph_provider(256, 256, false));
		owner = new swf::player(context.get_ptr());
	}
	text_test::font_routes routes;
	text_test::installed_renderer renderer;
	swf::smart_ptr<swf::player_context> context{new swf::player_context()};
	swf::smart_ptr<swf::player> owner;
};

//! A run-time field of the width in pixels, named "Arial" at 240 twips.
swf::smart_ptr<swf::edit_text_character> make_field(swf::player* owner, int width_pixels, bool multiline = true)
{
	swf::smart_ptr<swf::edit_text_character_def> def(new swf::edit_text_character_def(owner, width_pixels, 100));
	def->get_font()->m_name = "Arial";
	def->m_multiline = multiline;
	swf::smart_ptr<swf::edit_text_character> field(
		static_cast<swf::edit_text_character*>(def->create_character_instance(nullptr, 0)));
	return field;
}

std::string text_of(swf::edit_text_character* field)
{
	std::string out;
	for (int i = 0; i < field->get_records().size(); ++i)
		for (int j = 0; j < field->get_records()[i].m_glyphs.size(); ++j)
			out += char(field->get_records()[i].m_glyphs[j].m_code);
	return out;
}

//! The distinct baselines of the runs that hold glyphs, top to bottom.
std::vector<float> baselines(swf::edit_text_character* field)
{
	std::set<float> ys;
	for (int i = 0; i < field->get_records().size(); ++i)
		if (field->get_records()[i].m_glyphs.size() > 0)
			ys.insert(field->get_records()[i].m_y_offset);
	return std::vector<float>(ys.begin(), ys.end());
}
} // namespace

TEST(TextMovie, FontKerningStaticTextAndABoundFieldFromTags)
{
	movie_test::log_capture log;
	text_player p;
	SwfWriter movie(8, {0, 4000, 0, 4000, -1}, 12.0, 1);
	movie.longTag(48, define_font2(1));
	// DefineText2: one run of font 1, red, 480 twips, glyphs 0 and 2.
	ByteWriter text;
	text.u16le(2);
	fixtures::BitWriter bits;
	SwfWriter::rect(bits, {0, 1000, 0, 500, -1});
	bits.align();
	SwfWriter::matrix(bits, {});
	bits.flushTo(text);
	text.u8(2).u8(12);
	text.u8(0x80 | 0x08 | 0x04 | 0x01).u16le(1).u8(255).u8(0).u8(0).u8(255).s16le(40).u16le(480);
	text.u8(2);
	fixtures::BitWriter glyphs;
	glyphs.ub(0, 2).sb(600, 12).ub(2, 2).sb(800, 12);
	glyphs.flushTo(text);
	text.u8(0);
	movie.tag(33, text.data());
	movie.longTag(37, define_edit_text(3));
	fixtures::SwfPlace place;
	place.characterId = 3;
	place.depth = 1;
	place.name = "field";
	movie.placeObject2(place).showFrame().end();

	swf::smart_ptr<swf::movie_def_impl> def = movie_test::load_movie(movie.fws(), p.owner.get_ptr());
	swf::font* f = def->get_font(1);
	ASSERT_NE(f, nullptr);
	EXPECT_TRUE(f->m_wide_codes);
	EXPECT_EQ(f->get_kerning_adjustment('A', 'V'), -150.0f);
	EXPECT_EQ(f->get_kerning_adjustment('V', 'A'), 0.0f);
	int index = -1;
	EXPECT_TRUE(f->m_code_table.get(0x263A, &index));
	EXPECT_EQ(index, 2);
	ASSERT_EQ(f->m_advance_table.size(), 3);
	EXPECT_EQ(f->m_advance_table[1], 700.0f);

	swf::text_character_def* st = static_cast<swf::text_character_def*>(def->get_character_def(2));
	ASSERT_NE(st, nullptr);
	ASSERT_EQ(st->m_text_glyph_records.size(), 1);
	const swf::text_glyph_record& run = st->m_text_glyph_records[0];
	EXPECT_EQ(run.m_font_id, 1);
	EXPECT_EQ(run.m_text_height, 480.0f);
	EXPECT_EQ(run.m_x_offset, 40.0f);
	EXPECT_EQ(run.m_color.m_r, 255);
	ASSERT_EQ(run.m_glyphs.size(), 2);
	EXPECT_EQ(run.m_glyphs[1].m_glyph_index, 2);
	EXPECT_EQ(run.m_glyphs[1].m_advance, 800.0f);

	swf::smart_ptr<swf::root> r(def->create_instance());
	swf::character* clip = r->get_root_movie();
	swf::as_value found;
	ASSERT_TRUE(clip->get_member("field", &found));
	swf::edit_text_character* field = swf::cast_to<swf::edit_text_character>(found.to_object());
	ASSERT_NE(field, nullptr);
	swf::as_value score;
	ASSERT_TRUE(clip->get_member("score", &score));
	EXPECT_STREQ(score.to_string(), "7"); // the initial text is written to the variable

	clip->set_member("score", swf::as_value(42));
	field->advance(0.0f);
	EXPECT_STREQ(field->get_text().c_str(), "42");
	EXPECT_EQ(text_of(field), "42"); // laid out with the device font

	// Twenty bytes into a field of ten: it shows ten, the variable gets all twenty.
	field->set_member("text", swf::as_value("abcdefghijklmnopqrst"));
	EXPECT_STREQ(field->get_text().c_str(), "abcdefghij");
	ASSERT_TRUE(clip->get_member("score", &score));
	EXPECT_STREQ(score.to_string(), "abcdefghijklmnopqrst");
}

TEST(TextLayout, LinesWrapAtTheLastSpaceBeforeTheRightGutter)
{
	text_player p;
	swf::smart_ptr<swf::edit_text_character> field = make_field(p.owner.get_ptr(), 100);
	field->set_text_value("one two three four five six seven", false);
	const std::vector<float> lines = baselines(field.get_ptr());
	ASSERT_GE(lines.size(), 2u);
	// No run reaches the gutter (2000 - 80 twips), and every wrapped line starts a word.
	for (int i = 0; i < field->get_records().size(); ++i)
	{
		const swf::text_glyph_record& run = field->get_records()[i];
		float x = run.m_x_offset;
		for (int j = 0; j < run.m_glyphs.size(); ++j)
			x += run.m_glyphs[j].m_advance;
		EXPECT_LT(x, 1920.0f);
		if (run.m_glyphs.size() > 0 && run.m_x_offset == 0.0f && i > 0)
		{
			EXPECT_NE(char(run.m_glyphs[0].m_code), ' ');
		}
	}
	// The layout keeps every character but the spaces it broke at.
	std::string kept = text_of(field.get_ptr());
	std::string words;
	for (char c : std::string("one two three four five six seven"))
		if (c != ' ')
			words += c;
	std::string kept_words;
	for (char c : kept)
		if (c != ' ')
			kept_words += c;
	EXPECT_EQ(kept_words, words);

	// A field whose variable name holds "captured_text" never wraps.
	swf::smart_ptr<swf::edit_text_character> captured = make_field(p.owner.get_ptr(), 100);
	captured->get_def()->m_captured = true;
	captured->set_text_value("one two three four five six seven", false);
	EXPECT_EQ(baselines(captured.get_ptr()).size(), 1u);
}

TEST(TextLayout, LineFeedsMakeRunsOneLineHeightApart)
{
	text_player p;
	swf::smart_ptr<swf::edit_text_character> field = make_field(p.owner.get_ptr(), 200);
	field->set_text_value("ab\ncd", false);
	const std::vector<float> lines = baselines(field.get_ptr());
	ASSERT_EQ(lines.size(), 2u);
	// DejaVu Sans: (ascender - descender) / units per em x 240 twips.
	swf::font* f = field->m_font.get_ptr();
	EXPECT_NEAR(lines[1] - lines[0], f->get_height() / f->get_units_per_em() * 240.0f, 1e-3);
	EXPECT_NEAR(f->get_height() / f->get_units_per_em(), (1901.0 + 483.0) / 2048.0, 1e-6);
}

TEST(TextHtml, ParagraphsSizesAndColours)
{
	text_player p;
	swf::smart_ptr<swf::edit_text_character> field = make_field(p.owner.get_ptr(), 400);
	field->set_text_value("<p>one</p><p>two</p><p>three</p>", true);
	EXPECT_EQ(baselines(field.get_ptr()).size(), 3u);
	EXPECT_EQ(text_of(field.get_ptr()), "onetwothree");

	const struct
	{
		const char* size;
		float twips;
	} sizes[] = {{"+2", 280.0f}, {"-2", 200.0f}, {"50%", 120.0f}, {"18", 360.0f}, {"0", 240.0f}};
	for (const auto& s : sizes)
	{
		field->set_text_value(std::string("<font size='" + std::string(s.size) + "'>x</font>").c_str(), true);
		ASSERT_GE(field->get_records().size(), 1);
		EXPECT_EQ(field->get_records()[0].m_text_height, s.twips) << s.size;
	}

	const struct
	{
		const char* color;
		int r, g, b;
	} colors[] = {{"#f80", 0, 15, 128}, {"#FF8000", 255, 128, 0}, {"#123456789abc", 0x78, 0x9A, 0xBC}, {"65280", 0, 255, 0}};
	for (const auto& c : colors)
	{
		field->set_text_value(std::string("<font color=\"" + std::string(c.color) + "\">y</font>").c_str(), true);
		const swf::rgba got = field->get_records()[0].m_color;
		EXPECT_EQ(got.m_r, c.r) << c.color;
		EXPECT_EQ(got.m_g, c.g) << c.color;
		EXPECT_EQ(got.m_b, c.b) << c.color;
	}

	// Bold text takes the bold face; an unquoted attribute is refused without harm; a tag of any length.
	field->set_text_value("<b>B</b>", true);
	EXPECT_TRUE(field->get_records()[0].m_font->m_is_bold);
	field->set_text_value(("<font face=" + std::string(2000, 'x') + ">z</font>").c_str(), true);
	EXPECT_EQ(text_of(field.get_ptr()), "z");
}

TEST(TextEditing, KeysEditByCharacterAndReadOnlyFieldsIgnoreThem)
{
	text_player p;
	swf::smart_ptr<swf::edit_text_character> field = make_field(p.owner.get_ptr(), 300);
	field->set_text_value("h\xC3\xA9llo", false); // "héllo": the second character takes two bytes
	auto key = [&](int code) { field->on_event(swf::event_id(swf::event_id::KEY_PRESS, uint8_t(code))); };
	EXPECT_TRUE(field->on_event(swf::event_id(swf::event_id::SETFOCUS)));
	EXPECT_EQ(field->m_cursor, 5);
	key(36); // home
	key(39); // right
	key(39); // right: past the two-byte character
	key(8);  // backspace removes it whole
	EXPECT_STREQ(field->get_text().c_str(), "hllo");
	key('X');
	EXPECT_STREQ(field->get_text().c_str(), "hXllo");
	key(2); // a control key outside the table types its byte
	EXPECT_STREQ(field->get_text().c_str(), "hX\x02llo");
	key(8);
	key(46); // delete
	EXPECT_STREQ(field->get_text().c_str(), "hXlo");
	key(35); // end
	key(13); // Enter types a line break
	EXPECT_EQ(baselines(field.get_ptr()).size(), 1u);
	EXPECT_STREQ(field->get_text().c_str(), "hXlo\r");

	field->set_member("type", swf::as_value("DYNAMIC"));
	EXPECT_TRUE(field->get_def()->m_readonly);
	key('Z');
	EXPECT_STREQ(field->get_text().c_str(), "hXlo\r");
	EXPECT_FALSE(field->on_event(swf::event_id(swf::event_id::SETFOCUS)));
	EXPECT_FALSE(field->can_handle_mouse_event());
}

TEST(TextFormat, ColoursAndFormatRoundTripThroughTheFormatInterface)
{
	text_player p;
	swf::smart_ptr<swf::edit_text_character> field = make_field(p.owner.get_ptr(), 300);
	field->set_member("textColor", swf::as_value(255 * 65536 + 128 * 256));
	swf::as_value color;
	field->get_member("textColor", &color);
	EXPECT_EQ(color.to_number(), 255.0 * 65536 + 128 * 256);

	swf::smart_ptr<swf::as_object> format(new swf::as_object(p.owner.get_ptr()));
	field->get_text_format(format.get_ptr());
	swf::as_value v;
	format->get_member("color", &v);
	EXPECT_EQ(v.to_number(), double(int32_t(0xFFFF8000u)));
	format->get_member("size", &v);
	EXPECT_EQ(v.to_number(), 12.0);
	format->get_member("font", &v);
	EXPECT_STREQ(v.to_string(), "Arial");

	swf::smart_ptr<swf::as_object> change(new swf::as_object(p.owner.get_ptr()));
	change->set_member("size", swf::as_value(20));
	change->set_member("align", swf::as_value("right"));
	change->set_member("bold", swf::as_value(true));
	field->reset_format(change.get_ptr());
	EXPECT_EQ(field->m_text_height, 400.0f);
	EXPECT_EQ(field->m_alignment, swf::edit_text_character_def::ALIGN_RIGHT);
	EXPECT_TRUE(field->m_font->m_is_bold);
	EXPECT_STREQ(field->m_font->m_name.c_str(), "Arial");
}

TEST(TextFieldDefinition, AFontClassAndItsHeightAreReadSoThatTheFieldsAfterThemStayInStep)
{
	text_player p;
	struct font_case
	{
		const char* what;
		bool has_font, has_class;
		float height;
		int font_id;
		uint8_t align_byte;
		swf::edit_text_character_def::alignment align;
	};
	const swf::edit_text_character_def::alignment center = swf::edit_text_character_def::ALIGN_CENTER;
	const font_case cases[] = {
		{"font id only", true, false, 300.0f, 4, 2, center},
		{"font id and class", true, true, 300.0f, 4, 2, center},
		{"class only: a height of its own", false, true, 300.0f, -1, 2, center},
		{"neither, and an alignment byte past justify, kept as read", false, false, 240.0f, -1, 6,
		 swf::edit_text_character_def::alignment(6)},
	};
	for (const font_case& c : cases)
	{
		ByteWriter w;
		w.u16le(5);
		fixtures::BitWriter bits;
		SwfWriter::rect(bits, {0, 2000, 0, 400, -1});
		bits.flushTo(w);
		w.u8(uint8_t(0x80 | 0x04 | 0x02 | (c.has_font ? 0x01 : 0))).u8(uint8_t(c.has_class ? 0x80 : 0) | 0x20);
		if (c.has_font)
			w.u16le(4);
		if (c.has_class)
			w.cstring("fonts.Headline");
		if (c.has_font || c.has_class)
			w.u16le(300);
		w.u8(10).u8(20).u8(30).u8(40); // colour
		w.u16le(12);                    // max length
		w.u8(c.align_byte).u16le(40).u16le(60).s16le(-40).s16le(80);
		w.cstring("captured_username_field").cstring("<p><b>hello</b></p>");
		SwfWriter movie(8, {0, 4000, 0, 4000, -1}, 12.0, 1);
		movie.longTag(37, w.data()).showFrame().end();
		swf::smart_ptr<swf::movie_def_impl> def = movie_test::load_movie(movie.fws(), p.owner.get_ptr());
		swf::edit_text_character_def* field = static_cast<swf::edit_text_character_def*>(def->get_character_def(5));
		ASSERT_NE(field, nullptr) << c.what;
		EXPECT_EQ(field->m_font_id, c.font_id) << c.what;
		EXPECT_EQ(field->m_text_height, c.height) << c.what;
		EXPECT_EQ(field->m_color.m_r, 10) << c.what;
		EXPECT_EQ(field->m_color.m_a, 40) << c.what;
		EXPECT_EQ(field->m_max_length, 12) << c.what;
		EXPECT_EQ(field->m_alignment, c.align) << c.what;
		EXPECT_EQ(field->m_indent, -40.0f) << c.what;
		EXPECT_EQ(field->m_leading, 80.0f) << c.what;
		EXPECT_STREQ(field->m_variable_name.c_str(), "captured_username_field") << c.what;
		EXPECT_TRUE(field->m_captured) << c.what;
		EXPECT_STREQ(field->m_initial_text.c_str(), "hello") << c.what;
	}
}

TEST(TextFieldDefinition, InitialHtmlKeepsTheTextOfTheFirstElement)
{
	const struct
	{
		const char* in;
		const char* out;
	} cases[] = {
		{"plain text", "plain text"},
		{"<b>word</b>", "word"},
		{"word</b>", "word</b>"},
		{"<p>one</p><p>two</p>", "one"},
		{"<p></p>", ""},
	};
	for (const auto& c : cases)
	{
		swf::rt_string text(c.in);
		swf::removeHTML(text);
		EXPECT_STREQ(text.c_str(), c.out) << c.in;
	}
	// A long surviving text is kept whole.
	swf::rt_string long_text(("<p>" + std::string(3000, 'w') + "</p>").c_str());
	swf::removeHTML(long_text);
	EXPECT_EQ(long_text.size(), 3000);
}

namespace
{
//! A field of the width in pixels showing the square outline font: 'A', ' ' and 'V' each advance 960
//! units, so at 256 twips each glyph is 240 twips wide.
struct outline_field
{
	outline_field(swf::player* owner, int width_pixels)
	{
		SwfWriter movie(8, {0, 4000, 0, 4000, -1}, 12.0, 1);
		movie.longTag(48, text_test::outline_font(1, "Outline", {'A', ' ', 'V'}, {960, 960, 960}));
		movie.showFrame().end();
		def = movie_test::load_movie(movie.fws(), owner);
		field = make_field(owner, width_pixels);
		field->m_font = def->get_font(1);
		field->m_text_height = 256.0f;
	}
	swf::smart_ptr<swf::movie_def_impl> def;
	swf::smart_ptr<swf::edit_text_character> field;
};

//! The text of each line, top to bottom: runs on one baseline make one line.
std::vector<std::string> lines_of(swf::edit_text_character* field)
{
	std::vector<std::string> out;
	float y = -1e9f;
	for (int i = 0; i < field->get_records().size(); ++i)
	{
		const swf::text_glyph_record& run = field->get_records()[i];
		if (out.empty() || run.m_y_offset != y)
			out.push_back("");
		y = run.m_y_offset;
		for (int j = 0; j < run.m_glyphs.size(); ++j)
			out.back() += char(run.m_glyphs[j].m_code);
	}
	return out;
}
} // namespace

TEST(TextLayout, WrapsWhereTheNextGlyphWouldReachTheGutter)
{
	text_player p;
	outline_field f(p.owner.get_ptr(), 100); // 2000 twips: glyphs must end before 1920
	const struct
	{
		const char* text;
		std::vector<std::string> lines;
	} cases[] = {
		{"AAAAAAA", {"AAAAAAA"}},                // ends at 1680
		{"AAAAAAAA", {"AAAAAAA", "A"}},          // the eighth would end at 1920: it alone moves on
		{"AAA AAAAA", {"AAA", "AAAAA"}},         // broken at the space, which goes
		{"AA  AAAAAA", {"AA ", "AAAAAA"}},       // the second space is the break; the first stays
		{"AAA\x11" "AAAAAA", {"AAA", "AAAAAA"}}, // a break opportunity of no width
		{"A\nV", {"A", "V"}},
		{"\n", {"", ""}},
	};
	for (const auto& c : cases)
	{
		f.field->set_text_value(c.text, false);
		EXPECT_EQ(lines_of(f.field.get_ptr()), c.lines) << c.text;
	}
	// A line feed alone: two runs without glyphs, the second one line lower (the font's height is its size
	// when no provider knows it).
	f.field->set_text_value("\n", false);
	ASSERT_EQ(f.field->get_records().size(), 2);
	EXPECT_EQ(f.field->get_records()[1].m_y_offset - f.field->get_records()[0].m_y_offset, 256.0f);

	f.field->get_def()->m_captured = true;
	f.field->set_text_value("AAAAAAAAAAAA", false);
	EXPECT_EQ(lines_of(f.field.get_ptr()), std::vector<std::string>{"AAAAAAAAAAAA"});
}

TEST(TextLayout, AlignmentShiftsEveryLineToTheGutterWhateverTheMargins)
{
	text_player p;
	outline_field f(p.owner.get_ptr(), 200); // 4000 twips; lines end at 4000 - 80 - right margin
	const struct
	{
		swf::edit_text_character_def::alignment align;
		float left_margin, indent, right_margin;
		float first_line_x; // of "AA" on a line ended by a line feed, then "AAA" on the last line
		float last_line_x;
	} cases[] = {
		{swf::edit_text_character_def::ALIGN_LEFT, 100, 40, 0, 140, 140},
		{swf::edit_text_character_def::ALIGN_RIGHT, 0, 0, 0, 3920 - 480, 3920 - 720},
		{swf::edit_text_character_def::ALIGN_RIGHT, 100, 40, 200, 3720 - 480, 3720 - 720},
		{swf::edit_text_character_def::ALIGN_CENTER, 100, 40, 0, 140 + (3920 - 140 - 480) / 2,
		 140 + (3920 - 140 - 720) / 2},
		{swf::edit_text_character_def::ALIGN_JUSTIFY, 100, 40, 0, 140, 140},
	};
	for (const auto& c : cases)
	{
		f.field->m_alignment = c.align;
		f.field->m_left_margin = c.left_margin;
		f.field->m_indent = c.indent;
		f.field->m_right_margin = c.right_margin;
		f.field->set_text_value("AA\nAAA", false);
		f.field->set_text_value("AA\nAAAA", false); // a change lays the text out again with the new values
		f.field->set_text_value("AA\nAAA", false);
		ASSERT_EQ(f.field->get_records().size(), 2);
		EXPECT_EQ(f.field->get_records()[0].m_x_offset, c.first_line_x) << int(c.align) << " " << c.left_margin;
		EXPECT_EQ(f.field->get_records()[1].m_x_offset, c.last_line_x) << int(c.align) << " " << c.left_margin;
	}
}

TEST(TextHtml, TagsAndEntitiesOutsideTheSubsetAreIgnored)
{
	text_player p;
	outline_field f(p.owner.get_ptr(), 400);
	const struct
	{
		const char* html;
		std::vector<std::string> lines;
	} cases[] = {
		{"A<br>V", {"AV"}},               // no line break tag
		{"<B>A</B>V", {"AV"}},            // upper-case tags are not tags of the subset
		{"A&nbsp;V", {"A V"}},            // one unbreakable space
		{"A&amp;V", {"A&amp;V"}},         // every other entity stays as text
		{"AV<font size='20'", {"AV"}},    // a tag without its end ends the text
		{"<p>A</p><p>V</p>", {"A", "V"}}, // no line feed before the first paragraph
		{"</p></font>A", {"A"}},          // stray closing tags leave the field's own format
	};
	for (const auto& c : cases)
	{
		f.field->set_text_value(c.html, true);
		EXPECT_EQ(lines_of(f.field.get_ptr()), c.lines) << c.html;
	}
	// The same entity in plain text is six characters.
	f.field->set_text_value("A&nbsp;V", false);
	EXPECT_EQ(lines_of(f.field.get_ptr()), std::vector<std::string>{"A&nbsp;V"});
	// An unbreakable space is no break opportunity: 34 glyphs overflow the 32 that fit, and the line breaks
	// at the real space before the joined words.
	const std::string joined = std::string(10, 'A') + "&nbsp;" + std::string(10, 'A');
	f.field->set_text_value((std::string(12, 'V') + " " + joined).c_str(), true);
	EXPECT_EQ(lines_of(f.field.get_ptr()),
	          (std::vector<std::string>{std::string(12, 'V'), std::string(10, 'A') + " " + std::string(10, 'A')}));

	// Attribute names are understood in any case, and the bottom format survives extra closing tags.
	f.field->set_text_value("<font COLOR='#0000ff'>A</font></font></p>V", true);
	ASSERT_EQ(f.field->get_records().size(), 2);
	EXPECT_EQ(f.field->get_records()[0].m_color.m_b, 255);
	EXPECT_EQ(f.field->get_records()[1].m_color.m_b, f.field->m_color.m_b);
}

TEST(TextMovie, AScriptAssignmentToTheBoundVariableIsShownAndCutToTheMaximumLength)
{
	text_player p;
	typedef fixtures::Avm1Assembler A;
	const uint8_t set_variable = 0x1D;
	SwfWriter movie(8, {0, 4000, 0, 4000, -1}, 12.0, 3);
	movie.longTag(48, define_font2(1));
	movie.longTag(37, define_edit_text(3));
	fixtures::SwfPlace place;
	place.characterId = 3;
	place.depth = 1;
	place.name = "field";
	movie.placeObject2(place).showFrame();
	movie.tag(12, A().push({A::str("score"), A::s32(42)}).op(set_variable).block()).showFrame();
	movie.tag(12, A().push({A::str("score"), A::str("abcdefghijklmnopqrst")}).op(set_variable).block()).showFrame();
	movie.end();
	swf::smart_ptr<swf::movie_def_impl> def = movie_test::load_movie(movie.fws(), p.owner.get_ptr());
	swf::smart_ptr<swf::root> r(def->create_instance());
	r->advance(0.0f);
	swf::as_value found;
	ASSERT_TRUE(r->get_root_movie()->get_member("field", &found));
	swf::edit_text_character* field = swf::cast_to<swf::edit_text_character>(found.to_object());
	ASSERT_NE(field, nullptr);
	EXPECT_STREQ(field->get_text().c_str(), "7");

	// Frame 2 sets score = 42; the field follows its variable as it advances and draws two device glyphs
	// from the atlas, in its colour (10, 20, 30).
	r->advance(1.0f / 12.0f);
	EXPECT_STREQ(field->get_text().c_str(), "42");
	p.renderer.handler.bitmap_draws.clear();
	r->display();
	ASSERT_EQ(p.renderer.handler.bitmap_draws.size(), 2u);
	for (const recorded_bitmap_draw& d : p.renderer.handler.bitmap_draws)
	{
		EXPECT_EQ(d.bitmap, p.context->get_glyph_provider()->get_texture_cache()->get_bitmap_info());
		EXPECT_EQ(d.color.m_r, 10);
		EXPECT_EQ(d.color.m_b, 30);
	}
	EXPECT_EQ(text_of(field), "42");

	// Frame 3 assigns twenty characters: the field of maximum length 10 shows ten; the variable keeps all.
	r->advance(1.0f / 12.0f);
	EXPECT_STREQ(field->get_text().c_str(), "abcdefghij");
	swf::as_value score;
	ASSERT_TRUE(r->get_root_movie()->get_member("score", &score));
	EXPECT_STREQ(score.to_string(), "abcdefghijklmnopqrst");
}

TEST(TextMovie, CreateTextFieldPlacesARunTimeFieldAtItsPosition)
{
	text_player p;
	SwfWriter movie(8, {0, 4000, 0, 4000, -1}, 12.0, 1);
	movie.showFrame().end();
	swf::smart_ptr<swf::movie_def_impl> def = movie_test::load_movie(movie.fws(), p.owner.get_ptr());
	swf::smart_ptr<swf::root> r(def->create_instance());
	swf::sprite_instance* clip = static_cast<swf::sprite_instance*>(r->get_root_movie());
	swf::character* made = clip->create_text_field("label", 16384 + 3, 15, 25, 100, 20);
	ASSERT_NE(made, nullptr);
	swf::edit_text_character* field = swf::cast_to<swf::edit_text_character>(made);
	ASSERT_NE(field, nullptr);
	swf::as_value found;
	ASSERT_TRUE(clip->get_member("label", &found));
	EXPECT_EQ(found.to_object(), field);
	EXPECT_EQ(field->m_depth, 16384 + 3);
	swf::rect bounds;
	field->get_def()->get_bound(&bounds);
	EXPECT_EQ(bounds.m_x_max, 2000.0f);
	EXPECT_EQ(bounds.m_y_max, 400.0f);
	EXPECT_EQ(field->m_text_height, 240.0f);
	ASSERT_NE(field->m_font, nullptr);
	EXPECT_STREQ(field->m_font->m_name.c_str(), "Times New Roman");
	// Its world matrix places the field's origin at (15, 25) pixels.
	swf::point origin;
	field->get_world_matrix().transform(&origin, swf::point(0, 0));
	EXPECT_EQ(origin.m_x, 300.0f);
	EXPECT_EQ(origin.m_y, 500.0f);
	// A second field at the same depth replaces the first.
	swf::character* second = clip->create_text_field("other", 16384 + 3, 0, 0, 10, 10);
	EXPECT_FALSE(clip->get_member("label", &found) && found.to_object() == field);
	EXPECT_NE(second, nullptr);
}

TEST(TextHtml, SizesOutOfRangeAreHeldAtTheRangesEnds)
{
	text_player p;
	outline_field f(p.owner.get_ptr(), 400);
	const struct
	{
		const char* size;
		float twips;
	} cases[] = {
		{"+99999999999", 2147483647.0f},
		{"-99999999999", -2147483647.0f},
		{"99999999999999999999%", 2147483647.0f},
		{"99999999999", 2147483647.0f},
	};
	for (const auto& c : cases)
	{
		f.field->set_text_value((std::string("<font size='") + c.size + "'>A</font>").c_str(), true);
		ASSERT_GE(f.field->get_records().size(), 1) << c.size;
		EXPECT_EQ(f.field->get_records()[0].m_text_height, c.twips) << c.size;
	}
	// A script's format size far beyond the range lays out too.
	swf::smart_ptr<swf::as_object> format(new swf::as_object(p.owner.get_ptr()));
	format->set_member("size", swf::as_value(1e30));
	f.field->reset_format(format.get_ptr());
	ASSERT_GE(f.field->get_records().size(), 1);
	EXPECT_EQ(f.field->get_records()[0].m_text_height, 2147483647.0f);
}

TEST(TextFieldMembers, ScriptMembersReadAndWriteTheFieldAndItsDefinition)
{
	text_player p;
	outline_field f(p.owner.get_ptr(), 400);
	swf::edit_text_character* field = f.field.get_ptr();
	// A second instance of the same definition has stored no members: reading one shows the field's value.
	swf::smart_ptr<swf::edit_text_character> sibling(
		static_cast<swf::edit_text_character*>(field->get_def()->create_character_instance(nullptr, 0)));
	const struct
	{
		const char* name;
		swf::as_value written;
		const char* read_back;
	} cases[] = {
		{"textColor", swf::as_value(0x123456), "1193046"},
		{"backgroundColor", swf::as_value(-1), "16777215"}, // only the low 24 bits are a colour
		{"border", swf::as_value(true), "true"},            // the flags are the definition's: shared
		{"multiline", swf::as_value(false), "false"},
		{"wordWrap", swf::as_value(true), "true"},
		{"type", swf::as_value("Input"), "input"},
		{"type", swf::as_value("sideways"), "input"}, // neither word: no change
		{"type", swf::as_value("dynamic"), "dynamic"},
	};
	for (const auto& c : cases)
	{
		field->set_member(c.name, c.written);
		sibling->m_color = field->m_color;
		sibling->m_background_color = field->m_background_color;
		swf::as_value v;
		sibling->get_member(c.name, &v);
		EXPECT_STREQ(v.to_string(), c.read_back) << c.name;
		// The writer itself reads back the value its script stored.
		field->get_member(c.name, &v);
		EXPECT_STREQ(v.to_string(), c.written.to_string()) << c.name;
	}
	EXPECT_TRUE(sibling->get_def()->m_readonly);
	EXPECT_FALSE(sibling->can_handle_mouse_event());

	// "text": the field's text when no plain member of that name was stored, with the lookup reporting
	// none; once a script stored one, that one, whatever typing did since.
	swf::as_value v;
	sibling->set_text("typed", false);
	EXPECT_FALSE(sibling->get_member("text", &v));
	EXPECT_STREQ(v.to_string(), "typed");
	sibling->set_member("text", swf::as_value("AV"));
	sibling->set_text("changed by typing", false);
	EXPECT_TRUE(sibling->get_member("text", &v));
	EXPECT_STREQ(v.to_string(), "AV");

	// The extent of the laid-out text, in pixels: two 240-twip glyphs of the square font.
	field->set_text_value("AV", false);
	field->get_member("textWidth", &v);
	EXPECT_EQ(v.to_number(), 24.0);
}

namespace
{
std::vector<std::string>& focus_calls()
{
	static std::vector<std::string> s_calls;
	return s_calls;
}

void record_focus_call(const swf::fn_call& fn)
{
	swf::as_value name;
	fn.this_ptr->get_member("_name", &name);
	focus_calls().push_back(std::string(name.to_string()) + " " + std::to_string(fn.nargs) + " " +
	                        fn.arg(0).to_string());
}
} // namespace

TEST(TextEditing, FocusCallsTheHandlersAndListensToKeysUntilItIsLost)
{
	text_player p;
	SwfWriter movie(8, {0, 4000, 0, 4000, -1}, 12.0, 1);
	movie.showFrame().end();
	swf::smart_ptr<swf::movie_def_impl> def = movie_test::load_movie(movie.fws(), p.owner.get_ptr());
	swf::smart_ptr<swf::root> r(def->create_instance());
	p.owner->set_root(r.get_ptr());
	swf::sprite_instance* clip = static_cast<swf::sprite_instance*>(r->get_root_movie());
	swf::edit_text_character* field =
		static_cast<swf::edit_text_character*>(clip->create_text_field("entry", 16384, 0, 0, 200, 20));
	focus_calls().clear();
	field->set_member("onSetFocus", swf::as_value(new swf::as_c_function(p.owner.get_ptr(), record_focus_call)));
	field->set_member("onKillFocus", swf::as_value(new swf::as_c_function(p.owner.get_ptr(), record_focus_call)));
	field->set_text_value("ab", false);

	EXPECT_TRUE(field->on_event(swf::event_id(swf::event_id::SETFOCUS)));
	EXPECT_TRUE(field->on_event(swf::event_id(swf::event_id::SETFOCUS))); // already focused: no second call
	EXPECT_EQ(r->get_active_entity(), field);
	ASSERT_EQ(r->get_keypress_listener().size(), 1);
	EXPECT_EQ(r->get_keypress_listener()[0], field);
	EXPECT_EQ(field->m_cursor, 2);
	// Typing at the front after Home: the character goes first and the cursor after it.
	field->on_event(swf::event_id(swf::event_id::KEY_PRESS, uint8_t(36)));
	field->on_event(swf::event_id(swf::event_id::KEY_PRESS, uint8_t('Z')));
	EXPECT_STREQ(field->get_text().c_str(), "Zab");
	EXPECT_EQ(field->m_cursor, 1);

	EXPECT_TRUE(field->on_event(swf::event_id(swf::event_id::KILLFOCUS)));
	EXPECT_TRUE(field->on_event(swf::event_id(swf::event_id::KILLFOCUS)));
	EXPECT_EQ(r->get_keypress_listener().size(), 0);
	EXPECT_EQ(focus_calls(), (std::vector<std::string>{"entry 1 undefined", "entry 1 undefined"}));
	p.owner->set_root(nullptr);
}

TEST(TextEditing, TypedCharactersAreInsertedEvenWhenTheyShareAnEditingKeysCode)
{
	text_player p;
	SwfWriter movie(8, {0, 4000, 0, 4000, -1}, 12.0, 1);
	movie.showFrame().end();
	swf::smart_ptr<swf::movie_def_impl> def = movie_test::load_movie(movie.fws(), p.owner.get_ptr());
	swf::smart_ptr<swf::root> r(def->create_instance());
	p.owner->set_root(r.get_ptr());
	swf::sprite_instance* clip = static_cast<swf::sprite_instance*>(r->get_root_movie());
	swf::edit_text_character* field =
		static_cast<swf::edit_text_character*>(clip->create_text_field("login", 16384, 0, 0, 200, 20));
	ASSERT_TRUE(field->on_event(swf::event_id(swf::event_id::SETFOCUS)));
	// As the game's keyboard sends them: a typed character's own code is its key code, so '.' comes as the
	// delete key's 46 and '%' as the left arrow's 37.
	for (const char typed : std::string("a.b%c"))
		p.owner->notify_key_event(typed, true, uint16_t(typed));
	EXPECT_STREQ(field->get_text().c_str(), "a.b%c");
	EXPECT_EQ(field->m_cursor, 5);
	// The editing keys type no character: they still move the cursor and delete.
	p.owner->notify_key_event(37, true); // left
	p.owner->notify_key_event(37, true);
	p.owner->notify_key_event(46, true); // delete: the '%'
	p.owner->notify_key_event(8, true);  // backspace: the 'b'
	EXPECT_STREQ(field->get_text().c_str(), "a.c");
	p.owner->set_root(nullptr);
}

TEST(TextFormat, AFormatNamingAnExportedFontRestylesThatFontForEveryFieldShowingIt)
{
	text_player p;
	SwfWriter movie(8, {0, 4000, 0, 4000, -1}, 12.0, 1);
	movie.longTag(48, text_test::outline_font(1, "Outline", {'A'}, {960}));
	movie.exportAssets({{1, "Outline"}}).showFrame().end();
	swf::smart_ptr<swf::movie_def_impl> def = movie_test::load_movie(movie.fws(), p.owner.get_ptr());
	swf::smart_ptr<swf::root> r(def->create_instance());
	swf::sprite_instance* clip = static_cast<swf::sprite_instance*>(r->get_root_movie());
	swf::edit_text_character* field =
		static_cast<swf::edit_text_character*>(clip->create_text_field("t", 16384, 0, 0, 200, 20));
	swf::edit_text_character* other =
		static_cast<swf::edit_text_character*>(clip->create_text_field("u", 16385, 0, 40, 200, 20));
	swf::font* exported = def->get_font(1);

	swf::smart_ptr<swf::as_object> plain(new swf::as_object(p.owner.get_ptr()));
	plain->set_member("font", swf::as_value("Outline"));
	field->reset_format(plain.get_ptr());
	other->reset_format(plain.get_ptr());
	EXPECT_EQ(field->m_font.get_ptr(), exported); // the movie's font itself, outlines and all
	EXPECT_FALSE(exported->m_is_bold);

	swf::smart_ptr<swf::as_object> bold(new swf::as_object(p.owner.get_ptr()));
	bold->set_member("bold", swf::as_value(true));
	field->reset_format(bold.get_ptr());
	EXPECT_EQ(field->m_font.get_ptr(), exported);
	EXPECT_TRUE(exported->m_is_bold);
	EXPECT_STREQ(exported->m_name.c_str(), "Outline");
	EXPECT_TRUE(other->m_font->m_is_bold) << "the other field shows the same font, restyled";
}

TEST(TextFormat, AStyleOfAFontNoMovieExportsIsANewFontOfThePlayer)
{
	text_player p;
	outline_field f(p.owner.get_ptr(), 400); // "Outline" is the movie's font, not exported
	swf::smart_ptr<swf::as_object> italic(new swf::as_object(p.owner.get_ptr()));
	italic->set_member("italic", swf::as_value(true));
	f.field->reset_format(italic.get_ptr());
	ASSERT_NE(f.field->m_font, nullptr);
	EXPECT_NE(f.field->m_font.get_ptr(), f.def->get_font(1));
	EXPECT_TRUE(f.field->m_font->m_is_italic);
	EXPECT_STREQ(f.field->m_font->m_name.c_str(), "Outline");
	EXPECT_FALSE(f.def->get_font(1)->m_is_italic) << "the movie's font keeps its style";
	// The new font has none of the movie's outlines: no provider has "Outline", so nothing is drawn as a shape.
	f.field->set_text_value("AV", false);
	for (int i = 0; i < f.field->get_records().size(); ++i)
		for (int j = 0; j < f.field->get_records()[i].m_glyphs.size(); ++j)
			EXPECT_EQ(f.field->get_records()[i].m_glyphs[j].m_shape_glyph, nullptr) << i << ", " << j;
}

TEST(TextField, TheMaximumLengthCutsBytesEvenInsideACharacter)
{
	text_player p;
	swf::smart_ptr<swf::edit_text_character> field = make_field(p.owner.get_ptr(), 200);
	field->get_def()->m_max_length = 5;
	field->set_text_value("\xC3\xA9\xC3\xA9\xC3\xA9", false); // three two-byte letters
	EXPECT_EQ(std::string(field->get_text().c_str()), "\xC3\xA9\xC3\xA9\xC3");
}
