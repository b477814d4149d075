// The definition behind a dynamic or input text field: box, font, formatting, bound variable, initial
// text and flags, from a DefineEditText tag or made at run time.
#ifndef SWF_TEXT_EDIT_TEXT_CHARACTER_DEF_H
#define SWF_TEXT_EDIT_TEXT_CHARACTER_DEF_H

#include "base/rt_string.h"
#include "base/smart_ptr.h"
#include "display/rect.h"
#include "display/rgba.h"
#include "player/character_def.h"

#include <cstdint>

namespace swf
{
class font;
class movie_definition_sub;
class stream;

class edit_text_character_def : public character_def
{
public:
	//! The tag's byte, kept as read: the fixed type keeps a byte past justify a valid value.
	enum alignment : uint8_t
	{
		ALIGN_LEFT = 0,
		ALIGN_RIGHT = 1,
		ALIGN_CENTER = 2,
		ALIGN_JUSTIFY = 3
	};

	//! A definition of the movie's tag, read afterwards.
	edit_text_character_def(player* owner, movie_definition_sub* movie);
	//! A run-time field of width x height pixels with a font of its own (the default font's name).
	edit_text_character_def(player* owner, int width, int height);

	//! The tag body after the character id.
	void read(stream* in, int tag_type, movie_definition_sub* movie);
	void get_bound(rect* r) override { *r = m_bounds; }
	//! Resolves the font in the movie and makes a text field; the field is made without a font too.
	character* create_character_instance(character* parent, int id) override;
	void csm_textsetting(stream* in, int tag) override;

	movie_definition_sub* get_movie() const { return m_movie; }
	font* get_font() const { return m_font.get_ptr(); }

	rect m_bounds;
	rt_string m_variable_name;
	bool m_word_wrap = false;
	bool m_multiline = false;
	bool m_password = false;
	bool m_readonly = false;
	bool m_auto_size = false;
	bool m_no_select = false;
	bool m_border = false;
	bool m_html = false;
	bool m_captured = false;
	bool m_use_outlines = false;
	int32_t m_font_id = -1;
	float m_text_height = 240.0f;
	rgba m_color = rgba(0, 0, 0, 255);
	int32_t m_max_length = 0;
	alignment m_alignment = ALIGN_LEFT;
	float m_left_margin = 0.0f;
	float m_right_margin = 0.0f;
	float m_indent = 0.0f;
	float m_leading = 0.0f;
	rt_string m_initial_text;
	bool m_use_flash_type = false;
	int32_t m_grid_fit = 0;
	float m_thickness = 0.0f;
	float m_sharpness = 0.0f;

private:
	//! Counted: a run-time definition is the only holder of its own font.
	smart_ptr<font> m_font;
	movie_definition_sub* m_movie = nullptr;
};

//! Keeps the text between the first closing tag and the nearest '>' before it; leaves text without such
//! a pair unchanged.
void removeHTML(rt_string& text);
} // namespace swf

#endif
