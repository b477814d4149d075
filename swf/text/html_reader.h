// The HTML subset of text fields: paragraphs, font face, colour and size, bold, italic, underline and
// inline images; everything else is dropped.
#ifndef SWF_TEXT_HTML_READER_H
#define SWF_TEXT_HTML_READER_H

#include "base/array.h"
#include "base/hash.h"
#include "base/hash_functors.h"
#include "base/rt_string.h"
#include "base/rt_stringi.h"
#include "text/edit_text_character.h"

namespace swf
{
class html_reader
{
public:
	typedef hash<rt_stringi, rt_string, stringi_hash_functor> attribute_table;

	//! Lays the field's whole text out as runs of the formats its tags ask for.
	void parse(edit_text_character* field);
	//! Splits the inside of a tag into its name (under "name") and its quoted attributes; false for a
	//! closing tag or a value without its quotes.
	static bool parse_tag(attribute_table& attributes, const char* tag, int length);

private:
	void apply_tag(edit_text_character* field, const attribute_table& attributes, int* paragraphs);
	void apply_font(edit_text_character* field, const attribute_table& attributes,
	                edit_text_character::text_attributes& format) const;

	array<edit_text_character::text_attributes> m_format_stack;
};

//! "#" and hexadecimal digits read from the last; any other text as a decimal number.
int html_color_value(const char* text);
} // namespace swf

#endif
