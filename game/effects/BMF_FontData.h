// BMF_FontData and BMF_CharData: the layout of a debug bitmap font and its glyphs.
#ifndef GAME_EFFECTS_BMF_FONT_DATA_H
#define GAME_EFFECTS_BMF_FONT_DATA_H

#include "zazTypes.h"

//! One glyph. The bits are `height` rows, the bottom row first, each (width + 7) / 8 bytes with the
//! leftmost pixel in the high bit; xorig is how far the origin lies right of the bitmap's left edge,
//! yorig how far the baseline lies above its bottom row.
struct BMF_CharData
{
	zaz::s8 width, height, xorig, yorig, advance;
	//! Offset of the glyph's bits in the font's bitmap data; -1 for a character without glyph.
	zaz::s16 data_offset;
};

struct BMF_FontData
{
	//! The box every glyph fits in, relative to the origin.
	zaz::s32 xmin, ymin, xmax, ymax;
	BMF_CharData chars[256];
	const unsigned char* bitmap_data;
};

//! The built-in 10-point sans-serif font (printable ASCII).
extern const BMF_FontData BMF_font_helv10;

#endif
