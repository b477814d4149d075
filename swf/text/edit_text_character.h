// The TextField: a display object holding text laid out into glyph runs, bound to a script variable,
// edited from key events when it is an input field, with its script members and its format interface.
#ifndef SWF_TEXT_EDIT_TEXT_CHARACTER_H
#define SWF_TEXT_EDIT_TEXT_CHARACTER_H

#include "base/array.h"
#include "base/rt_string.h"
#include "base/smart_ptr.h"
#include "builtins/builtin_table.h"
#include "display/character.h"
#include "display/rect.h"
#include "display/rgba.h"
#include "text/edit_text_character_def.h"
#include "text/font.h"
#include "text/text_glyph_record.h"

#include <cstdint>

namespace swf
{
class html_reader;
struct fn_call;

class edit_text_character : public character
{
public:
	enum
	{
		k_class_id = EDIT_TEXT_CHARACTER
	};

	//! The formatting of one run of text.
	struct text_attributes
	{
		smart_ptr<font> m_font;
		int32_t m_size = 0; // twips
		rgba m_color;
		bool m_underline = false;
	};

	//! Copies the definition's formatting, lays its initial text out and writes it to the bound variable.
	edit_text_character(player* owner, character* parent, edit_text_character_def* def, int id);
	~edit_text_character() override;

	bool is(int class_id) const override { return class_id == EDIT_TEXT_CHARACTER || character::is(class_id); }
	//! The text, after pulling the bound variable.
	const char* to_string() override;
	//! The TextField members, then what any display object answers.
	bool get_member(const rt_stringi& name, as_value* out) override;
	bool set_member(const rt_stringi& name, const as_value& value) override;
	//! Null also for the TextField methods, which answer before members.
	as_value* member_slot(const rt_stringi& name) override;
	//! Focus and key presses of an input field; true for the focus events.
	bool on_event(const event_id& id) override;
	//! Follows the bound variable once a frame.
	void advance(float delta_seconds) override;
	character* get_topmost_mouse_entity(float x, float y) override;
	bool hit_test(float x, float y) override { return get_topmost_mouse_entity(x, y) != nullptr; }
	void display() override;
	character_def* get_character_def() override { return m_def.get_ptr(); }
	bool can_handle_mouse_event() override { return !m_def->m_readonly; }

	// Text.
	//! Stores the text (cut to the maximum length) and lays it out when it changed; then the bound variable
	//! receives the text as given.
	void set_text_value(const rt_string& text, bool html);
	//! Stores and lays out without writing the variable.
	void set_text(const rt_string& text, bool html);
	const rt_string& get_text() const { return m_text; }
	const rt_string& get_var_name() const { return m_def->m_variable_name; }

	// The format interface that TextFormat objects read and write (members as the TextFormat class names
	// them: "font", "size", "color", "bold", "italic", "align", "leftMargin", "rightMargin", "indent",
	// "leading"; sizes and margins in pixels).
	//! Writes the field's whole format into the object's members.
	void get_text_format(as_object* format) const;
	//! Applies the members present in the object, then lays the text out again.
	void reset_format(as_object* format);

	// Layout (the runs that display draws).
	void format_text(bool html);
	//! Lays one run out after what is there; html enables the non-breaking-space entity.
	void append_text(const rt_string& text, const text_attributes& attributes, bool html);
	//! An inline image run of the exported bitmap or the host's texture; width and height in pixels (below
	//! 1: the image's own).
	void append_image(const rt_string& name, int width, int height);
	void align_line(edit_text_character_def::alignment alignment, int first_record, float line_end_x);
	void reset_bounding_box(float x, float y);
	//! The formatting of the field itself, as the first run of a text.
	text_attributes get_field_attributes() const;

	array<text_glyph_record>& get_records() { return m_text_glyph_records; }
	const rect& get_text_bounding_box() const { return m_text_bounding_box; }
	edit_text_character_def* get_def() const { return m_def.get_ptr(); }

	smart_ptr<edit_text_character_def> m_def;
	array<text_glyph_record> m_text_glyph_records;
	rect m_text_bounding_box;
	rt_string m_text;
	bool m_has_focus = false;
	int32_t m_cursor = 0; // a character index into m_text
	float m_cursor_x = 0.0f;
	float m_cursor_y = 0.0f;
	float m_pen_x = 0.0f;
	float m_pen_y = 0.0f;
	int32_t m_line_start = 0;
	int32_t m_break_record = 0;
	int32_t m_break_glyph = -1;
	rgba m_color;
	float m_text_height = 240.0f;
	smart_ptr<font> m_font;
	edit_text_character_def::alignment m_alignment = edit_text_character_def::ALIGN_LEFT;
	float m_left_margin = 0.0f;
	float m_right_margin = 0.0f;
	float m_indent = 0.0f;
	float m_leading = 0.0f;
	rgba m_background_color = rgba(255, 255, 255, 255);

private:
	//! The object that owns the bound variable and the variable's name; null when unbound or not found.
	as_object* find_variable_owner(rt_string* variable);
	void set_focus();
	void kill_focus();
	void call_focus_handler(const char* name);
	//! Keeps the cursor inside the text; answers the text's length in characters.
	int clamp_cursor();
	void edit_with_key(int key);
	void type_character(uint32_t character);
	void display_filtered_copies(bool* plain_suppressed);
	//! This field when it has filters, else its nearest ancestor that has; null when none has.
	character* find_filter_owner();
	const array<filter>* find_filters();
	//! Moves the last line down to a baseline below it, or answers that line's baseline when it is lower.
	float join_line(float baseline);
	//! A new pending run in the attributes' style at (x, y), both offsets flagged.
	static text_glyph_record start_record(const text_attributes& a, float x, float y);
	//! Ends the line at a wrap: the glyphs after the last break opportunity go to the new pending run.
	void wrap_line(text_glyph_record& pending, const text_attributes& a, float line_step, float end, float& x, float& y);
};

// The TextField natives.
//! The rows of the TextField method table.
builtin_table edit_text_methods();
//! new TextField(): a field of 0 x 0 pixels without parent.
void as_global_textfield_ctor(const fn_call& fn);
//! "getTextFormat": a TextFormat describing the whole field.
void get_textformat(const fn_call& fn);
//! "setTextFormat"(format): applies a TextFormat to the whole field.
void set_textformat(const fn_call& fn);
} // namespace swf

#endif
