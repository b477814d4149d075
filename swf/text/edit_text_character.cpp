// The text field: construction, variable binding, script members, focus and editing, the format
// interface, drawing, and the TextField natives.
#include "text/edit_text_character.h"

#include "avm/as_environment.h"
#include "avm/as_object_interface.h"
#include "avm/call_method.h"
#include "avm/event_id.h"
#include "avm/fn_call.h"
#include "base/utf8.h"
#include "builtins/as_textformat.h"
#include "display/point.h"
#include "display/render_handler.h"
#include "menu/filter_engine.h"
#include "player/player.h"
#include "player/root.h"
#include "player/standard_member.h"
#include "player/standard_method_map.h"
#include "text/display_glyph_records.h"

#include <cmath>
#include <cstring>

namespace swf
{
namespace
{
// Key codes of the player's key table.
enum
{
	KEY_BACKSPACE = 8,
	KEY_ENTER = 13,
	KEY_PAGE_UP = 33,
	KEY_PAGE_DOWN = 34,
	KEY_END = 35,
	KEY_HOME = 36,
	KEY_LEFT = 37,
	KEY_UP = 38,
	KEY_RIGHT = 39,
	KEY_DOWN = 40,
	KEY_DELETE = 46
};

// Read in both directions: get_text_format looks up the name of an alignment, reset_format the
// alignment of a name.
struct alignment_name
{
	const char* m_name;
	edit_text_character_def::alignment m_alignment;
};

const alignment_name k_alignments[] = {
	{"left", edit_text_character_def::ALIGN_LEFT},
	{"center", edit_text_character_def::ALIGN_CENTER},
	{"right", edit_text_character_def::ALIGN_RIGHT},
	{"justify", edit_text_character_def::ALIGN_JUSTIFY},
};

// The number is 0xRRGGBB; higher bits are dropped and the colour is made opaque. 16744448
// (0xFF8000) gives red 255, green 128, blue 0.
rgba color_from_number(const as_value& value)
{
	const uint32_t rgb = uint32_t(value.to_int());
	return rgba(uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), 255);
}

// The reverse of color_from_number, with alpha left out: 255, 128, 0 gives 16711680 + 32768 + 0 =
// 16744448.
double number_from_color(const rgba& c)
{
	return double(c.m_r) * 65536.0 + double(c.m_g) * 256.0 + double(c.m_b);
}

//! The byte offset of character index within the text (its length past the end).
int byte_offset(const rt_string& text, int index)
{
	const char* start = text.c_str();
	const char* p = start;
	// Steps over whole UTF-8 characters and stops at the terminator. In "éa", index 1 gives 2, as
	// the accented letter takes two bytes, and index 5 gives 3.
	for (int i = 0; i < index && *p != 0; ++i)
		decode_next_unicode_character(&p);
	return int(p - start);
}

// Both at and remove count bytes, and at + remove must not pass the end of the text, which is not
// checked here. "abcd" with at 1, remove 2 and insert "X" becomes "aXd". If the new string cannot
// be sized, the text comes back unchanged.
rt_string text_with_bytes_replaced(const rt_string& text, int at, int remove, const char* insert)
{
	rt_string out;
	const int insert_length = int(std::strlen(insert));
	if (!out.resize(text.size() - remove + insert_length))
		return text;
	char* buffer = out.get_buffer();
	std::memcpy(buffer, text.c_str(), size_t(at));
	std::memcpy(buffer + at, insert, size_t(insert_length));
	std::memcpy(buffer + at + insert_length, text.c_str() + at + remove, size_t(text.size() - at - remove));
	// The bytes were written straight into the buffer, so a hash stored for the string would not
	// match them.
	out.invalidate_hashi();
	return out;
}

//! A filter colour, kept blue first, as the red, green, blue and alpha the glyphs are drawn in.
rgba drawn_colour(const rgba& blue_first)
{
	return rgba(blue_first.m_b, blue_first.m_g, blue_first.m_r, blue_first.m_a);
}
} // namespace

edit_text_character::edit_text_character(player* owner, character* parent, edit_text_character_def* def, int id)
	: character(owner, parent, id)
	, m_def(def)
	, m_color(def->m_color)
	, m_text_height(def->m_text_height)
	, m_font(def->get_font())
	, m_alignment(def->m_alignment)
	, m_left_margin(def->m_left_margin)
	, m_right_margin(def->m_right_margin)
	, m_indent(def->m_indent)
	, m_leading(def->m_leading)
{
	// The initial text goes in first, then to_string lets an existing bound variable replace it,
	// and set_text_value writes the result back, so that a variable not yet set receives the
	// initial text. The pulled text is copied because to_string returns a pointer into m_text.
	set_text(def->m_initial_text, false);
	const rt_string pulled(to_string());
	set_text_value(pulled, false);
}

