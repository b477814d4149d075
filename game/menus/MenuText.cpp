// MenuText: upper-casing and accent removal over whole UTF-8 characters, never inside one.
#include "menus/MenuText.h"

namespace
{
//! The code point of a well-formed two-byte character at text[i], or -1.
int twoByteCharacter(const std::string& text, size_t i)
{
	const unsigned char lead = static_cast<unsigned char>(text[i]);
	if (MenuText::CharacterLength(lead) != 2 || i + 1 >= text.size())
		return -1;
	const unsigned char next = static_cast<unsigned char>(text[i + 1]);
	if ((next & 0xC0) != 0x80)
		return -1;
	return (lead & 0x1F) << 6 | (next & 0x3F);
}

bool hasLatinCapital(int code)
{
	return (code >= 0xE0 && code <= 0xE5) || (code >= 0xE8 && code <= 0xEF) || (code >= 0xF2 && code <= 0xF6) ||
	       (code >= 0xF9 && code <= 0xFC);
}

struct AccentRange
{
	int first, last;
	char letter;
};
const AccentRange ACCENTS[] = {{0xE0, 0xE5, 'a'}, {0xE7, 0xE7, 'c'}, {0xE8, 0xEB, 'e'}, {0xEC, 0xEF, 'i'},
                               {0xF2, 0xF6, 'o'}, {0xF9, 0xFC, 'u'}, {0xFF, 0xFF, 'y'}};
const char OTHER_LETTER = 'b';
} // namespace

// Intended: corrupted data: a byte-pair scan read a three-byte character (a Japanese one, a typographic apostrophe) as a pair and a half, rewriting or swallowing its last byte and the character after it; the scan steps over whole characters.
int MenuText::CharacterLength(unsigned char lead)
{
	if (lead >= 0xC2 && lead <= 0xDF)
		return 2;
	if (lead >= 0xE0 && lead <= 0xEF)
		return 3;
	if (lead >= 0xF0 && lead <= 0xF4)
		return 4;
	return 1;
}

std::string MenuText::ToUpper(const std::string& text)
{
	std::string out;
	for (size_t i = 0; i < text.size();)
	{
		const unsigned char c = static_cast<unsigned char>(text[i]);
		const int code = twoByteCharacter(text, i);
		if (code >= 0 && hasLatinCapital(code))
		{
			const int capital = code - 0x20;
			out += char(0xC0 | capital >> 6);
			out += char(0x80 | (capital & 0x3F));
			i += 2;
			continue;
		}
		const size_t length = code >= 0 ? 2 : size_t(CharacterLength(c));
		if (c >= 'a' && c <= 'z')
			out += char(c - 'a' + 'A');
		else
			out.append(text, i, length);
		i += length;
	}
	return out;
}

std::string MenuText::RemoveAccents(const std::string& text)
{
	std::string out;
	for (size_t i = 0; i < text.size();)
	{
		const int code = twoByteCharacter(text, i);
		if (code < 0)
		{
			const size_t length = size_t(CharacterLength(static_cast<unsigned char>(text[i])));
			out.append(text, i, length);
			i += length;
			continue;
		}
		char letter = OTHER_LETTER;
		for (const AccentRange& range : ACCENTS)
			if (code >= range.first && code <= range.last)
				letter = range.letter;
		out += letter;
		i += 2;
	}
	return out;
}
