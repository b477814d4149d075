// Fonts read from their tags: DefineFont with DefineFontInfo, align zones and the glyph advances they
// change, names given by DefineFontName, the default font, and damaged tags whose counts claim more than
// they hold.
#include "../corpus_lists.h"
#include "../player/movie_test_support.h"
#include "player/player_context.h"
#include "text/font.h"
#include "text/glyph.h"
#include "text/glyph_provider.h"
#include "text_test_support.h"

#include "fixtures/ByteWriter.h"
#include "fixtures/SwfWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

using fixtures::ByteWriter;
using fixtures::SwfWriter;

namespace
{
//! DefineFont (10): square outlines, no codes and no layout.
std::vector<uint8_t> define_font(uint16_t id, int glyphs)
{
	const std::vector<uint8_t> outline = text_test::square_outline();
	ByteWriter w;
	w.u16le(id);
	for (int i = 0; i < glyphs; ++i)
		w.u16le(uint16_t(glyphs * 2 + i * int(outline.size())));
	for (int i = 0; i < glyphs; ++i)
		w.bytes(outline);
	return w.data();
}

//! DefineFontInfo2 (62): name, flags, language and one wide code per glyph.
std::vector<uint8_t> define_font_info2(uint16_t id, const char* name, uint8_t flags, const std::vector<uint16_t>& codes)
{
	ByteWriter w;
	w.u16le(id).u8(uint8_t(std::string(name).size())).text(name).u8(flags).u8(1);
	for (uint16_t c : codes)
		(flags & 1) ? w.u16le(c) : w.u8(uint8_t(c));
	return w.data();
}

//! DefineFontAlignZones (73): one zone of (0, 1) per glyph (SWF half precision, exponent bias 16).
std::vector<uint8_t> define_align_zones(uint16_t id, int glyphs)
{
	ByteWriter w;
	w.u16le(id).u8(0x40);
	for (int i = 0; i < glyphs; ++i)
		w.u8(1).u16le(0x0000).u16le(0x4000).u8(3);
	return w.data();
}

swf::smart_ptr<swf::movie_def_impl> movie_of(const std::vector<std::pair<uint16_t, std::vector<uint8_t>>>& tags)
{
	SwfWriter movie(8, {0, 4000, 0, 4000, -1}, 12.0, 1);
	for (const auto& t : tags)
		movie.longTag(t.first, t.second);
	movie.showFrame().end();
	return movie_test::load_movie(movie.fws());
}
//! DefineFont2 (48) of no glyphs and no layout: the flags byte, language 0 and the name.
std::vector<uint8_t> define_font2_styled(uint16_t id, uint8_t flags, const char* name)
{
	ByteWriter w;
	w.u16le(id).u8(flags).u8(0).u8(uint8_t(std::string(name).size())).text(name);
	w.u16le(0).u16le(2); // no glyphs; the (empty) code table right after its own offset
	return w.data();
}

//! The style the player last asked the host's font hook for; every style of a font is DejaVu Sans.
struct asked_style
{
	asked_style() { swf::register_fontfile_callback(&asked_style::route); }
	~asked_style() { swf::register_fontfile_callback(nullptr); }
	static bool route(const char* name, bool bold, bool italic, char* path, int size)
	{
		s_name = name;
		s_bold = bold;
		s_italic = italic;
		std::snprintf(path, size_t(size), "%s", text_test::k_dejavu_sans);
		return true;
	}
	static inline std::string s_name;
	static inline bool s_bold = false;
	static inline bool s_italic = false;
};
} // namespace