edit_text_character::~edit_text_character()
{
}

// ---- Text and the bound variable.

void edit_text_character::set_text(const rt_string& text, bool html)
{
	if (text == m_text)
		return;
	m_text = text;
	const int max_length = m_def->m_max_length;
	if (max_length > 0 && m_text.size() > max_length)
	{
		m_text.resize(max_length);
		m_text.invalidate_hashi();
	}
	format_text(html);
}

// Script assignments and key edits come through here rather than set_text: were the bound variable
// not updated, the next to_string would pull its old value over the new text.
void edit_text_character::set_text_value(const rt_string& text, bool html)
{
	set_text(text, html);
	rt_string variable;
	if (as_object* owner = find_variable_owner(&variable))
		owner->set_member(variable, as_value(text));
}

// Gives the object that holds the bound variable and, in variable, the member name on it. A name
// that parse_path does not split belongs to the parent; otherwise its path is resolved starting
// from the parent. Null when no variable is bound, there is no parent or the target is not found.
as_object* edit_text_character::find_variable_owner(rt_string* variable)
{
	const rt_string& name = m_def->m_variable_name;
	if (name.size() == 0)
		return nullptr;
	character* parent = get_parent();
	if (parent == nullptr)
		return nullptr;
	rt_string path;
	if (!as_environment::parse_path(name, &path, variable))
	{
		*variable = name;
		return parent;
	}
	return parent->find_target(as_value(path));
}

const char* edit_text_character::to_string()
{
	rt_string variable;
	if (as_object* owner = find_variable_owner(&variable))
	{
		as_value value;
		// A variable whose value is this very field is passed over, so the field does not take its
		// own string form as new text.
		if (owner->get_member(variable, &value) && value.to_object() != this)
		{
			const rt_string text = value.to_tu_string();
			if (text != m_text)
				set_text(text, false);
		}
	}
	return m_text.c_str();
}

void edit_text_character::advance(float)
{
	// Called for its side effect: each advance polls the bound variable, which is how a script's
	// change to it reaches the screen without an assignment to the field.
	to_string();
}

// ---- Script members.

bool edit_text_character::get_member(const rt_stringi& name, as_value* out)
{
	switch (get_standard_member(name))
	{
	case M_TEXT:
	case M_HTMLTEXT:
		out->set_tu_string(m_text);
		break;
	case M_TEXTWIDTH:
		// Layout is in twips, 20 to a pixel, while scripts read pixels: a width of 2000 is
		// reported as 100.
		out->set_double(m_text_bounding_box.width() * 0.05);
		break;
	case M_TEXTHEIGHT:
		out->set_double(m_text_bounding_box.height() * 0.05);
		break;
	case M_TEXTCOLOR:
		out->set_double(number_from_color(m_color));
		break;
	case M_BORDER:
		out->set_bool(m_def->m_border);
		break;
	case M_MULTILINE:
		out->set_bool(m_def->m_multiline);
		break;
	case M_WORDWRAP:
		out->set_bool(m_def->m_word_wrap);
		break;
	case M_TYPE:
		out->set_string(m_def->m_readonly ? "dynamic" : "input");
		break;
	case M_BACKGROUNDCOLOR:
		out->set_double(number_from_color(m_background_color));
		break;
	default:
		break;
	}
	if (get_builtin(BUILTIN_EDIT_TEXT_METHOD, name, out))
		return true;
	return character::get_member(name, out);
}

as_value* edit_text_character::member_slot(const rt_stringi& name)
{
	// Method names get no slot, so they are reached through get_member, which answers them from
	// the same table.
	if (find_builtin(BUILTIN_EDIT_TEXT_METHOD, name) != nullptr)
		return nullptr;
	return character::member_slot(name);
}

