// The cached metrics of one glyph at one pixel size, and its own texture when it lives in none of the atlases.
#ifndef SWF_TEXT_GLYPH_ENTITY_H
#define SWF_TEXT_GLYPH_ENTITY_H

#include "base/smart_ptr.h"
#include "display/bitmap_info.h"
#include "display/rect.h"

namespace swf
{
struct glyph_entity
{
	//! Null when the glyph is shown from an atlas.
	smart_ptr<bitmap_info> m_bitmap_info;
	//! Units of 1/1024 of the pixel size (the SWF em square).
	float m_advance = 0.0f;
	//! x_max, y_max: the glyph's extent; x_min, y_min: the origin's offset; fractions of the image or atlas box.
	rect m_bounds;
};

//! The key of a glyph's metrics in an entity's cache; sizes beyond 15 bits are refused before they get here.
inline int glyph_entity_key(unsigned short code, int pixel_size)
{
	return int(unsigned(code) | unsigned(pixel_size) << 16);
}

//! Pixel sizes a glyph can be made at: a size of 0 has no glyph, and a glyph larger than any atlas and
//! several times the screen is not rendered (a script can ask for any size; its bitmap would take
//! gigabytes).
inline bool is_glyph_pixel_size(int pixel_size)
{
	return pixel_size > 0 && pixel_size <= 2048;
}
} // namespace swf

#endif
