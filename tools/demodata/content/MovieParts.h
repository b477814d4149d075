// MovieParts: pieces every demo movie is built from: a placement at a pixel position, a filled rectangle, a
// device font, a text field bound to a variable, the volume step the options screens share, and the names and
// the line of a part's ratings that the main menu and the pause menu share.
#ifndef DEMODATA_CONTENT_MOVIE_PARTS_H
#define DEMODATA_CONTENT_MOVIE_PARTS_H

#include "fixtures/Avm1Assembler.h"
#include "fixtures/StringTableWriter.h"
#include "fixtures/SwfWriter.h"

#include <cstddef>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace movie_parts
{
//! Twentieths of a pixel, the movies' unit.
constexpr int TWIPS = 20;

//! PlaceObject2 of the character at the depth, named (or not, with null), at (x, y) pixels.
fixtures::SwfPlace placedAt(uint16_t id, uint16_t depth, const char* name, int x = 0, int y = 0);

//! The body of a shape tag: a width x height pixel rectangle from (0, 0), filled with one colour. The shape
//! tag it goes in (its code) decides whether the colour carries its alpha (DefineShape3, 32) or not (2, 22).
std::vector<uint8_t> filledRectangle(int shapeTag, uint16_t id, int width, int height, uint8_t r, uint8_t g, uint8_t b,
                                     uint8_t a = 255);

//! The body of a DefineFont2 tag (48) naming a device font with no glyphs of its own: the player draws it
//! with the font the game's font table gives that name.
std::vector<uint8_t> deviceFont(uint16_t id, const char* name);

//! How a read-only, unselectable text field lays out its text.
struct TextStyle
{
	int size = 14;          // pixels
	int align = 0;          // 0 left, 1 right, 2 centre
	bool wrapped = false;   // word-wrapped over several lines
	bool html = false;      // its text is read as HTML
	std::string text;       // what it shows before a script or its variable sets it
	uint8_t r = 255, g = 255, b = 255, a = 255;
};

//! The body of a DefineEditText tag (37) of width x height pixels in `font`, showing the variable (a path
//! such as "_root.score"; empty for none).
std::vector<uint8_t> textField(uint16_t id, uint16_t font, int width, int height, const std::string& variable,
                               const TextStyle& style);

//! The body of a function stepVolume(v, d): v + d held to 0..100, the volumes' range, which the options'
//! - and + buttons step their volume with.
fixtures::Avm1Assembler stepVolumeFunction();

//! A movie's label in the six languages, in the order EN FR DE SP IT JP.
struct Label
{
	const char* key;
	const char* text[6];
};

//! Adds the table `name` to the string file being written: every label's text in the language `code` (a code
//! of none of the six takes the last).
void addLabels(fixtures::StringTableWriter& texts, const char* name, const Label* labels, size_t count,
               const std::string& code);
template <size_t N>
void addLabels(fixtures::StringTableWriter& texts, const char* name, const Label (&labels)[N], const std::string& code)
{
	addLabels(texts, name, labels, N, code);
}

//! The six languages the options screens offer, in the order of their codes (EN FR DE SP IT JP), each named in
//! every language under its key ("ENGLISH" to "JAPANESE"): both menus' tables end with them.
constexpr int LANGUAGE_COUNT = 6;
extern const char* const LANGUAGE_CODES[LANGUAGE_COUNT];
extern const Label LANGUAGE_NAMES[LANGUAGE_COUNT];
//! The labels followed by the languages' names.
std::vector<Label> withLanguageNames(const Label* labels, size_t count);

//! A character's and a part's eight ratings, in the order of the game's rows ("array_0" to "array_7").
constexpr int RATING_COUNT = 8;
//! The ratings' names: the one set that the main menu and the pause menu both show, each under the keys of its
//! own table (`keys`, in the ratings' order) after its other labels; `unbroken`: with non-breaking blanks, for a
//! ratings line, where a name must not be cut by the end of a line.
std::vector<Label> withRatingNames(const Label* labels, size_t count, const char* const (&keys)[RATING_COUNT],
                                   bool unbroken);

//! The device font of a ratings line, and the body of the DefineEditText tag (37) of one: two lines 470 pixels
//! wide, centred, in `font` (which names RATINGS_FONT_NAME), showing the variable. Both menus write a part's
//! ratings with it alike.
constexpr const char* RATINGS_FONT_NAME = "Impact";
std::vector<uint8_t> ratingsField(uint16_t id, uint16_t font, const std::string& variable);

//! Appends to the text on the stack one rating of a ratings line, "<name> <stars>" (the name pushed by `pushName`,
//! unbroken, and the number by `pushStars`) with a non-breaking blank between them, then what parts it from the
//! next: a new line after the fourth, so that the eight make two lines of four, blanks between the others.
void appendRating(fixtures::Avm1Assembler& code, int rating, const std::function<void(fixtures::Avm1Assembler&)>& pushName,
                  const std::function<void(fixtures::Avm1Assembler&)>& pushStars);
} // namespace movie_parts

#endif
