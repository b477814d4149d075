// Reading static text and drawing it.
#include "text/text_character_def.h"

#include "base/stream.h"
#include "display/character.h"
#include "display/rgba.h"
#include "text/display_glyph_records.h"

namespace swf
{
text_character_def::text_character_def(player* owner, movie_definition_sub* movie)
	: character_def(owner)
	, m_movie(movie)
{
}

void text_character_def::read(stream* in, int tag_type, movie_definition_sub* movie)
{
	m_movie = movie;
	m_bounds.read(in);
	m_matrix.read(in);
	// The tag is trusted: a run reads every entry it counts, and past the tag's end the stream gives zeros.
	const int glyph_bits = in->read_u8();
	const int advance_bits = in->read_u8();

	int font_id = -1;
	rgba color(255, 255, 255, 255);
	float height = 1.0f;
	for (;;)
	{
		// A style record, then a glyph record; a zero byte where either starts ends the list.
		const int flags = in->read_u8();
		if (flags == 0)
			break;
		if (flags & 0x08)
			font_id = in->read_u16();
		if (flags & 0x04)
			tag_type == 11 ? color.read_rgb(in) : color.read_rgba(in);
		text_glyph_record style;
		style.m_has_x_offset = (flags & 0x01) != 0;
		if (style.m_has_x_offset)
			style.m_x_offset = float(in->read_s16());
		style.m_has_y_offset = (flags & 0x02) != 0;
		if (style.m_has_y_offset)
			style.m_y_offset = float(in->read_s16());
		if (flags & 0x08)
			height = float(in->read_u16());

		const int count = in->read_u8();
		if (count == 0)
			break;
		m_text_glyph_records.push_back(style);
		text_glyph_record& run = m_text_glyph_records.back();
		run.m_font_id = font_id;
		run.m_color = color;
		run.m_text_height = height;
		run.m_glyphs.resize(count);
		for (int i = 0; i < count; ++i)
		{
			run.m_glyphs[i].m_glyph_index = int32_t(in->read_uint(glyph_bits));
			run.m_glyphs[i].m_advance = float(in->read_sint(advance_bits));
		}
	}
}

void text_character_def::display(character* instance)
{
	if (!instance->is_visible())
		return;
	display_glyph_records(m_matrix, instance, m_text_glyph_records, m_movie, nullptr, 0, 0, 0);
}

void read_csm_text_settings(stream* in, bool* use_flash_type, int32_t* grid_fit, float* thickness, float* sharpness)
{
	*use_flash_type = in->read_uint(2) != 0;
	*grid_fit = int32_t(in->read_uint(3));
	in->read_uint(3);
	*thickness = in->read_float();
	*sharpness = in->read_float();
	in->read_u8();
}

void text_character_def::csm_textsetting(stream* in, int)
{
	read_csm_text_settings(in, &m_use_flash_type, &m_grid_fit, &m_thickness, &m_sharpness);
}
} // namespace swf
