// UserText: the lines of a scene node's user text, each beginning with a key and maybe "=" and a value.
#ifndef GAME_WORLD_USER_TEXT_H
#define GAME_WORLD_USER_TEXT_H

#include <string>
#include <vector>

namespace UserText
{
//! The lines of text (split at CR and LF, empty lines dropped); none for a null text. The whole text is
//! read, whatever its length.
std::vector<std::string> Lines(const char* text);
//! Whether line begins with key (case-sensitive).
bool BeginsWith(const std::string& line, const char* key);
//! The decimal number after the first `offset` characters, read as strtol does (0 when there are no
//! digits; values beyond an int are clamped to its range).
int NumberAfter(const std::string& line, size_t offset);
//! Copies the rest of the line after `offset` into a field of `capacity` bytes; a longer rest is cut
//! with a log line naming `what`.
void CopyRest(const std::string& line, size_t offset, char* field, size_t capacity, const char* what);
} // namespace UserText

#endif
