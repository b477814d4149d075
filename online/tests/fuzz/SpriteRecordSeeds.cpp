// Seeds of the sprite fuzz target: records in both layouts, with and without collision rectangles, with
// mirrored and turned frame modules and animations; and a text of every byte value.
#include "FuzzSeeds.h"

#include "fixtures/KestraSpriteWriter.h"

using fixtures::KestraSpriteWriter;

namespace
{
std::vector<uint8_t> sprite(KestraSpriteWriter::Layout layout, bool collisionRects)
{
	KestraSpriteWriter writer(layout, collisionRects);
	KestraSpriteWriter::Frame glyphs;
	for (int g = 0; g < 40; ++g)
	{
		writer.addModule({int16_t(g % 4), int16_t(g / 16), uint16_t(1 + g % 3), 2});
		glyphs.fmodules.push_back({uint16_t(g), int16_t(g - 20), int16_t(-g), uint8_t(g % 8)});
	}
	glyphs.rect = {-2, -3, 8, 6};
	writer.addFrame(glyphs);
	KestraSpriteWriter::Frame single;
	single.fmodules.push_back({3, 1, 1, 4});
	writer.addFrame(single);
	writer.addAnim({{{0, 2, 1, -1, 1}, {1, 1, 0, 0, 2}}});
	writer.addAnim({{{1, 3, 0, 0, 0}}});
	return writer.bytes();
}
} // namespace

std::vector<FuzzSeed> fuzzSeeds()
{
	std::vector<uint8_t> everyByte;
	for (int b = 1; b < 256; ++b)
		everyByte.push_back(uint8_t(b));
	return {
		{"compact.bsprite", sprite(KestraSpriteWriter::Compact, false)},
		{"plain-collisions.bsprite", sprite(KestraSpriteWriter::Plain, true)},
		{"every-byte.txt", everyByte},
	};
}