bool edit_text_character::set_member(const rt_stringi& name, const as_value& value)
{
	switch (get_standard_member(name))
	{
	case M_TEXT:
		set_text_value(value.to_tu_string(), false);
		break;
	case M_HTMLTEXT:
		set_text_value(value.to_tu_string(), true);
		break;
	case M_TEXTCOLOR:
		m_color = color_from_number(value);
		format_text(false);
		break;
	case M_BORDER:
		// Border, multiline, word wrap and type live in the definition, not in the field. Another
		// field using the same definition sees the change too, but only this one is laid out again
		// here.
		m_def->m_border = value.to_bool();
		format_text(false);
		break;
	case M_MULTILINE:
		m_def->m_multiline = value.to_bool();
		format_text(false);
		break;
	case M_WORDWRAP:
		m_def->m_word_wrap = value.to_bool();
		format_text(false);
		break;
	case M_TYPE:
	{
		const char* type = value.to_string();
		// Case is ignored, and a value other than these two leaves the type as it was.
		if (rt_string::stricmp(type, "input") == 0)
			m_def->m_readonly = false;
		else if (rt_string::stricmp(type, "dynamic") == 0)
			m_def->m_readonly = true;
		break;
	}
	case M_BACKGROUNDCOLOR:
		m_background_color = color_from_number(value);
		format_text(false);
		break;
	default:
		break;
	}
	// Whichever case ran, the base class receives the value as well, and its answer is the one
	// returned.
	return character::set_member(name, value);
}

// ---- Focus and keys.

bool edit_text_character::on_event(const event_id& id)
{
	// A read-only field takes neither focus nor keys through events.
	if (m_def->m_readonly)
		return false;
	switch (id.m_id)
	{
	case event_id::SETFOCUS:
		set_focus();
		return true;
	case event_id::KILLFOCUS:
		kill_focus();
		return true;
	case event_id::KEY_PRESS:
		// Intended: wrong result: a key press that typed a character types it; by its key code alone '.' and '%' acted as
		// Delete and Left.
		if (id.m_character != 0)
			type_character(id.m_character);
		else
			edit_with_key(id.m_key_code);
		// False although the key was used, unlike the focus events above.
		return false;
	default:
		return false;
	}
}

void edit_text_character::call_focus_handler(const char* name)
{
	as_value handler;
	player* owner = get_player();
	if (owner == nullptr || !get_member(name, &handler) || !handler.is_function())
		return;
	// The handler is script and may drop references to this field, while the callers go on using
	// its members after the call; the hold lasts to the end of this function.
	call_hold hold(this);
	as_environment env(owner);
	// The handler gets one argument, a default-made value, and the top stack index tells
	// call_method where that argument lies.
	env.push(as_value());
	swf::call_method(handler, &env, as_value(static_cast<as_object*>(this)), 1, env.get_top_index());
}

void edit_text_character::set_focus()
{
	root* r = get_root();
	// Done before the focus check, so a field that already has focus still becomes the root's
	// active entity again.
	if (r != nullptr)
		r->set_active_entity(this);
	if (m_has_focus)
		return;
	call_focus_handler("onSetFocus");
	if (r != nullptr)
		r->get_keypress_listener().add(this);
	m_has_focus = true;
	// Counted after onSetFocus has run, so the cursor lands at the end of whatever text the
	// handler left, in characters rather than bytes.
	m_cursor = m_text.utf8_length();
	format_text(false);
}

void edit_text_character::kill_focus()
{
	if (!m_has_focus)
		return;
	call_focus_handler("onKillFocus");
	m_has_focus = false;
	// Undoes the add in set_focus; otherwise the field would stay registered for key presses after
	// losing focus.
	if (root* r = get_root())
		r->get_keypress_listener().remove(this);
	format_text(false);
}

// A script or the bound variable may have shortened the text since the last key, so edits call
// this before turning the cursor into a byte offset. Returns the length in characters.
int edit_text_character::clamp_cursor()
{
	const int length = m_text.utf8_length();
	if (m_cursor > length)
		m_cursor = length;
	if (m_cursor < 0)
		m_cursor = 0;
	return length;
}

