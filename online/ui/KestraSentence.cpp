// Sentences fitted to a size, the chosen text cut between characters.
#include "KestraSentence.h"

#include "KestraOvrinPayload.h"

#include <algorithm>
#include <cstring>

namespace
{
bool IsContinuation(char c)
{
	return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

//! The length of the longest start of text that has at most `bytes` bytes and `characters` characters and ends
//! before a character.
size_t FittingLength(std::string_view text, size_t bytes, size_t characters)
{
	size_t end = kestra::OvrinPayload::BoundedLength(text, bytes);
	size_t counted = 0;
	for (size_t i = 0; i < end; ++i)
		if (!IsContinuation(text[i]) && ++counted > characters)
			return i;
	return end;
}

//! The pattern's words, "%%" read as '%'.
std::string Literal(std::string_view pattern)
{
	std::string out;
	for (size_t i = 0; i < pattern.size(); ++i)
	{
		out += pattern[i];
		if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == '%')
			++i;
	}
	return out;
}

//! Where the pattern's first "%s" stands (a "%%" before it is a '%', not the start of one), or npos.
size_t Slot(std::string_view pattern)
{
	for (size_t i = 0; i + 1 < pattern.size(); ++i)
		if (pattern[i] == '%')
		{
			if (pattern[i + 1] == 's')
				return i;
			if (pattern[i + 1] == '%')
				++i;
		}
	return std::string_view::npos;
}
} // namespace

size_t KestraSentence::Characters(std::string_view text)
{
	return size_t(std::count_if(text.begin(), text.end(), [](char c) { return !IsContinuation(c); }));
}

std::string KestraSentence::Join(std::string_view head, std::string_view text, std::string_view tail,
                                 size_t maxBytes, size_t maxCharacters)
{
	const size_t ownBytes = head.size() + tail.size();
	const size_t ownCharacters = Characters(head) + Characters(tail);
	// The sentence's own words alone are too long: they are cut at their end, and the chosen text left out.
	if (ownBytes > maxBytes || ownCharacters > maxCharacters)
	{
		const std::string own = std::string(head) + std::string(tail);
		return own.substr(0, FittingLength(own, maxBytes, maxCharacters));
	}
	std::string sentence(head);
	sentence.append(text.substr(0, FittingLength(text, maxBytes - ownBytes, maxCharacters - ownCharacters)));
	sentence.append(tail);
	return sentence;
}

std::string KestraSentence::Format(const char* pattern, const char* text, size_t maxBytes, size_t maxCharacters)
{
	const std::string_view form = pattern ? pattern : "%s";
	const size_t slot = Slot(form);
	// A text longer than any room is read no further than the room; one byte more tells that it was cut.
	const std::string_view chosen =
	    text ? std::string_view(text, strnlen(text, std::min(maxBytes, kestra::OvrinPayload::kMaxPageTextBytes) + 1))
	         : std::string_view();
	if (slot == std::string_view::npos)
		return Join(Literal(form), std::string_view(), std::string_view(), maxBytes, maxCharacters);
	return Join(Literal(form.substr(0, slot)), chosen, Literal(form.substr(slot + 2)), maxBytes, maxCharacters);
}

void KestraSentence::FormatInto(char* out, size_t capacity, const char* pattern, const char* text)
{
	if (!out || capacity == 0)
		return;
	const std::string sentence = Format(pattern, text, capacity - 1);
	std::memcpy(out, sentence.data(), sentence.size());
	out[sentence.size()] = '\0';
}