TEST(FontTags, FontInfoNamesAndStylesADefineFontAndGivesItsCodes)
{
	const struct
	{
		uint8_t flags;
		bool wide, italic, bold, small_text, ansi;
	} cases[] = {
		{0x05, true, true, false, false, false},
		{0x22, false, false, true, true, false},
		{0x09, true, false, false, false, true},
	};
	for (const auto& c : cases)
	{
		swf::smart_ptr<swf::movie_def_impl> def =
			movie_of({{10, define_font(1, 2)}, {62, define_font_info2(1, "Info", c.flags, {'A', 0x263A})}});
		swf::font* f = def->get_font(1);
		ASSERT_NE(f, nullptr);
		EXPECT_STREQ(f->m_name.c_str(), "Info");
		EXPECT_EQ(f->m_wide_codes, c.wide) << int(c.flags);
		EXPECT_EQ(f->m_is_italic, c.italic) << int(c.flags);
		EXPECT_EQ(f->m_is_bold, c.bold) << int(c.flags);
		EXPECT_EQ(f->m_small_text, c.small_text) << int(c.flags);
		EXPECT_EQ(f->m_ansi, c.ansi) << int(c.flags);
		ASSERT_EQ(f->get_glyph_count(), 2);
		EXPECT_NE(f->get_glyph_by_index(1), nullptr);
		EXPECT_EQ(f->get_glyph_by_index(2), nullptr);
		int index = -1;
		EXPECT_TRUE(f->m_code_table.get(c.wide ? 0x263A : 0x3A, &index)) << int(c.flags);
		EXPECT_EQ(index, 1);
	}

	// A font whose first offset is 0 or 1 has no glyphs; info for a font the movie lacks is refused.
	for (uint8_t first : {0, 1})
	{
		movie_test::log_capture log;
		swf::smart_ptr<swf::movie_def_impl> def = movie_of(
			{{10, ByteWriter().u16le(1).u16le(first).data()}, {62, define_font_info2(7, "Lost", 0, {'A'})}});
		ASSERT_NE(def->get_font(1), nullptr);
		EXPECT_EQ(def->get_font(1)->get_glyph_count(), 0);
		EXPECT_TRUE(log.contains("define_font_info_loader: can't find font w/ id 7"));
	}
}

// DefineFont2's flags byte ends with italic then bold: the style the font keeps and asks the device font for.
TEST(FontTags, DefineFont2TakesItalicAndBoldFromTheFlagsLowestBits)
{
	const struct
	{
		uint8_t flags;
		bool italic, bold;
	} cases[] = {
		{0x02, true, false},
		{0x01, false, true},
		{0x03, true, true},
		{0x00, false, false},
		{0x7C, false, false}, // every other flag but layout set
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(int(c.flags));
		asked_style hook;
		text_test::installed_renderer renderer;
		swf::smart_ptr<swf::player_context> context(new swf::player_context());
		context->set_glyph_provider(new swf::glyph_provider(0, 0, false));
		swf::smart_ptr<swf::player> owner(new swf::player(context.get_ptr()));
		SwfWriter movie(8, {0, 4000, 0, 4000, -1}, 12.0, 1);
		movie.longTag(48, define_font2_styled(1, c.flags, "Styled")).showFrame().end();
		swf::smart_ptr<swf::movie_def_impl> def = movie_test::load_movie(movie.fws(), owner.get_ptr());
		swf::font* f = def->get_font(1);
		ASSERT_NE(f, nullptr);
		EXPECT_STREQ(f->m_name.c_str(), "Styled");
		EXPECT_EQ(f->m_is_italic, c.italic);
		EXPECT_EQ(f->m_is_bold, c.bold);
		EXPECT_EQ(f->m_wide_codes, (c.flags & 0x04) != 0) << "the bit before italic";

		asked_style::s_bold = !c.bold;
		asked_style::s_italic = !c.italic;
		swf::glyph g;
		ASSERT_TRUE(f->get_glyph(&g, 'W', 20)) << "drawn by the device font";
		EXPECT_EQ(asked_style::s_italic, c.italic);
		EXPECT_EQ(asked_style::s_bold, c.bold);
		def = nullptr;
		owner->clear_heap();
	}
}