void edit_text_character::edit_with_key(int key)
{
	// Intended: corrupted data: the cursor counts characters and edits remove whole ones; by bytes, a backspace after an
	// accented letter left half of it in the text.
	const int length = clamp_cursor();
	switch (key)
	{
	case KEY_BACKSPACE:
		if (m_cursor > 0)
		{
			// The span runs from the start of the character before the cursor to the cursor. In
			// "né" with the cursor at 2, that is bytes 1 to 3, so both bytes of the accented
			// letter go.
			const int start = byte_offset(m_text, m_cursor - 1);
			const rt_string edited = text_with_bytes_replaced(m_text, start, byte_offset(m_text, m_cursor) - start, "");
			--m_cursor;
			set_text_value(edited, false);
		}
		return;
	case KEY_DELETE:
		if (m_cursor < length)
		{
			const int start = byte_offset(m_text, m_cursor);
			set_text_value(text_with_bytes_replaced(m_text, start, byte_offset(m_text, m_cursor + 1) - start, ""), false);
		}
		return;
	case KEY_LEFT:
		if (m_cursor > 0)
			--m_cursor;
		break;
	case KEY_RIGHT:
		if (m_cursor < length)
			++m_cursor;
		break;
	case KEY_PAGE_DOWN:
	case KEY_HOME:
	case KEY_UP:
		m_cursor = 0;
		break;
	case KEY_PAGE_UP:
	case KEY_END:
	case KEY_DOWN:
		m_cursor = length;
		break;
	default:
		type_character(uint32_t(key));
		return;
	}
	// Reached when just the cursor has moved. The editing keys return earlier, as set_text_value
	// already lays out the changed text through set_text.
	format_text(false);
}

void edit_text_character::type_character(uint32_t character)
{
	clamp_cursor();
	char typed[8] = {};
	int used = 0;
	encode_unicode_character(typed, &used, character);
	typed[used] = 0;
	const rt_string edited = text_with_bytes_replaced(m_text, byte_offset(m_text, m_cursor), 0, typed);
	// One step per character, however many bytes it took: typing "é" at 1 in "ab" gives "aéb" with
	// the cursor at 2. If the maximum length cuts the text, the cursor may pass its end until
	// clamp_cursor runs at the next key.
	++m_cursor;
	set_text_value(edited, false);
}

// ---- Mouse.

character* edit_text_character::get_topmost_mouse_entity(float x, float y)
{
	if (!get_visible())
		return nullptr;
	point local;
	// The point comes in the parent's space, so it is taken back through the field's matrix before
	// the test against the definition's bounds, which are in the field's own space.
	m_matrix->transform_by_inverse(&local, point(x, y));
	return m_def->m_bounds.point_test(local.m_x, local.m_y) ? this : nullptr;
}

// ---- Format.

edit_text_character::text_attributes edit_text_character::get_field_attributes() const
{
	text_attributes a;
	a.m_font = m_font;
	// Truncated; a height a script made out of range (or not a number) is held at the range's ends.
	const float h = m_text_height;
	// 2147483520 is the largest float below 2^31, so the final cast stays in range. The h == h
	// test fails for not-a-number alone, which gives 0.
	a.m_size = h >= 2147483520.0f ? INT32_MAX : h <= -2147483520.0f ? -INT32_MAX : h == h ? int32_t(h) : 0;
	a.m_color = m_color;
	a.m_underline = false;
	return a;
}

void edit_text_character::get_text_format(as_object* format) const
{
	format->set_member("leftMargin", as_value(m_left_margin * 0.05));
	format->set_member("indent", as_value(m_indent * 0.05));
	format->set_member("rightMargin", as_value(m_right_margin * 0.05));
	format->set_member("leading", as_value(m_leading * 0.05));
	// Unlike textColor, this number carries alpha in its top byte, so opaque colours come out
	// negative: opaque red, 0xFFFF0000, is -65536. reset_format drops that byte again and sets an
	// opaque colour.
	const uint32_t argb = uint32_t(m_color.m_a) << 24 | uint32_t(m_color.m_r) << 16 | uint32_t(m_color.m_g) << 8 |
	                      uint32_t(m_color.m_b);
	format->set_member("color", as_value(int(int32_t(argb))));
	format->set_member("size", as_value(m_text_height * 0.05));
	for (const alignment_name& a : k_alignments)
		if (a.m_alignment == m_alignment)
			format->set_member("align", as_value(a.m_name));
	if (m_font != nullptr)
	{
		format->set_member("font", as_value(m_font->m_name));
		format->set_member("bold", as_value(m_font->m_is_bold));
		format->set_member("italic", as_value(m_font->m_is_italic));
	}
}

