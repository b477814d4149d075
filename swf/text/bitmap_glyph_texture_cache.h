// The bitmap-font glyph atlas: an RGBA texture into which decoded ".fnt" glyphs are copied; when full it
// is emptied as a whole.
#ifndef SWF_TEXT_BITMAP_GLYPH_TEXTURE_CACHE_H
#define SWF_TEXT_BITMAP_GLYPH_TEXTURE_CACHE_H

#include "text/texture_cache.h"

namespace swf
{
class bitmap_font_entity;
class rect;

class bitmap_glyph_texture_cache : public texture_cache
{
public:
	bitmap_glyph_texture_cache(int width, int height) : texture_cache(width, height, 4, false) {}

	//! Finds or places the glyph and writes its pixel rectangle to out; false, out unchanged, when it
	//! cannot be placed even in an emptied atlas.
	bool get_glyph_region(unsigned short code, bitmap_font_entity* entity, int pixel_size, rect& out);
	//! Decodes the glyph into a free region.
	bool add_glyph_region(unsigned short code, bitmap_font_entity* entity, int pixel_size);

	static key make_key(unsigned short code, const bitmap_font_entity* entity, int pixel_size);
};
} // namespace swf

#endif
