// UTF-8 decoder and encoder of the player, including the 5- and 6-byte forms of early UTF-8.
#include "base/utf8.h"

namespace swf
{
namespace
{
struct sequence_form
{
	unsigned char lead_mask;   // bits that identify the lead byte
	unsigned char lead_value;  // their value
	int length;                // bytes in the sequence
	uint32_t smallest;         // smallest value this length may carry; anything below is overlong
};

const sequence_form k_forms[] = {
	{0xE0, 0xC0, 2, 0x80},
	{0xF0, 0xE0, 3, 0x800},
	{0xF8, 0xF0, 4, 0x10000},
	{0xFC, 0xF8, 5, 0x200000},
	{0xFE, 0xFC, 6, 0x4000000},
};

const sequence_form* form_of_lead_byte(unsigned char lead)
{
	for (const sequence_form& form : k_forms)
		if ((lead & form.lead_mask) == form.lead_value)
			return &form;
	return nullptr;
}

bool is_excluded(uint32_t value, int length)
{
	if (length != 3)
		return false;
	return (value >= 0xD800 && value <= 0xDFFF) || value == 0xFFFE || value == 0xFFFF;
}

bool is_punctuation_after_space(char c)
{
	return c == '!' || c == ':' || c == ';' || c == '?';
}
} // namespace

uint32_t decode_next_unicode_character(const char** cursor)
{
	const unsigned char lead = static_cast<unsigned char>(**cursor);
	if (lead == 0)
		return 0;
	++*cursor;
	if (lead < 0x80)
		return lead;

	const sequence_form* form = form_of_lead_byte(lead);
	if (form == nullptr)
		return k_replacement_character;

	// The lead byte keeps 7 - length payload bits: 5 for two bytes down to 1 for six.
	uint32_t value = lead & ((1u << (7 - form->length)) - 1);
	for (int k = 1; k < form->length; ++k)
	{
		const unsigned char next = static_cast<unsigned char>(**cursor);
		if (next == 0)
			return 0;
		if ((next & 0xC0) != 0x80)
			return k_replacement_character;
		++*cursor;
		value = (value << 6) | (next & 0x3F);
	}
	if (value < form->smallest || is_excluded(value, form->length))
		return k_replacement_character;
	return value;
}

int encoded_unicode_length(uint32_t code_point)
{
	if (code_point < 0x80)
		return 1;
	if (code_point < 0x800)
		return 2;
	if (code_point < 0x10000)
		return 3;
	if (code_point < 0x200000)
		return 4;
	if (code_point < 0x4000000)
		return 5;
	if (code_point < 0x80000000u)
		return 6;
	return 0;
}

void encode_unicode_character(char* buffer, int* index, uint32_t code_point)
{
	const int length = encoded_unicode_length(code_point);
	if (length == 0)
		return;
	if (length == 1)
	{
		buffer[(*index)++] = static_cast<char>(code_point);
		return;
	}
	// Lead byte: length one-bits, a zero, then the highest payload bits.
	const unsigned lead_marker = (0xFF00u >> length) & 0xFF;
	const int continuation_count = length - 1;
	buffer[(*index)++] = static_cast<char>(lead_marker | (code_point >> (6 * continuation_count)));
	for (int k = continuation_count - 1; k >= 0; --k)
		buffer[(*index)++] = static_cast<char>(0x80 | ((code_point >> (6 * k)) & 0x3F));
}

void format_utf_text(const char* source, char* destination, int key)
{
	const char signed_key = static_cast<char>(key);
	int out = 0;
	for (const char* p = source; *p != 0; ++p)
	{
		if (*p == ' ' && is_punctuation_after_space(p[1]))
		{
			destination[out++] = static_cast<char>(0xC2);
			destination[out++] = static_cast<char>(0xA0);
		}
		else if (*p != ' ' && *p == signed_key)
			destination[out++] = 0x11;
		else
			destination[out++] = *p;
	}
	destination[out] = 0;
}
} // namespace swf
