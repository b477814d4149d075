// Text field layout: glyph runs with line breaks, word wrap at the last space, alignment, baselines from
// the font's metrics, the cursor position and the text's extent.
#include "text/edit_text_character.h"

#include "base/log.h"
#include "base/utf8.h"
#include "display/render_handler.h"
#include "player/bitmap_character_def.h"
#include "player/bitmap_tags.h"
#include "player/player.h"
#include "text/html_reader.h"

#include <cstring>

namespace swf
{
namespace
{
// In the units of the field's bounds, twenty to a pixel, so 80 is 4 pixels. The wrap limit and the
// alignment shift both subtract it and must agree: a line that wraps at the limit would otherwise
// not line up with the edge it is aligned to.
const float k_right_gutter = 80.0f;
const int k_max_missing_glyph_messages = 10;

//! Glyphs a font lacks are reported only the first few times in the process, whichever they are.
bool may_report_missing_glyph()
{
	// Shared by all fields for the life of the process. The caller asks only after a glyph lookup
	// has failed, so found glyphs don't use up the allowance.
	static int s_log_count = 0;
	if (s_log_count >= k_max_missing_glyph_messages)
		return false;
	++s_log_count;
	return true;
}

//! The scale of a run's glyphs: the em square at the run's size, 20 times finer for a font with zones.
float run_scale(const edit_text_character::text_attributes& a)
{
	// A run of size 240 gives 240 / 1024 = 0.234, or 0.0117 when the font has zones.
	float s = float(a.m_size) / 1024.0f;
	if (a.m_font != nullptr && a.m_font->has_zones())
		s *= 0.05f;
	return s;
}

// A negative indent can pull a line left of its margin but not past the field's edge: indent -100
// with margin 40 starts at 0.
float left_start(float indent, float left_margin)
{
	return indent + left_margin > 0.0f ? indent + left_margin : 0.0f;
}
} // namespace

void edit_text_character::reset_bounding_box(float x, float y)
{
	m_text_bounding_box.set_to_point(x, y);
}

// Shifts every run from first_record to the end of the array, so a line's last run must be pushed
// before the call and the next line's run must not be. line_end_x is measured from the field's
// edge. With a width of 2000, no right margin and a line ending at 1200, the shift is 2000 - 1200
// - 80 = 720, or 360 when centred. An alignment byte past justify shifts like right.
void edit_text_character::align_line(edit_text_character_def::alignment alignment, int first_record,
                                     float line_end_x)
{
	if (alignment == edit_text_character_def::ALIGN_LEFT)
		return;
	float shift = m_def->m_bounds.width() - m_right_margin - line_end_x - k_right_gutter;
	if (alignment == edit_text_character_def::ALIGN_CENTER)
		shift *= 0.5f;
	else if (alignment == edit_text_character_def::ALIGN_JUSTIFY)
		shift = 0.0f;
	for (int i = first_record; i >= 0 && i < m_text_glyph_records.size(); ++i)
		if (m_text_glyph_records[i].m_has_x_offset)
			m_text_glyph_records[i].m_x_offset += shift;
	m_cursor_x += shift;
}

// Rebuilds all runs from scratch. The pen and line state are cleared first because the append
// methods continue from them, which is how several runs come to share a line. Without a font the
// field ends up with no runs.
void edit_text_character::format_text(bool html)
{
	m_text_glyph_records.resize(0);
	reset_bounding_box(0.0f, 0.0f);
	m_pen_x = 0.0f;
	m_pen_y = 0.0f;
	m_line_start = 0;
	m_break_record = 0;
	m_break_glyph = -1;
	if (m_font == nullptr)
		return;
	if (html)
	{
		html_reader reader;
		reader.parse(this);
	}
	else
		append_text(m_text, get_field_attributes(), false);
	// Intended: wrong result: the last line's end is measured from the field's edge, as for lines ended by a break or a wrap; measured by the pen alone, a right-aligned line with a left margin or indent ran past the right edge by them.
	align_line(m_alignment, m_line_start, m_pen_x + left_start(m_indent, m_left_margin));

	// Centres the stacked lines on the middle of the first one. With baselines 240 and 480 and a
	// height of 240, the shift is 240 - 120 - 240 = -120, giving 120 and 360. It is computed
	// before the loop, which also moves the first run.
	if (!m_def->m_multiline && m_text_glyph_records.size() > 1)
	{
		float lowest = 0.0f;
		for (int i = 0; i < m_text_glyph_records.size(); ++i)
			if (m_text_glyph_records[i].m_has_y_offset && m_text_glyph_records[i].m_y_offset > lowest)
				lowest = m_text_glyph_records[i].m_y_offset;
		const text_glyph_record& first = m_text_glyph_records[0];
		const float shift = first.m_y_offset - first.m_text_height / 2.0f - lowest / 2.0f;
		for (int i = 0; i < m_text_glyph_records.size(); ++i)
			if (m_text_glyph_records[i].m_has_y_offset)
				m_text_glyph_records[i].m_y_offset += shift;
	}
}

// Keeps runs of different heights on one baseline, the lowest that any of them needs. If text
// stands at 240 and the next run needs 600, the text moves to 600; if the next run needs only 200,
// it gets 240.
float edit_text_character::join_line(float baseline)
{
	if (m_text_glyph_records.size() == 0)
		return baseline;
	const float last = m_text_glyph_records.back().m_y_offset;
	if (baseline <= last)
		return last;
	// Exact comparison works because runs on one line were given the very same value.
	for (int i = m_text_glyph_records.size() - 1; i >= 0 && m_text_glyph_records[i].m_y_offset == last; --i)
		m_text_glyph_records[i].m_y_offset = baseline;
	return baseline;
}

text_glyph_record edit_text_character::start_record(const text_attributes& a, float x, float y)
{
	text_glyph_record r;
	r.m_font = a.m_font;
	r.m_color = a.m_color;
	r.m_underline = a.m_underline;
	r.m_x_offset = x;
	r.m_y_offset = y;
	r.m_text_height = float(a.m_size);
	r.m_has_x_offset = true;
	r.m_has_y_offset = true;
	r.m_font_required = true;
	return r;
}

// Expects the glyph that did not fit as the last one in pending, and end to include its advance.
// On return, pending is the new line's run, still outside the array, and x and y stand behind the
// glyphs moved into it.
void edit_text_character::wrap_line(text_glyph_record& pending, const text_attributes& a, float line_step, float end,
                                    float& x, float& y)
{
	m_text_glyph_records.push_back(pending);
	// Continuation lines start at the margin alone; the indent applies only after a real line
	// break.
	x = m_left_margin;
	y += line_step;
	pending = start_record(a, x, y);
	text_glyph_record& last = m_text_glyph_records.back();
	// With "ab cd", each glyph 100 wide and d not fitting, the break glyph is 2. The space is
	// dropped, c and d move down, and end falls from 500 to 200, the width of "ab" that alignment
	// needs.
	if (m_break_glyph != -1)
	{
		const bool break_in_last = m_break_record == m_text_glyph_records.size() - 1;
		if (m_break_record >= 0 && m_break_record < m_text_glyph_records.size() &&
		    m_break_glyph < m_text_glyph_records[m_break_record].m_glyphs.size())
			end -= m_text_glyph_records[m_break_record].m_glyphs[m_break_glyph].m_advance;
		const int first_moved = break_in_last ? m_break_glyph + 1 : 0;
		for (int i = first_moved; i < last.m_glyphs.size(); ++i)
		{
			pending.m_glyphs.push_back(last.m_glyphs[i]);
			end -= last.m_glyphs[i].m_advance;
			x += last.m_glyphs[i].m_advance;
		}
		last.m_glyphs.resize(break_in_last ? m_break_glyph : 0);
	}
	else if (last.m_glyphs.size() > 0)
	{
		// With no break opportunity on the line, the word is split before the glyph that
		// overflowed.
		const glyph moved = last.m_glyphs.back();
		last.m_glyphs.pop_back();
		pending.m_glyphs.push_back(moved);
		end -= moved.m_advance;
		x += moved.m_advance;
	}
	align_line(m_alignment, m_line_start, end);
	// The index pending will get once it is pushed. Clearing the break glyph keeps the next wrap
	// from using a space of the finished line.
	m_line_start = m_break_record = m_text_glyph_records.size();
	m_break_glyph = -1;
}

void edit_text_character::append_text(const rt_string& text, const text_attributes& a, bool html)
{
	font* f = a.m_font.get_ptr();
	if (f == nullptr)
		return;
	const float scale = run_scale(a);
	// Intended: wrong result: a face with no units per em (bitmap strikes only) takes the run's size as its line height; dividing by its 0 units made every position not-a-number.
	const float units_per_em = f->get_units_per_em();
	float line_height = units_per_em > 0.0f ? f->get_height() / units_per_em * float(a.m_size) : 0.0f;
	if (line_height == 0.0f)
		line_height = float(a.m_size);
	const float line_step = line_height + m_leading + scale * f->m_leading;

	// The pen's y marks the line's top, and the baseline lies below it by the size and the font's
	// metrics.
	const float baseline = join_line(m_pen_y + float(a.m_size) + scale * (f->m_leading - f->m_descent));
	const float x0 = m_pen_x + left_start(m_indent, m_left_margin);
	text_glyph_record pending = start_record(a, x0, baseline);
	m_cursor_x = x0;
	m_cursor_y = baseline;
	float x = x0;
	float y = baseline;
	const float wrap_limit = m_def->m_bounds.width() - m_right_margin - k_right_gutter;
	const int pixel_size = int(float(a.m_size) * 0.05f);

	int previous = -1;
	int index = 0;
	const char* cursor = text.c_str();
	for (;;)
	{
		uint32_t c = decode_next_unicode_character(&cursor);
		if (c == 0)
			break;
		// Intended: wrong result: a pair's adjustment goes into the left glyph's advance (or the run's start) as well as the layout pen; in the pen alone it moved the cursor and the wrap but never the drawn glyphs.
		const float kerning = f->get_kerning_adjustment(previous, int(c)) * scale;
		x += kerning;
		if (pending.m_glyphs.size() > 0)
			pending.m_glyphs.back().m_advance += kerning;
		else
			pending.m_x_offset += kerning;
		previous = int(c);
		if (c == 10 || c == 13)
		{
			m_text_glyph_records.push_back(pending);
			align_line(m_alignment, m_line_start, x);
			x = left_start(m_indent, m_left_margin);
			y += line_step;
			pending = start_record(a, x, y);
			m_line_start = m_break_record = m_text_glyph_records.size();
			m_break_glyph = -1;
			continue;
		}
		if (c == 8)
		{
			if (pending.m_glyphs.size() > 0)
			{
				// The glyph stays in the run with no advance, so the next one is drawn over it. A
				// second backspace subtracts 0.
				x -= pending.m_glyphs.back().m_advance;
				pending.m_glyphs.back().m_advance = 0.0f;
			}
			continue;
		}
		float factor = 1.0f;
		bool break_opportunity = false;
		if (c == 0x11)
		{
			// Becomes a space of zero width that still allows a wrap, while the non-breaking forms
			// below become ordinary-width spaces that don't.
			c = ' ';
			factor = 0.0f;
			break_opportunity = true;
		}
		else if (c == ' ')
			break_opportunity = true;
		else if (c == 0xA0)
			c = ' ';
		else if (c == '&' && html && std::strncmp(cursor, "nbsp;", 5) == 0)
		{
			cursor += 5;
			c = ' ';
		}
		if (break_opportunity)
		{
			// Both indices are where this glyph is about to land, as neither the run nor the glyph
			// has been pushed yet.
			m_break_record = m_text_glyph_records.size();
			m_break_glyph = pending.m_glyphs.size();
		}

		glyph g;
		if (!f->get_glyph(&g, uint16_t(c), pixel_size) && may_report_missing_glyph())
		{
			log_error("edit_text_character::display() -- missing glyph for char %d -- make sure character shapes "
			          "for font %s are being exported into your SWF file!\n",
			          int(c), f->m_name.c_str());
		}
		g.m_code = uint16_t(c);
		g.m_advance = scale * g.m_advance * factor;
		g.m_fontsize = pixel_size;
		pending.m_glyphs.push_back(g);
		const float advance = g.m_advance;

		// A glyph that ends exactly on the limit wraps too. Captured fields never wrap.
		if (x + advance < wrap_limit || m_def->m_captured)
			x += advance;
		else
			wrap_line(pending, a, line_step, x + advance, x, y);

		// The last character before the cursor leaves its end position here; a cursor at 0 keeps
		// the run's start.
		if (index < m_cursor)
		{
			m_cursor_x = x;
			m_cursor_y = y;
		}
		m_text_bounding_box.expand_to_point(x, y + scale * f->m_descent);
		++index;
	}
	m_cursor_x += scale * f->m_leading;
	m_cursor_y += scale * (f->m_descent - f->m_leading) - float(a.m_size);
	// Pushed even when empty, so an empty text still yields one run. Its line is left unaligned
	// because more runs may follow; format_text aligns the last line.
	m_text_glyph_records.push_back(pending);
	// The pen excludes the left start that x0 includes. After a line break x restarts at the left
	// start, so the difference brings the pen back to 0 plus whatever follows.
	m_pen_x += x - x0;
	m_pen_y += y - baseline;
}

void edit_text_character::append_image(const rt_string& name, int width, int height)
{
	smart_ptr<bitmap_info> image;
	// An exported bitmap wins over the host's loader, which receives the requested size before the
	// image's own size replaces values below 1.
	character_def* exported = find_exported_resource(name);
	if (exported != nullptr && exported->is(BITMAP_CHARACTER))
		image = static_cast<bitmap_character_def*>(exported)->get_bitmap_info();
	else if (texture_loader_callback loader = get_texture_loader_callback())
		if (zaz::video::ITexture* texture = loader(name.c_str(), width, height))
			image = render::create_bitmap_info_texture(texture);
	if (image == nullptr)
		return;
	if (width < 1)
		width = image->get_width();
	if (height < 1)
		height = image->get_height();
	glyph g;
	g.m_kind = glyph::INLINE_IMAGE;
	g.m_glyph_index = -1;
	g.m_code = 0xFFFF;
	g.m_advance = float(width) * 20.0f;
	g.m_bounds.m_x_max = float(width) * 20.0f;
	g.m_bounds.m_y_max = float(height) * 20.0f;
	g.m_bitmap_info = image;
	g.m_fontsize = 1024;

	text_glyph_record r;
	r.m_x_offset = m_pen_x + left_start(m_indent, m_left_margin);
	// The image stands on the baseline: one 30 pixels high needs 600, and text before it on the
	// line at 240 is moved down to match.
	r.m_y_offset = join_line(m_pen_y + float(height) * 20.0f);
	r.m_font_required = false;
	r.m_text_height = 1024.0f;
	r.m_has_x_offset = true;
	r.m_has_y_offset = true;
	r.m_glyphs.push_back(g);
	m_text_glyph_records.push_back(r);
	m_pen_x += float(width) * 20.0f;
}
} // namespace swf