// The name a font is known by on a system replaces the name of its definition, and the font is drawn from
// the device font of that name in its plain style.
TEST(FontTags, DefineFontNameRenamesTheFontAndDropsBoldAndItalic)
{
	asked_style hook;
	text_test::installed_renderer renderer;
	swf::smart_ptr<swf::player_context> context(new swf::player_context());
	context->set_glyph_provider(new swf::glyph_provider(0, 0, false));
	swf::smart_ptr<swf::player> owner(new swf::player(context.get_ptr()));
	SwfWriter movie(8, {0, 4000, 0, 4000, -1}, 12.0, 1);
	movie.longTag(48, define_font2_styled(1, 0x03, "Styled")).longTag(48, define_font2_styled(2, 0x01, "Kept"));
	movie.defineFontName(1, "Named Face", "Copyright nobody").defineFontName(9, "Nobody's", "");
	movie.showFrame().end();
	movie_test::log_capture log;
	swf::smart_ptr<swf::movie_def_impl> def = movie_test::load_movie(movie.fws(), owner.get_ptr());
	ASSERT_NE(def, nullptr);
	EXPECT_TRUE(log.lines().empty()) << "a name for a font the movie lacks is passed over silently: "
	                                 << log.lines().front();

	swf::font* named = def->get_font(1);
	ASSERT_NE(named, nullptr);
	EXPECT_STREQ(named->m_name.c_str(), "Named Face");
	EXPECT_FALSE(named->m_is_bold);
	EXPECT_FALSE(named->m_is_italic);
	swf::glyph g;
	ASSERT_TRUE(named->get_glyph(&g, 'W', 20));
	EXPECT_EQ(asked_style::s_name, "Named Face");
	EXPECT_FALSE(asked_style::s_bold);
	EXPECT_FALSE(asked_style::s_italic);

	swf::font* kept = def->get_font(2);
	ASSERT_NE(kept, nullptr);
	EXPECT_STREQ(kept->m_name.c_str(), "Kept") << "the tag names one font only";
	EXPECT_TRUE(kept->m_is_bold);
	def = nullptr;
	owner->clear_heap();
}

// A DefineFontName cut short inside its name: the font takes what the tag holds, and the tags after it
// are read from their own starts.
TEST(FontTags, ACutDefineFontNameGivesWhatItHoldsAndTheNextTagsStayWhole)
{
	SwfWriter movie(8, {0, 4000, 0, 4000, -1}, 12.0, 1);
	movie.longTag(48, define_font2_styled(1, 0x02, "Styled")).tag(88, ByteWriter().u16le(1).text("Cu").data());
	movie.frameLabel("after").showFrame().end();
	swf::smart_ptr<swf::movie_def_impl> def = movie_test::load_movie(movie.fws());
	ASSERT_NE(def, nullptr);
	ASSERT_NE(def->get_font(1), nullptr);
	EXPECT_STREQ(def->get_font(1)->m_name.c_str(), "Cu");
	EXPECT_FALSE(def->get_font(1)->m_is_italic);
	EXPECT_TRUE(def->get_labeled_frame("after", nullptr));
}

// A real movie's four fonts, regular, bold, italic and bold italic, each renamed by its DefineFontName
// ("Font Regular" ... "Font Bold Italic", where the definitions say "font regular" ...).
TEST(FontTags, ACorpusMoviesFontsTakeTheirDefineFontNames)
{
	const std::string path = corpus_lists::corpus_folder() + "/swf/edittext_default_format_font_style.swf";
	std::ifstream in(path, std::ios::binary);
	SKIP_OR_FAIL_WITHOUT_CORPUS(in.good());
	const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
	swf::smart_ptr<swf::movie_def_impl> def = movie_test::load_movie(bytes);
	ASSERT_NE(def, nullptr);
	const char* const names[] = {"Font Regular", "Font Bold", "Font Italic", "Font Bold Italic"};
	for (int id = 1; id <= 4; ++id)
	{
		swf::font* f = def->get_font(id);
		ASSERT_NE(f, nullptr) << id;
		EXPECT_STREQ(f->m_name.c_str(), names[id - 1]);
		EXPECT_FALSE(f->m_is_bold) << names[id - 1];
		EXPECT_FALSE(f->m_is_italic) << names[id - 1];
	}
}

