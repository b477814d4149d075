// Reading a field's HTML text into formatted runs. Tags of any length are read in place: nothing is
// copied into fixed buffers.
#include "text/html_reader.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace swf
{
namespace
{
// Turns a field's HTML text into runs appended back to the field, with a stack of formats whose
// top applies to the text being read. parse walks the text once, passing an opening tag through
// parse_tag into a table of attributes and then to apply_tag, which may push a changed copy of the
// top format. A closing tag pops one format, and text between tags is appended with whatever is on
// top. Sizes are computed as doubles in twips, 20 to the pixel, and clamped to the int range at
// the end.
rt_string substring(const char* start, int length)
{
	return rt_string(start, length);
}

int hex_digit(char c)
{
	if (c >= '0' && c <= '9')
		return c - '0';
	if (c >= 'a' && c <= 'f')
		return c - 'a' + 10;
	if (c >= 'A' && c <= 'F')
		return c - 'A' + 10;
	return 0;
}

//! A size in twips.
// Intended: wrong result: saturated rather than wrapped, as sizes come from the movie's text.
int saturated(double twips)
{
	return twips > 2147483647.0 ? 2147483647 : twips < -2147483647.0 ? -2147483647 : int(twips);
}

double twips(long pixels)
{
	// Multiplied as a double so that a huge number reaches saturated() without overflowing: 12
	// gives 240.
	return std::trunc(double(pixels) * 20.0);
}
} // namespace

int html_color_value(const char* text)
{
	if (text[0] != '#')
		return int(std::strtol(text, nullptr, 10));
	// Digits taken from the last one up.
	// Intended: wrong result: only the last eight digits are read; a ninth shifted past the colour word.
	uint32_t value = 0;
	const int digits = int(std::strlen(text + 1));
	// text[0] is the '#', so text[digits] is the last digit and lands in the low four bits:
	// "#ff8000" gives 0xff8000. A character that is not a hexadecimal digit counts as 0.
	for (int i = 0; i < digits && i < 8; ++i)
		value |= uint32_t(hex_digit(text[digits - i])) << (4 * i);
	return int(value);
}

bool html_reader::parse_tag(attribute_table& attributes, const char* tag, int length)
{
	if (length > 0 && tag[0] == '/')
		return false;
	const char* end = tag + length;
	const char* space = static_cast<const char*>(std::memchr(tag, ' ', size_t(length)));
	const char* slash = static_cast<const char*>(std::memchr(tag, '/', size_t(length)));
	// The name ends at the first space, or without one at a slash, so "br/" is named "br".
	const char* name_end = space != nullptr ? space : slash != nullptr ? slash : end;
	attributes.set("name", substring(tag, int(name_end - tag)));

	const char* from = tag;
	for (;;)
	{
		const char* equals = static_cast<const char*>(std::memchr(from, '=', size_t(end - from)));
		if (equals == nullptr)
			return true;
		// Walks back from '=' to the preceding space, or to the start of the tag, to find the
		// attribute's name.
		const char* name_start = equals;
		while (name_start > tag && name_start[-1] != ' ')
			--name_start;
		const char* quote = equals + 1;
		while (quote < end && *quote != '"' && *quote != '\'')
			++quote;
		if (quote >= end)
			return false;
		// The value ends at the same kind of quote that opened it, so a double-quoted value may
		// hold an apostrophe.
		const char* close = static_cast<const char*>(std::memchr(quote + 1, *quote, size_t(end - quote - 1)));
		if (close == nullptr)
			return false;
		attributes.set(substring(name_start, int(equals - name_start)), substring(quote + 1, int(close - quote - 1)));
		// Resumes behind the closing quote, so an '=' inside a value is not taken for another
		// attribute.
		from = close + 1;
	}
}

void html_reader::apply_font(edit_text_character* field, const attribute_table& attributes,
                             edit_text_character::text_attributes& format) const
{
	rt_string value;
	if (attributes.get("face", &value))
	{
		// A new font object, since the current one is shared with the formats on the stack and
		// renaming it would change them too.
		smart_ptr<font> face(new font(field->get_player()));
		if (format.m_font != nullptr)
			face->copy_from(format.m_font.get_ptr());
		face->m_name = value;
		format.m_font = face;
	}
	if (attributes.get("color", &value) && value.size() > 0)
	{
		// The low 24 bits are split into red, green and blue; anything above them is dropped and
		// the colour is opaque.
		const uint32_t rgb = uint32_t(html_color_value(value.c_str()));
		format.m_color = rgba(uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), 255);
	}
	if (attributes.get("size", &value) && value.size() > 0)
	{
		// Relative sizes start from the enclosing format. With 240 twips current, "150%" gives
		// 360, "+2" gives 280 and "-2" gives 200, while a plain "12" is 240 whatever the current
		// size. A plain number that is not positive leaves the size alone.
		const int current = m_format_stack.back().m_size;
		const char* text = value.c_str();
		if (std::strchr(text, '%') != nullptr)
		{
			const rt_string number = substring(text, value.size() - 1);
			format.m_size = saturated(std::trunc(double(current) * double(std::strtol(number.c_str(), nullptr, 10)) / 100.0));
		}
		else if (text[0] == '+')
			format.m_size = saturated(double(current) + twips(std::strtol(text + 1, nullptr, 10)));
		else if (text[0] == '-')
			format.m_size = saturated(double(current) - twips(std::strtol(text + 1, nullptr, 10)));
		else
		{
			const long v = std::strtol(text, nullptr, 10);
			if (v > 0)
				format.m_size = saturated(twips(v));
		}
	}
}

