// The pieces the demo movies share.
#include "content/MovieParts.h"

#include "fixtures/BitWriter.h"
#include "fixtures/ByteWriter.h"
#include "fixtures/ShapeWriter.h"
#include "fixtures/SwfWriter.h"

namespace movie_parts
{
fixtures::SwfPlace placedAt(uint16_t id, uint16_t depth, const char* name, int x, int y)
{
	fixtures::SwfPlace p;
	p.characterId = id;
	p.depth = depth;
	p.name = name;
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
	w.records().change(start).lineBy(x, 0).lineBy(0, y).lineBy(-x, 0).lineBy(0, -y);
	return w.body(id);
}

std::vector<uint8_t> deviceFont(uint16_t id, const char* name)
{
	fixtures::ByteWriter w;
	w.u16le(id).u8(0x80).u8(0).u8(uint8_t(std::string(name).size())).text(name).u16le(0);
	w.u16le(2);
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
	bits.flushTo(w);
	const uint8_t wrap = style.wrapped ? 0x40 | 0x20 : 0; // word wrap, multiline
	const uint8_t hasText = style.text.empty() ? 0 : 0x80;
	const uint8_t html = style.html ? 0x02 : 0;
	w.u8(hasText | wrap | 0x08 | 0x04 | 0x01).u8(0x10 | 0x20 | html); // read-only, colour, font; not selectable, layout
	w.u16le(font).u16le(uint16_t(style.size * TWIPS));
	w.u8(style.r).u8(style.g).u8(style.b).u8(style.a);
	w.u8(uint8_t(style.align)).u16le(0).u16le(0).u16le(0).s16le(0);
	w.cstring(variable);
	if (!style.text.empty())
		w.cstring(style.text);
	return w.data();
}

fixtures::Avm1Assembler stepVolumeFunction()
{
	using A = fixtures::Avm1Assembler;
	const uint8_t NOT = 0x12, GET_VARIABLE = 0x1C, SET_VARIABLE = 0x1D, DEFINE_LOCAL = 0x3C, RETURN = 0x3E, ADD2 = 0x47,
	              LESS2 = 0x48, GREATER = 0x67;
	A a;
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

void addLabels(fixtures::StringTableWriter& texts, const char* name, const Label* labels, size_t count,
               const std::string& code)
{
	static const char* const CODES[] = {"EN", "FR", "DE", "SP", "IT", "JP"};
	int column = 0;
	while (column < 5 && code != CODES[column])
		++column;
	texts.table(name);
	for (size_t n = 0; n < count; ++n)
		texts.add(labels[n].key, labels[n].text[column]);
}
} // namespace movie_parts