void edit_text_character::reset_format(as_object* format)
{
	as_value v;
	struct length_member
	{
		const char* m_name;
		float* m_field;
	};
	const length_member lengths[] = {{"leftMargin", &m_left_margin}, {"indent", &m_indent},
	                                 {"rightMargin", &m_right_margin}, {"leading", &m_leading},
	                                 {"size", &m_text_height}};
	// Members the format lacks leave their fields untouched. Lengths arrive in pixels and are kept
	// in twips: a size of 12 is stored as 240.
	for (const length_member& l : lengths)
		if (format->get_member(l.m_name, &v))
			*l.m_field = float(v.to_number() * 20.0);
	if (format->get_member("color", &v))
		m_color = color_from_number(v);
	// The comparison is case-sensitive, and a name outside the table keeps the present alignment.
	if (format->get_member("align", &v))
		for (const alignment_name& a : k_alignments)
			if (std::strcmp(v.to_string(), a.m_name) == 0)
				m_alignment = a.m_alignment;

	// The current font supplies the defaults, so a format that sets just "bold" keeps the name and
	// the italic flag.
	rt_string name = m_font != nullptr ? m_font->m_name : rt_string("Times New Roman");
	bool bold = m_font != nullptr && m_font->m_is_bold;
	bool italic = m_font != nullptr && m_font->m_is_italic;
	if (format->get_member("font", &v))
		name = v.to_tu_string();
	if (format->get_member("bold", &v))
		bold = v.to_bool();
	if (format->get_member("italic", &v))
		italic = v.to_bool();
	const bool same = m_font != nullptr && m_font->m_name == name && m_font->m_is_bold == bold &&
	                  m_font->m_is_italic == italic;
	if (!same)
	{
		// An exported font is restyled in place: every field that shows it changes with it.
		font* exported = cast_to<font>(find_exported_resource(name));
		m_font = exported != nullptr ? exported : new font(get_player());
		m_font->m_name = name;
		m_font->m_is_bold = bold;
		m_font->m_is_italic = italic;
	}
	format_text(false);
}

// ---- Drawing.

character* edit_text_character::find_filter_owner()
{
	// The nearest holder wins: the field's own filters hide those of its ancestors, and lists from
	// different levels are not combined.
	if (m_effect->m_filters.size() > 0)
		return this;
	for (character* c = get_parent(); c != nullptr; c = c->get_parent())
		if (c->m_effect->m_filters.size() > 0)
			return c;
	return nullptr;
}

const array<filter>* edit_text_character::find_filters()
{
	character* owner = find_filter_owner();
	return owner != nullptr ? &owner->m_effect->m_filters : nullptr;
}

void edit_text_character::display_filtered_copies(bool* plain_suppressed)
{
	const array<filter>* filters = find_filters();
	// Runs from the last filter to the first, so the first one's copy is drawn over the others.
	// Glow and shadow then lie beneath the plain text, whereas a blur takes its place.
	for (int i = filters != nullptr ? filters->size() - 1 : -1; i >= 0; --i)
	{
		const filter& f = (*filters)[i];
		matrix local;
		switch (f.m_id)
		{
		case filter::GLOW:
		{
			rgba color = drawn_colour(f.glow_color);
			// Strength counts in tenths and the result is capped: strength 10 keeps an alpha of
			// 128, and strength 20 turns 200 into 400, held at 255.
			const int alpha = int(f.strength * 0.1f * float(color.m_a));
			color.m_a = uint8_t(alpha > 254 ? 255 : alpha);
			if (color.m_a == 0)
				break;
			// The filtered glyph image has a margin on each side but is drawn from the same
			// corner, so it is moved back by one margin. With a blur of 4 it is 8 pixels larger
			// and shifts by -80 twips.
			local.concatenate_translation(-float(int(f.blur_x)) * 20.0f, -float(int(f.blur_y)) * 20.0f);
			// A glow has a single radius in the atlas, so the larger blur is used.
			const float radius = f.blur_x > f.blur_y ? f.blur_x : f.blur_y;
			display_glyph_records(local, this, m_text_glyph_records, m_def->get_movie(), &color,
			                      uint8_t(unsigned(radius)), 0, 0);
			break;
		}
		case filter::DROP_SHADOW:
		{
			// Margin correction and shadow offset in one shift, with the angle in radians. Blur 4,
			// angle 0 and distance 5 give (-4 + 5) x 20 = 20 across and -80 down.
			const double dx = (-std::trunc(double(f.blur_x)) + std::cos(double(f.angle)) * f.distance) * 20.0;
			const double dy = (-std::trunc(double(f.blur_y)) + std::sin(double(f.angle)) * f.distance) * 20.0;
			local.concatenate_translation(float(dx), float(dy));
			const rgba color = drawn_colour(f.drop_shadow_color);
			display_glyph_records(local, this, m_text_glyph_records, m_def->get_movie(), &color, 0,
			                      uint8_t(int(f.blur_x)), uint8_t(int(f.blur_y)));
			break;
		}
		case filter::BLUR:
		{
			const uint8_t bx = uint8_t(unsigned(f.blur_x));
			const uint8_t by = uint8_t(unsigned(f.blur_y));
			if (bx == 0 && by == 0)
				break;
			local.concatenate_translation(-float(bx) * 20.0f, -float(by) * 20.0f);
			// No override colour, so the blurred copy keeps the colours of its runs.
			display_glyph_records(local, this, m_text_glyph_records, m_def->get_movie(), nullptr, 0, bx, by);
			*plain_suppressed = true;
			break;
		}
		default:
			break;
		}
	}
}