void html_reader::apply_tag(edit_text_character* field, const attribute_table& attributes, int* paragraphs)
{
	rt_string name;
	attributes.get("name", &name);
	// A copy: changes to it affect the following text once it is pushed.
	edit_text_character::text_attributes format = m_format_stack.back();
	if (name == "p")
	{
		// The break goes before a paragraph, not after it, so the first one adds no empty line and
		// the last leaves none behind.
		if ((*paragraphs)++ > 0)
			field->append_text("\n", m_format_stack.back(), true);
	}
	else if (name == "font")
	{
		apply_font(field, attributes, format);
		m_format_stack.push_back(format);
	}
	else if (name == "b" || name == "i")
	{
		// The same face in another style: outlines of the face are still its glyphs when no provider has
		// the style.
		smart_ptr<font> styled(new font(field->get_player()));
		if (format.m_font != nullptr)
		{
			styled->copy_from(format.m_font.get_ptr());
			styled->copy_glyphs_from(format.m_font.get_ptr());
		}
		(name == "b" ? styled->m_is_bold : styled->m_is_italic) = true;
		format.m_font = styled;
		m_format_stack.push_back(format);
	}
	else if (name == "u")
	{
		format.m_underline = true;
		m_format_stack.push_back(format);
	}
	else if (name == "img")
	{
		rt_string src, width, height;
		attributes.get("src", &src);
		attributes.get("width", &width);
		attributes.get("height", &height);
		field->append_image(src, int(std::strtol(width.c_str(), nullptr, 10)),
		                    int(std::strtol(height.c_str(), nullptr, 10)));
	}
}

void html_reader::parse(edit_text_character* field)
{
	// Held in a local for the whole walk, because start and the tag pointers point into it while
	// the field is being appended to.
	const rt_string text = field->get_text();
	if (text.size() == 0)
		return;
	m_format_stack.push_back(field->get_field_attributes());
	const char* start = text.c_str();
	const int length = text.size();
	int paragraphs = 0;
	int p = 0;
	while (p < length)
	{
		if (start[p] == '<')
		{
			// A '<' that is never closed ends the reading, and the rest of the text is not shown.
			const char* close = static_cast<const char*>(std::memchr(start + p, '>', size_t(length - p)));
			if (close == nullptr || p + 1 >= length)
				break;
			if (start[p + 1] == '/')
			{
				// The field's own format at the bottom is never popped, so back() stays valid even
				// with surplus closing tags.
				if (m_format_stack.size() > 1)
					m_format_stack.pop_back();
			}
			else
			{
				attribute_table attributes;
				// The result is not tested: a tag with an unquoted value still applies with its
				// name and the attributes read before that value.
				parse_tag(attributes, start + p + 1, int(close - start) - p - 1);
				apply_tag(field, attributes, &paragraphs);
			}
			p = int(close - start) + 1;
			continue;
		}
		// The character at p is not '<' here, so the run holds at least one character and the loop
		// moves on.
		const char* next = static_cast<const char*>(std::memchr(start + p, '<', size_t(length - p)));
		const int end = next != nullptr ? int(next - start) : length;
		field->append_text(substring(start + p, end - p), m_format_stack.back(), true);
		p = end;
	}
	// Emptied so that the next parse starts with its own field's format at the bottom.
	m_format_stack.resize(0);
}
} // namespace swf
