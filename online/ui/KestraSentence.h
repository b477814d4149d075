// A sentence of the online screens with a text from a peer or the service in it, fitted to a fixed size.
#ifndef KESTRA_SENTENCE_H
#define KESTRA_SENTENCE_H

#include <cstddef>
#include <string>
#include <string_view>

//! A sentence (a text of the string tables, or a few words of the screens) holding a text that a peer or the
//! service chose (a name, a game), fitted to a fixed size: the sentence's own words stay whole, and the chosen
//! text gives way, cut between characters, so that neither the sentence nor a character is broken. Characters
//! are UTF-8 sequences, counted by their first bytes.
class KestraSentence
{
public:
	static constexpr size_t kUnbounded = static_cast<size_t>(-1);

	//! The pattern (null: "%s") with the text (null: empty) in place of its first "%s", "%%" standing for '%'
	//! and any other '%' for itself, in at most maxBytes bytes and maxCharacters characters.
	static std::string Format(const char* pattern, const char* text, size_t maxBytes,
	                          size_t maxCharacters = kUnbounded);
	//! head, the text and tail in one, fitted the same way.
	static std::string Join(std::string_view head, std::string_view text, std::string_view tail, size_t maxBytes,
	                        size_t maxCharacters = kUnbounded);
	//! Format into a buffer of capacity bytes with its terminator.
	static void FormatInto(char* out, size_t capacity, const char* pattern, const char* text);

	//! The characters of a text: the bytes that are not continuation bytes (10xxxxxx).
	static size_t Characters(std::string_view text);
};

#endif
