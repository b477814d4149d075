// Reading the font tags and finding glyphs. Counts and offsets in the tags are checked against the tag's
// bytes: a damaged font keeps what could be read and never reads or allocates beyond its tag.
#include "text/font.h"

#include "base/log.h"
#include "base/stream.h"
#include "player/movie_definition_sub.h"
#include "player/player.h"
#include "player/player_context.h"
#include "text/bitmap_glyph_provider.h"
#include "text/glyph.h"
#include "text/glyph_provider.h"

namespace swf
{
namespace
{
//! A count cut to what the rest of the tag can hold at min_bytes per entry.
int count_that_fits(stream* in, int count, int min_bytes)
{
	// The division drops a partial entry: with 7 bytes left at 2 bytes each, a count of 10 is cut
	// to 3.
	const int64_t room = in->get_tag_bytes_left() / min_bytes;
	return int64_t(count) < room ? count : int(room);
}

// Half of a 1024-unit em; get_glyph keeps it for an outline glyph that has no entry in the advance
// table.
const float k_default_advance = 512.0f;
} // namespace

// DefineFont carries no name, so this one holds until read_font_info replaces it; get_fontfile has
// a fallback path for it.
font::font(player* owner) : character_def(owner), m_name("Times New Roman")
{
}

font::~font()
{
}

// Null without a player; the callers then go on as if there were no bitmap or device fonts.
player_context* font::get_context() const
{
	player* owner = get_player();
	return owner != nullptr ? owner->get_context() : nullptr;
}

void font::read(stream* in, int tag_type, movie_definition_sub* movie)
{
	m_owning_movie = movie;
	if (tag_type == 10)
		read_define_font(in);
	else if (tag_type == 48 || tag_type == 75)
		read_define_font2(in);
}

void font::read_define_font(stream* in)
{
	// Offsets count from the start of the table, so the position is taken before the first one is
	// read.
	const int table_base = in->get_position();
	const int first = in->read_u16();
	// The first offset tells the glyph count; the other offsets must be in the tag.
	int count = first / 2;
	// The first outline follows the 2-byte offsets, so a first offset of 6 means 3 glyphs. That
	// offset is already read, so only the other two are measured against the tag.
	if (count > 0)
		count = 1 + count_that_fits(in, count - 1, 2);
	array<uint32_t> offsets;
	if (count > 0)
		offsets.push_back(uint32_t(first));
	for (int i = 1; i < count; ++i)
		offsets.push_back(uint32_t(in->read_u16()));
	// Each glyph gets its slot before any outline is read. A skipped outline leaves a null slot
	// and the later indices still match the code table.
	m_glyphs.resize(offsets.size());
	read_glyph_shapes(in, table_base, offsets, 2);
}

void font::read_glyph_shapes(stream* in, int table_base, const array<uint32_t>& offsets, int shape_tag)
{
	// The slots stay null here and the stream does not move, so read_define_font2 has to find the
	// code table by its offset.
	if (m_owning_movie != nullptr && m_owning_movie->get_create_font_shapes() != 0)
		return;
	const int64_t tag_end = in->get_tag_end_position();
	// Intended: unsafe input: a small tag of many glyphs naming one costly outline, or starting inside one, took any time and memory; a glyph naming an outline already read shares it, and no outline is read once those read span four times the tag.
	const int64_t outline_budget = 4 * (tag_end - table_base);
	int64_t outline_bytes_read = 0;
	struct read_outline
	{
		int glyph;
		int end;
	};
	hash<uint32_t, read_outline> read_at;
	for (int i = 0; i < offsets.size(); ++i)
	{
		// Added in 64 bits, as a 32-bit offset from a wide table could overflow an int and pass
		// the check against the tag's end.
		const int64_t at = int64_t(table_base) + offsets[i];
		if (at >= tag_end)
			continue; // an offset outside the tag names no outline
		read_outline earlier = {0, 0};
		if (read_at.get(offsets[i], &earlier))
		{
			// The stream ends where reading the outline again would have left it.
			m_glyphs[i] = m_glyphs[earlier.glyph];
			in->set_position(earlier.end);
			continue;
		}
		// The test comes before a read, so the outline that crosses the limit is still finished.
		// With a span of 100 bytes the budget is 400: at 390 one more outline is read, and if that
		// brings the sum to 440 the next new one ends the loop.
		if (outline_bytes_read > outline_budget)
		{
			log_error("error: font glyphs from %d on overlap outlines read already; left empty\n", i);
			return;
		}
		in->set_position(int(at));
		smart_ptr<shape_character_def> outline(new shape_character_def(get_player()));
		outline->read(in, shape_tag, false, m_owning_movie);
		m_glyphs[i] = outline;
		outline_bytes_read += in->get_position() - at;
		read_at.add(offsets[i], {i, in->get_position()});
	}
}

void font::read_define_font2(stream* in)
{
	const bool has_layout = in->read_uint(1) != 0;
	m_shift_jis = in->read_uint(1) != 0;
	m_small_text = in->read_uint(1) != 0;
	m_ansi = in->read_uint(1) != 0;
	const bool wide_offsets = in->read_uint(1) != 0;
	m_wide_codes = in->read_uint(1) != 0;
	m_is_italic = in->read_uint(1) != 0;
	m_is_bold = in->read_uint(1) != 0;
	in->read_u8(); // language code
	in->read_string_with_length(&m_name);
	const int offset_bytes = wide_offsets ? 4 : 2;
	// The argument is read before the function measures the room, so the two bytes of the count
	// itself are not part of it.
	const int count = count_that_fits(in, in->read_u16(), offset_bytes);
	const int table_base = in->get_position();
	array<uint32_t> offsets;
	for (int i = 0; i < count; ++i)
		offsets.push_back(wide_offsets ? in->read_u32() : uint32_t(in->read_u16()));
	// This offset follows the glyph offsets and counts from the same table_base.
	const uint32_t code_table_offset = wide_offsets ? in->read_u32() : uint32_t(in->read_u16());
	const int64_t code_table = int64_t(table_base) + code_table_offset;
	m_glyphs.resize(count);

	if (m_owning_movie != nullptr && m_owning_movie->get_create_font_shapes() != 0)
	{
		// A code table outside the tag leaves the font with empty glyph slots and no codes,
		// advances or kerning.
		if (code_table >= in->get_tag_end_position())
			return;
		in->set_position(int(code_table));
	}
	else
	{
		// The check after this call relies on where the last outline left the stream. With no
		// glyphs and 2-byte offsets it stands 2 bytes past table_base, so only a code table offset
		// of 2 goes on.
		read_glyph_shapes(in, table_base, offsets, 22);
		// Outlines that do not end where the code table begins are out of step: what follows is not read.
		if (in->get_position() != code_table)
			return;
	}
	read_code_table(in);
	if (has_layout)
		read_layout(in);
}

void font::read_layout(stream* in)
{
	m_ascent = float(in->read_s16());
	m_descent = float(in->read_s16());
	m_leading = float(in->read_s16());
	// The table may end up shorter than m_glyphs, so get_glyph tests the index against its size.
	const int count = count_that_fits(in, m_glyphs.size(), 2);
	m_advance_table.resize(count);
	for (int i = 0; i < count; ++i)
		m_advance_table[i] = float(in->read_s16());
	// The bounds are not kept; they are read only to bring the stream to the kerning count.
	for (int i = 0; i < m_glyphs.size() && in->get_tag_bytes_left() > 0; ++i)
	{
		rect bounds;
		bounds.read(in);
	}
	const int code_bytes = m_wide_codes ? 2 : 1;
	// A pair is two codes and a 2-byte adjustment: 6 bytes with wide codes, 4 without. With 20
	// bytes left and wide codes at most 3 pairs are read.
	const int kerning_count = count_that_fits(in, in->read_u16(), 2 * code_bytes + 2);
	for (int i = 0; i < kerning_count; ++i)
	{
		kerning_pair k;
		k.m_char0 = uint16_t(m_wide_codes ? in->read_u16() : in->read_u8());
		k.m_char1 = uint16_t(m_wide_codes ? in->read_u16() : in->read_u8());
		m_kerning_pairs.set(k, float(in->read_s16()));
	}
}

void font::read_code_table(stream* in)
{
	// The tag has no count of its own, so the glyph tag must be read first: with no glyphs no code
	// is read.
	const int count = count_that_fits(in, m_glyphs.size(), m_wide_codes ? 2 : 1);
	for (int i = 0; i < count; ++i)
	{
		const uint16_t code = uint16_t(m_wide_codes ? in->read_u16() : in->read_u8());
		// The position of a code is its index in both m_glyphs and m_advance_table, so a third
		// code of 65 maps 65 to 2.
		m_code_table.set(code, i);
	}
}

void font::read_font_info(stream* in, int tag_type)
{
	in->read_string_with_length(&m_name);
	// The flags must be set before read_code_table, which takes the width of a code from
	// m_wide_codes. A value of 0x05 means italic with 2-byte codes.
	const int flags = in->read_u8();
	m_small_text = (flags & 0x20) != 0;
	m_shift_jis = (flags & 0x10) != 0;
	m_ansi = (flags & 0x08) != 0;
	m_is_italic = (flags & 0x04) != 0;
	m_is_bold = (flags & 0x02) != 0;
	m_wide_codes = (flags & 0x01) != 0;
	if (tag_type == 62)
		in->read_u8(); // language code
	read_code_table(in);
}

void font::read_font_alignzones(stream* in, int)
{
	m_csm_table_hint = uint8_t(in->read_uint(2));
	// Takes the rest of the byte whose top two bits are the hint, so the records start on a whole
	// byte.
	in->read_uint(6);
	// Each zone record takes at least its count and flags bytes.
	const int count = count_that_fits(in, m_glyphs.size(), 2);
	// One record is enough to make has_zones true, which changes the advances get_glyph gives.
	m_zone_table.resize(count);
	for (int i = 0; i < count; ++i)
	{
		// A zone is two 2-byte floats, hence 4 bytes each.
		const int zones = count_that_fits(in, in->read_u8(), 4);
		array<zone_record::zone_data>& data = m_zone_table[i].m_zone_data;
		data.resize(zones);
		for (int z = 0; z < zones; ++z)
		{
			data[z].m_alignment_coordinate = in->read_float16();
			data[z].m_range = in->read_float16();
		}
		in->read_u8(); // zone mask
	}
}

bool font::get_glyph(glyph* g, uint16_t code, int pixel_size)
{
	// Stays -1 for a glyph shown from an image; only the outline route sets an index.
	g->m_glyph_index = -1;
	g->m_advance = k_default_advance;
	player_context* context = get_context();
	bool found = false;
	if (bitmap_glyph_provider* bitmaps = context != nullptr ? context->get_bitmap_glyph_provider() : nullptr)
	{
		g->m_kind = glyph::FONT_GLYPH;
		bitmap_font_entity* entity = bitmaps->get_font_entity(m_name, m_is_bold, m_is_italic);
		g->m_fontlib = entity;
		if (entity != nullptr)
		{
			// A bitmap font that lacks this character leaves found false, so the device font is
			// tried for it.
			g->m_bitmap_info = entity->get_char_image(code, pixel_size, &g->m_bounds, &g->m_advance);
			found = g->m_bitmap_info != nullptr;
		}
	}
	if (!found)
		if (glyph_provider* device = context != nullptr ? context->get_glyph_provider() : nullptr)
		{
			g->m_kind = glyph::FONT_GLYPH;
			g->m_bitmap_info = device->get_char_image(code, m_name, m_is_bold, m_is_italic, pixel_size, &g->m_bounds,
			                                          &g->m_advance);
			// The glyph holds the face weakly, so it can tell later whether the face that made its
			// image still exists.
			g->m_fontlib = device->get_face_entity(m_name, m_is_bold, m_is_italic);
			found = g->m_bitmap_info != nullptr;
		}
	if (!found)
	{
		int index = -1;
		if (!m_code_table.get(code, &index))
			return false;
		g->m_glyph_index = index;
		g->m_shape_glyph = get_glyph_by_index(index);
		if (index < m_advance_table.size())
		{
			// An advance from the font's own layout is returned as read, without the zone factor
			// below.
			g->m_advance = m_advance_table[index];
			return true;
		}
	}
	// Reached by bitmap and device glyphs, and by outline glyphs without a table entry: in a font
	// with zones the default 512 becomes 10240.
	if (has_zones())
		g->m_advance *= 20.0f;
	return true;
}

shape_character_def* font::get_glyph_by_index(int index) const
{
	// Null also comes back for a valid index whose outline was not read, so callers must test it.
	return index >= 0 && index < m_glyphs.size() ? m_glyphs[index].get_ptr() : nullptr;
}

float font::get_kerning_adjustment(int last_code, int code) const
{
	kerning_pair k;
	// The pair is ordered: an adjustment stored for A then V is not found for V then A.
	k.m_char0 = uint16_t(last_code);
	k.m_char1 = uint16_t(code);
	float adjustment = 0.0f;
	return m_kerning_pairs.get(k, &adjustment) ? adjustment : 0.0f;
}

float font::get_units_per_em()
{
	player_context* context = get_context();
	if (context == nullptr)
		return 1.0f;
	// Asks the sources in the order get_glyph does, but decides for the whole font and not by
	// character.
	if (bitmap_glyph_provider* bitmaps = context->get_bitmap_glyph_provider())
		if (bitmaps->get_font_entity(m_name, m_is_bold, m_is_italic) != nullptr)
			return 1024.0f;
	if (glyph_provider* device = context->get_glyph_provider())
		if (face_entity* face = device->get_face_entity(m_name, m_is_bold, m_is_italic))
			return float(face->m_face->units_per_EM);
	return 1.0f;
}

float font::get_height()
{
	player_context* context = get_context();
	if (context == nullptr)
		return 0.0f;
	// The factor makes a line height of 12 into 240.
	if (bitmap_glyph_provider* bitmaps = context->get_bitmap_glyph_provider())
		if (bitmap_font_entity* entity = bitmaps->get_font_entity(m_name, m_is_bold, m_is_italic))
			return entity->get_line_height() * 20.0f;
	// FreeType's descender is usually negative, so the subtraction adds it: 1900 and -400 give
	// 2300.
	if (glyph_provider* device = context->get_glyph_provider())
		if (face_entity* face = device->get_face_entity(m_name, m_is_bold, m_is_italic))
			return float(face->m_face->ascender - face->m_face->descender);
	return 0.0f;
}

void font::copy_from(const font* other)
{
	// The owning movie and the zone table stay this font's own, so has_zones does not change here.
	m_name = other->m_name;
	m_ascent = other->m_ascent;
	m_descent = other->m_descent;
	m_leading = other->m_leading;
	m_csm_table_hint = other->m_csm_table_hint;
	m_small_text = other->m_small_text;
	m_shift_jis = other->m_shift_jis;
	m_ansi = other->m_ansi;
	m_is_italic = other->m_is_italic;
	m_is_bold = other->m_is_bold;
	m_wide_codes = other->m_wide_codes;
}

void font::copy_glyphs_from(const font* other)
{
	// These tables belong together, as the codes hold indices into the glyphs and advances;
	// copying only some would pair characters with the wrong outline or width.
	m_glyphs = other->m_glyphs;
	m_code_table = other->m_code_table;
	m_advance_table = other->m_advance_table;
	m_kerning_pairs = other->m_kerning_pairs;
	m_zone_table = other->m_zone_table;
}
} // namespace swf
