// The one routine that draws text: glyph runs as shapes, atlas rectangles, images or missing-glyph boxes.
#ifndef SWF_TEXT_DISPLAY_GLYPH_RECORDS_H
#define SWF_TEXT_DISPLAY_GLYPH_RECORDS_H

#include "base/array.h"
#include "text/text_glyph_record.h"

#include <cstdint>

namespace swf
{
class character;
class matrix;
class movie_definition_sub;
class rgba;

//! Draws the runs for the instance under its world transforms. Fonts are resolved by id in the movie and
//! written back into the runs. An override colour replaces the colour of images, underlines and boxes
//! (not of outline glyphs); glow and blur ask the device-font atlas for filtered glyph images (pixels).
void display_glyph_records(const matrix& local, character* instance, array<text_glyph_record>& records,
                           movie_definition_sub* movie, const rgba* override_color, uint8_t glow_radius, uint8_t blur_x,
                           uint8_t blur_y);
} // namespace swf

#endif