TEST(FontTags, AlignZonesMakeGlyphUnitsTwentyTimesFiner)
{
	// No provider knows these fonts: glyphs are the embedded outlines.
	swf::smart_ptr<swf::movie_def_impl> def = movie_of({
		{10, define_font(1, 2)},
		{62, define_font_info2(1, "Zoned", 1, {'A', 'B'})},
		{73, define_align_zones(1, 2)},
		{48, text_test::outline_font(2, "ZonedLayout", {'A'}, {600})},
		{73, define_align_zones(2, 1)},
	});
	swf::font* without_layout = def->get_font(1);
	swf::font* with_layout = def->get_font(2);
	ASSERT_TRUE(without_layout->has_zones());
	ASSERT_EQ(without_layout->m_zone_table.size(), 2);
	ASSERT_EQ(without_layout->m_zone_table[1].m_zone_data.size(), 1);
	EXPECT_EQ(without_layout->m_zone_table[1].m_zone_data[0].m_range, 1.0f);
	EXPECT_EQ(without_layout->m_csm_table_hint, 1);

	swf::glyph g;
	ASSERT_TRUE(without_layout->get_glyph(&g, 'B', 12));
	EXPECT_EQ(g.m_glyph_index, 1);
	EXPECT_EQ(g.m_advance, 10240.0f); // the default half em, in the finer units
	ASSERT_TRUE(with_layout->get_glyph(&g, 'A', 12));
	EXPECT_EQ(g.m_advance, 600.0f); // a stored advance is taken as it stands
	EXPECT_FALSE(with_layout->get_glyph(&g, 'Z', 12));
	EXPECT_EQ(g.m_glyph_index, -1);
	EXPECT_EQ(g.m_advance, 512.0f);

	// Without providers a font has no units per em of its own nor a line height.
	EXPECT_EQ(with_layout->get_units_per_em(), 1.0f);
	EXPECT_EQ(with_layout->get_height(), 0.0f);
	swf::font fresh(nullptr);
	EXPECT_STREQ(fresh.m_name.c_str(), "Times New Roman");
	EXPECT_TRUE(fresh.m_ansi);
}

TEST(FontTags, DamagedFontTagsKeepWhatTheyHoldAndReadNothingBeyond)
{
	const std::vector<uint8_t> good = text_test::outline_font(1, "Good", {'A', 'V'}, {600, 700}, {{'A', 'V', -150}});
	// The glyph count sits after the id (2), flags (1), language (1) and the name (1 + 4).
	const size_t count_at = 2 + 1 + 1 + 1 + 4;
	std::vector<uint8_t> huge_count = good;
	huge_count[count_at] = 0xFF;
	huge_count[count_at + 1] = 0xFF;
	std::vector<uint8_t> huge_kerning = good;
	huge_kerning[huge_kerning.size() - 8] = 0xFF; // the kerning count: 255 pairs claimed, one held
	std::vector<uint8_t> shapes_out_of_step = good;
	shapes_out_of_step[count_at + 2 + 4] += 1; // the code table offset one byte off
	std::vector<uint8_t> zones_claiming_more;
	zones_claiming_more = ByteWriter().u16le(1).u8(0).u8(255).u16le(0x3C00).data();

	struct damage
	{
		const char* what;
		std::vector<std::pair<uint16_t, std::vector<uint8_t>>> tags;
		bool codes, kerned;
	};
	const damage cases[] = {
		{"intact", {{48, good}}, true, true},
		{"a glyph count beyond the tag", {{48, huge_count}}, false, false},
		{"a kerning count beyond the tag", {{48, huge_kerning}}, true, true},
		{"outlines not ending at the code table", {{48, shapes_out_of_step}}, false, false},
		{"a zone count beyond the tag", {{48, good}, {73, zones_claiming_more}}, true, true},
	};
	for (const damage& c : cases)
	{
		swf::smart_ptr<swf::movie_def_impl> def = movie_of(c.tags);
		swf::font* f = def->get_font(1);
		ASSERT_NE(f, nullptr) << c.what;
		EXPECT_LE(f->get_glyph_count(), 65535) << c.what;
		int index = -1;
		EXPECT_EQ(f->m_code_table.get('V', &index), c.codes) << c.what;
		EXPECT_EQ(f->get_kerning_adjustment('A', 'V'), c.kerned ? -150.0f : 0.0f) << c.what;
		EXPECT_LE(f->m_zone_table.size(), f->get_glyph_count()) << c.what;
	}
}

