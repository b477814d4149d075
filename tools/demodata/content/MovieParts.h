// MovieParts: pieces every demo movie is built from: a placement at a pixel position, and a filled rectangle.
#ifndef DEMODATA_CONTENT_MOVIE_PARTS_H
#define DEMODATA_CONTENT_MOVIE_PARTS_H

#include "fixtures/SwfWriter.h"

#include <cstdint>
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
} // namespace movie_parts

#endif
