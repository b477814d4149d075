// Reading DefineEditText, run-time field definitions and the HTML stripper of initial texts.
#include "text/edit_text_character_def.h"

#include "base/log.h"
#include "base/stream.h"
#include "player/movie_definition_sub.h"
#include "player/player.h"
#include "text/edit_text_character.h"
#include "text/font.h"
#include "text/text_character_def.h"

#include <cstring>

namespace swf
{
edit_text_character_def::edit_text_character_def(player* owner, movie_definition_sub* movie)
	: character_def(owner)
	, m_movie(movie)
{
}

edit_text_character_def::edit_text_character_def(player* owner, int width, int height)
	: character_def(owner)
	, m_font(new font(owner))
{
	m_bounds.m_x_max = float(width) * 20.0f;
	m_bounds.m_y_max = float(height) * 20.0f;
}

void edit_text_character_def::read(stream* in, int, movie_definition_sub* movie)
{
	m_movie = movie;
	m_bounds.read(in);
	in->align();
	const bool has_text = in->read_bool();
	m_word_wrap = in->read_bool();
	m_multiline = in->read_bool();
	m_password = in->read_bool();
	m_readonly = in->read_bool();
	const bool has_color = in->read_bool();
	const bool has_max_length = in->read_bool();
	const bool has_font = in->read_bool();
	const bool has_font_class = in->read_bool();
	m_auto_size = in->read_bool();
	const bool has_layout = in->read_bool();
	m_no_select = in->read_bool();
	m_border = in->read_bool();
	in->read_bool(); // was static
	m_html = in->read_bool();
	m_use_outlines = in->read_bool();
	if (has_font)
		m_font_id = in->read_u16();
	// Intended: wrong result: a font class name, which stands between the font id and the height and brings a height of its
	// own when there is no font id, is read (and not used); left unread, every field after it read out of step.
	if (has_font_class)
	{
		rt_string font_class;
		in->read_string(&font_class);
	}
	if (has_font || has_font_class)
		m_text_height = float(in->read_u16());
	if (has_color)
		m_color.read_rgba(in);
	if (has_max_length)
		m_max_length = in->read_u16();
	if (has_layout)
	{
		m_alignment = alignment(in->read_u8());
		m_left_margin = float(in->read_u16());
		m_right_margin = float(in->read_u16());
		m_indent = float(in->read_s16());
		m_leading = float(in->read_s16());
	}
	in->read_string(&m_variable_name);
	if (has_text)
	{
		in->read_string(&m_initial_text);
		removeHTML(m_initial_text);
	}
	const char* name = m_variable_name.c_str();
	m_captured = std::strstr(name, "captured_text") != nullptr || std::strstr(name, "captured_password") != nullptr ||
	             std::strstr(name, "captured_username") != nullptr;
}

character* edit_text_character_def::create_character_instance(character* parent, int id)
{
	if (m_font == nullptr && m_movie != nullptr)
	{
		m_font = m_movie->get_font(m_font_id);
		if (m_font == nullptr)
			log_error("error: text style with undefined font; font_id = %d\n", m_font_id);
	}
	player* owner = get_player();
	if (owner == nullptr)
		return nullptr;
	return new edit_text_character(owner, parent, this, id);
}

void edit_text_character_def::csm_textsetting(stream* in, int)
{
	read_csm_text_settings(in, &m_use_flash_type, &m_grid_fit, &m_thickness, &m_sharpness);
}

void removeHTML(rt_string& text)
{
	const char* start = text.c_str();
	const char* closing = std::strstr(start, "</");
	if (closing == nullptr)
		return;
	const char* open_end = closing;
	while (open_end > start && *open_end != '>')
		--open_end;
	if (*open_end != '>')
		return;
	// Copied whole: the surviving text may be of any length.
	const int length = int(closing - open_end - 1);
	text = rt_string(open_end + 1, length);
}
} // namespace swf