TEST(FontTags, GlyphsNamingAReadOutlineShareItAndOutlinesOutOfOrderAreRead)
{
	// Five glyphs over three outlines: the first glyph names the first outline (its offset tells the count),
	// the second the third outline, the third the second one (before the bytes read so far), and the last two
	// name the second and the third again.
	const std::vector<uint8_t> outline = text_test::square_outline();
	const uint16_t table = 5 * 2;
	const uint16_t first = table, second = uint16_t(table + outline.size()), third = uint16_t(table + 2 * outline.size());
	ByteWriter w;
	w.u16le(1);
	for (uint16_t offset : {first, third, second, second, third})
		w.u16le(offset);
	w.bytes(outline).bytes(outline).bytes(outline);

	swf::smart_ptr<swf::movie_def_impl> def = movie_of({{10, w.data()}});
	swf::font* f = def->get_font(1);
	ASSERT_NE(f, nullptr);
	ASSERT_EQ(f->get_glyph_count(), 5);
	ASSERT_NE(f->get_glyph_by_index(1), nullptr);
	ASSERT_NE(f->get_glyph_by_index(2), nullptr) << "an outline before the last one read";
	EXPECT_NE(f->get_glyph_by_index(2), f->get_glyph_by_index(1));
	EXPECT_EQ(f->get_glyph_by_index(3), f->get_glyph_by_index(2)) << "one outline, shared";
	EXPECT_EQ(f->get_glyph_by_index(4), f->get_glyph_by_index(1));
}

TEST(FontTags, GlyphsStartingInsideOneLongOutlineReadNoMoreThanABoundedShare)
{
	// One outline of 3,000 edges and 2,000 glyphs, each starting one byte further into it: read glyph by glyph,
	// the tag of some 10 KB would be read again about two thousand times over.
	fixtures::ShapeWriter zigzag(22);
	fixtures::SwfStyleChange start;
	start.moveTo = true;
	start.fill1 = 1;
	zigzag.records().change(start);
	for (int edge = 0; edge < 3000; ++edge)
		zigzag.records().lineBy(edge % 2 ? -40 : 40, 10);
	const std::vector<uint8_t> outline = zigzag.glyph();
	const int glyphs = 2000;
	const uint16_t table = glyphs * 2;
	ByteWriter w;
	w.u16le(1);
	for (int i = 0; i < glyphs; ++i)
		w.u16le(uint16_t(table + i));
	w.bytes(outline);

	swf::smart_ptr<swf::movie_def_impl> def = movie_of({{10, w.data()}});
	swf::font* f = def->get_font(1);
	ASSERT_NE(f, nullptr);
	ASSERT_EQ(f->get_glyph_count(), glyphs);
	EXPECT_NE(f->get_glyph_by_index(0), nullptr) << "the whole outline";
	EXPECT_NE(f->get_glyph_by_index(1), nullptr) << "an outline starting inside the first";
	EXPECT_EQ(f->get_glyph_by_index(glyphs - 1), nullptr) << "read past four times the tag";
}