void edit_text_character::display()
{
	if (!is_visible())
		return;
	const rect& b = m_def->m_bounds;
	if (m_def->m_border)
	{
		render::set_matrix(get_world_matrix());
		render::fill_style_color(0, m_background_color);
		// A triangle strip needs its corners in zigzag order, two above and two below; the outline
		// further down goes round them and repeats the first to close.
		const float area[] = {b.m_x_min, b.m_y_min, b.m_x_max, b.m_y_min, b.m_x_min, b.m_y_max, b.m_x_max, b.m_y_max};
		render::draw_mesh_strip(area, 4);
		render::line_style_color(rgba(0, 0, 0, 255));
		render::line_style_width(0.0f);
		const float outline[] = {b.m_x_min, b.m_y_min, b.m_x_max, b.m_y_min, b.m_x_max,
		                         b.m_y_max, b.m_x_min, b.m_y_max, b.m_x_min, b.m_y_min};
		render::draw_line_strip(outline, 5);
	}
	// The filter engine, where a host made one, owns filtered drawing; without it the field draws its filters.
	bool plain_suppressed = false;
	if (filter_engine::s_instance == nullptr)
		display_filtered_copies(&plain_suppressed);
	if (!plain_suppressed)
		display_glyph_records(matrix::identity, this, m_text_glyph_records, m_def->get_movie(), nullptr, 0, 0, 0);
	if (m_has_focus)
	{
		// Set again because drawing the glyph runs may have left a glyph's own matrix in the
		// renderer.
		render::set_matrix(get_world_matrix());
		render::line_style_color(rgba(255, 0, 0, 255));
		render::line_style_width(40.0f);
		const float cursor[] = {m_cursor_x, m_cursor_y, m_cursor_x, m_cursor_y + m_text_height};
		render::draw_line_strip(cursor, 2);
	}
	do_display_callback();
}

// ---- Natives.

builtin_table edit_text_methods()
{
	static const builtin_entry k_methods[] = {
		{"setTextFormat", set_textformat, 0},
		{"getTextFormat", get_textformat, 0},
	};
	return make_builtin_table(k_methods);
}

void as_global_textfield_ctor(const fn_call& fn)
{
	player* owner = fn.get_player();
	if (owner == nullptr || fn.result == nullptr)
		return;
	// A field made by script starts from a fresh definition of its own and has no parent, so
	// find_variable_owner gives null for it.
	smart_ptr<edit_text_character_def> def(new edit_text_character_def(owner, 0, 0));
	fn.result->set_as_object(new edit_text_character(owner, nullptr, def.get_ptr(), 0));
}

void get_textformat(const fn_call& fn)
{
	edit_text_character* field = cast_to<edit_text_character>(fn.this_ptr);
	if (field == nullptr || fn.result == nullptr)
		return;
	// The TextFormat constructor puts a new object into fn.result, which the field then fills. It
	// is called with no arguments, so those given to getTextFormat are not taken as format
	// settings.
	as_global_textformat_ctor(fn_call(fn.result, nullptr, as_value(), fn.env, 0, fn.first_arg_bottom_index));
	if (as_object* format = fn.result->to_object())
		field->get_text_format(format);
}

void set_textformat(const fn_call& fn)
{
	edit_text_character* field = cast_to<edit_text_character>(fn.this_ptr);
	// Just the form with a single format is handled; a call with any other number of arguments
	// does nothing.
	if (field == nullptr || fn.nargs != 1)
		return;
	as_object* format = fn.arg(0).to_object();
	if (format != nullptr && format->is(AS_TEXTFORMAT))
		field->reset_format(format);
}
} // namespace swf
