// The pieces the demo movies share.
#include "content/MovieParts.h"

#include "fixtures/BitWriter.h"
#include "fixtures/ByteWriter.h"
#include "fixtures/ShapeWriter.h"
#include "fixtures/SwfWriter.h"

#include <iterator>
#include <string>
#include <vector>

namespace movie_parts
{
namespace
{
// UTF-8 for U+00A0. Both the unbroken rating names and the joint between a name and its stars use
// it, so a rating wraps as one word.
const char* const UNBROKEN_BLANK = "\xC2\xA0"; // a blank the text layout does not wrap at
} // namespace

fixtures::SwfPlace placedAt(uint16_t id, uint16_t depth, const char* name, int x, int y)
{
	fixtures::SwfPlace p;
	p.characterId = id;
	p.depth = depth;
	p.name = name;
	// Set even for (0, 0), so the placement always carries its own position. Pixels become twips
	// here: x = 10 is stored as 200.
	p.hasMatrix = true;
	p.matrix.translateX = x * TWIPS;
	p.matrix.translateY = y * TWIPS;
	return p;
}

std::vector<uint8_t> filledRectangle(int shapeTag, uint16_t id, int width, int height, uint8_t r, uint8_t g, uint8_t b,
                                     uint8_t a)
{
	// The writer is told the tag the body goes in, so that its colours carry an alpha byte exactly when the
	// tag's do.
	fixtures::ShapeWriter w(shapeTag);
	const int x = width * TWIPS, y = height * TWIPS;
	w.bounds({0, x, 0, y});
	fixtures::SwfFillStyle fill;
	fill.color.r = r;
	fill.color.g = g;
	fill.color.b = b;
	fill.color.a = a;
	w.fill(fill);
	fixtures::SwfStyleChange start;
	start.moveTo = true;
	start.fill0 = 1;
	// The pen starts at (0, 0) and runs right, down, left and up. The four steps sum to zero,
	// which closes the outline; fill index 1 is the single style added above, as indices count
	// from 1.
	w.records().change(start).lineBy(x, 0).lineBy(0, y).lineBy(-x, 0).lineBy(0, -y);
	return w.body(id);
}

std::vector<uint8_t> deviceFont(uint16_t id, const char* name)
{
	fixtures::ByteWriter w;
	// The 0x80 flag announces the layout block written below, and the final zero is the glyph
	// count. The name's length is a single byte, so a name must stay within 255 bytes.
	w.u16le(id).u8(0x80).u8(0).u8(uint8_t(std::string(name).size())).text(name).u16le(0);
	// Offset of the code table, counted from this field itself: with no glyphs the table would
	// start right after these two bytes.
	w.u16le(2);
	// Ascent, descent and leading, then a kerning count of zero. There are no per-glyph advances
	// or bounds between them because there are no glyphs.
	w.s16le(800).s16le(200).s16le(0);
	w.u16le(0);
	return w.data();
}

std::vector<uint8_t> textField(uint16_t id, uint16_t font, int width, int height, const std::string& variable,
                               const TextStyle& style)
{
	fixtures::ByteWriter w;
	w.u16le(id);
	fixtures::BitWriter bits;
	fixtures::SwfWriter::rect(bits, {0, width * TWIPS, 0, height * TWIPS, -1});
	// The rectangle is bit-packed, so its bits must go out before the byte-sized fields that
	// follow.
	bits.flushTo(w);
	const uint8_t wrap = style.wrapped ? 0x40 | 0x20 : 0; // word wrap, multiline
	const uint8_t hasText = style.text.empty() ? 0 : 0x80;
	const uint8_t html = style.html ? 0x02 : 0;
	// These flags tell the reader which optional fields follow, so each bit must agree with the
	// writes below. The outline bit (0x01 of the second byte) stays clear, which selects a device
	// font.
	w.u8(hasText | wrap | 0x08 | 0x04 | 0x01).u8(0x10 | 0x20 | html); // read-only, colour, font; not selectable, layout
	w.u16le(font).u16le(uint16_t(style.size * TWIPS));
	w.u8(style.r).u8(style.g).u8(style.b).u8(style.a);
	w.u8(uint8_t(style.align)).u16le(0).u16le(0).u16le(0).s16le(0);
	w.cstring(variable);
	// Must match the 0x80 flag: an initial text is present only when that bit is set.
	if (!style.text.empty())
		w.cstring(style.text);
	return w.data();
}

// Computes r = v + d, then passes two guards, each of which jumps over its assignment when the
// bound holds. For v = 95 and d = 10, r is 105 and becomes 100; for v = 5 and d = -10, r is -5 and
// becomes 0. Both arguments must be numbers, since ADD2 joins strings.
fixtures::Avm1Assembler stepVolumeFunction()
{
	using A = fixtures::Avm1Assembler;
	const uint8_t NOT = 0x12, GET_VARIABLE = 0x1C, SET_VARIABLE = 0x1D, DEFINE_LOCAL = 0x3C, RETURN = 0x3E, ADD2 = 0x47,
	              LESS2 = 0x48, GREATER = 0x67;
	A a;
	// The name "r" goes on the stack first because DEFINE_LOCAL takes the value from the top and
	// the name beneath it.
	a.push({A::str("r")}).push({A::str("v")}).op(GET_VARIABLE).push({A::str("d")}).op(GET_VARIABLE).op(ADD2).op(DEFINE_LOCAL);
	a.push({A::str("r")}).op(GET_VARIABLE).push({A::s32(100)}).op(GREATER).op(NOT).branchIfTrue("low");
	a.push({A::str("r"), A::s32(100)}).op(SET_VARIABLE);
	a.label("low");
	a.push({A::str("r")}).op(GET_VARIABLE).push({A::s32(0)}).op(LESS2).op(NOT).branchIfTrue("done");
	a.push({A::str("r"), A::s32(0)}).op(SET_VARIABLE);
	a.label("done");
	a.push({A::str("r")}).op(GET_VARIABLE).op(RETURN);
	return a;
}

// The index of a code here is the column of its text in every Label, so reordering the codes means
// reordering the label texts too.
const char* const LANGUAGE_CODES[LANGUAGE_COUNT] = {"EN", "FR", "DE", "SP", "IT", "JP"};

void addLabels(fixtures::StringTableWriter& texts, const char* name, const Label* labels, size_t count,
               const std::string& code)
{
	int column = 0;
	// Stops before the last column, which therefore serves both "JP" and unknown codes: "DE" ends
	// at 2, "JP" at 5.
	while (column < LANGUAGE_COUNT - 1 && code != LANGUAGE_CODES[column])
		++column;
	texts.table(name);
	for (size_t n = 0; n < count; ++n)
		texts.add(labels[n].key, labels[n].text[column]);
}

// Some literals are split, as in "\xA7" "ais", because a hex escape would otherwise swallow a
// following letter that is also a hex digit.
const Label LANGUAGE_NAMES[LANGUAGE_COUNT] = {
	{"ENGLISH", {"English", "Anglais", "Englisch", "Ingl\xC3\xA9s", "Inglese", "\xE8\x8B\xB1\xE8\xAA\x9E"}},
	{"FRENCH", {"French", "Fran\xC3\xA7" "ais", "Franz\xC3\xB6sisch", "Franc\xC3\xA9s", "Francese", "\xE3\x83\x95\xE3\x83\xA9\xE3\x83\xB3\xE3\x82\xB9\xE8\xAA\x9E"}},
	{"GERMAN", {"German", "Allemand", "Deutsch", "Alem\xC3\xA1n", "Tedesco", "\xE3\x83\x89\xE3\x82\xA4\xE3\x83\x84\xE8\xAA\x9E"}},
	{"SPANISH", {"Spanish", "Espagnol", "Spanisch", "Espa\xC3\xB1ol", "Spagnolo", "\xE3\x82\xB9\xE3\x83\x9A\xE3\x82\xA4\xE3\x83\xB3\xE8\xAA\x9E"}},
	{"ITALIAN", {"Italian", "Italien", "Italienisch", "Italiano", "Italiano", "\xE3\x82\xA4\xE3\x82\xBF\xE3\x83\xAA\xE3\x82\xA2\xE8\xAA\x9E"}},
	{"JAPANESE", {"Japanese", "Japonais", "Japanisch", "Japon\xC3\xA9s", "Giapponese", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"}},
};

std::vector<Label> withLanguageNames(const Label* labels, size_t count)
{
	// Copies the labels but not their strings: the keys and texts passed in must outlive the
	// returned vector.
	std::vector<Label> all(labels, labels + count);
	all.insert(all.end(), std::begin(LANGUAGE_NAMES), std::end(LANGUAGE_NAMES));
	return all;
}

std::vector<Label> withRatingNames(const Label* labels, size_t count, const char* const (&keys)[RATING_COUNT], bool unbroken)
{
	// The names of the ratings the game gives: jump height, hang time, maximum speed, trick speed, turn speed and
	// the stability on rails, lips and manuals.
	static const char* const NAMES[RATING_COUNT][6] = {
		{"Jump height", "Hauteur de saut", "Sprungh\xC3\xB6he", "Altura salto", "Altezza salto", "\xE3\x82\xB8\xE3\x83\xA3\xE3\x83\xB3\xE3\x83\x97\xE3\x81\xAE\xE9\xAB\x98\xE3\x81\x95"},
		{"Hang time", "Temps en l'air", "Flugzeit", "Tiempo aire", "Tempo in aria", "\xE6\xBB\x9E\xE7\xA9\xBA\xE6\x99\x82\xE9\x96\x93"},
		{"Max speed", "Vitesse max", "H\xC3\xB6" "chsttempo", "Vel. m\xC3\xA1xima", "Velocit\xC3\xA0 max", "\xE6\x9C\x80\xE9\xAB\x98\xE9\x80\x9F\xE5\xBA\xA6"},
		{"Trick speed", "Vitesse figures", "Trick-Tempo", "Vel. trucos", "Velocit\xC3\xA0 trick", "\xE3\x83\x88\xE3\x83\xAA\xE3\x83\x83\xE3\x82\xAF\xE9\x80\x9F\xE5\xBA\xA6"},
		{"Turn speed", "Vitesse virage", "Drehtempo", "Vel. giro", "Velocit\xC3\xA0 curva", "\xE3\x82\xBF\xE3\x83\xBC\xE3\x83\xB3\xE9\x80\x9F\xE5\xBA\xA6"},
		{"Rail stability", "Stabilit\xC3\xA9 rail", "Rail-Stabilit\xC3\xA4t", "Estab. barra", "Stabilit\xC3\xA0 rail", "\xE3\x83\xAC\xE3\x83\xBC\xE3\x83\xAB\xE5\xAE\x89\xE5\xAE\x9A"},
		{"Lip stability", "Stabilit\xC3\xA9 lip", "Lip-Stabilit\xC3\xA4t", "Estab. lip", "Stabilit\xC3\xA0 lip", "\xE3\x83\xAA\xE3\x83\x83\xE3\x83\x97\xE5\xAE\x89\xE5\xAE\x9A"},
		{"Manual stability", "Stabilit\xC3\xA9 manual", "Manual-Stabilit\xC3\xA4t", "Estab. manual", "Stabilit\xC3\xA0 manual", "\xE3\x83\x9E\xE3\x83\x8B\xE3\x83\xA5\xE3\x82\xA2\xE3\x83\xAB\xE5\xAE\x89\xE5\xAE\x9A"},
	};
	// The same names with every blank a non-breaking one, kept for as long as the labels that point at them.
	static const std::vector<std::string> UNBROKEN_NAMES = [] {
		std::vector<std::string> names;
		for (const auto& rating : NAMES)
			for (const char* text : rating)
			{
				std::string name;
				// Replacing byte by byte is sound in UTF-8, where the value of a blank never
				// occurs inside a multi-byte character.
				for (const char* c = text; *c != '\0'; ++c)
					name += *c == ' ' ? std::string(UNBROKEN_BLANK) : std::string(1, *c);
				names.push_back(name);
			}
		// The list is complete before any c_str() is taken from it and does not change afterwards,
		// so the pointers in the labels stay valid.
		return names;
	}();
	std::vector<Label> all(labels, labels + count);
	for (int r = 0; r < RATING_COUNT; ++r)
	{
		Label name{keys[r], {}};
		// The unbroken names lie in one flat list, six per rating: rating 3 in German (language 2)
		// is entry 20.
		for (int language = 0; language < 6; ++language)
			name.text[language] = unbroken ? UNBROKEN_NAMES[size_t(r * 6 + language)].c_str() : NAMES[r][language];
		all.push_back(name);
	}
	return all;
}

std::vector<uint8_t> ratingsField(uint16_t id, uint16_t font, const std::string& variable)
{
	TextStyle style;
	style.size = 11;
	style.align = 2;
	// Also sets the multiline flag, which the line break that appendRating puts after the fourth
	// rating needs.
	style.wrapped = true;
	return textField(id, font, 470, 30, variable, style);
}

// Expects a text already on the stack, if only an empty one, and leaves the longer text in its
// place. Each callback must push exactly one value.
void appendRating(fixtures::Avm1Assembler& code, int rating, const std::function<void(fixtures::Avm1Assembler&)>& pushName,
                  const std::function<void(fixtures::Avm1Assembler&)>& pushStars)
{
	typedef fixtures::Avm1Assembler A;
	const uint8_t ADD2 = 0x47;
	pushName(code);
	// Joining the blank to the name first makes the left operand a string, so the stars are
	// appended as text even when they are a number.
	code.push({A::str(UNBROKEN_BLANK)}).op(ADD2);
	pushStars(code);
	code.op(ADD2);
	// Ratings 0 to 2 and 4 to 6 get ordinary blanks, where a line may wrap; rating 3 gets the line
	// break and rating 7 nothing.
	const char* separator = rating == RATING_COUNT / 2 - 1 ? "\n" : rating + 1 < RATING_COUNT ? "   " : "";
	// The first ADD2 joins the separator to this rating, the second joins the result to the text
	// that was beneath it.
	code.push({A::str(separator)}).op(ADD2).op(ADD2);
}
} // namespace movie_parts
