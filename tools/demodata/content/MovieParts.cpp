// The pieces the demo movies share.
#include "content/MovieParts.h"

#include "fixtures/ShapeWriter.h"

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
} // namespace movie_parts
