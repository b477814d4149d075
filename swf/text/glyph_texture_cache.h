// The device-font glyph atlas: an alpha texture that FreeType glyphs are rendered into on demand,
// optionally with a glow or a blur baked in.
#ifndef SWF_TEXT_GLYPH_TEXTURE_CACHE_H
#define SWF_TEXT_GLYPH_TEXTURE_CACHE_H

#include "base/array.h"
#include "text/texture_cache.h"

#include <cstdint>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace swf
{
class face_entity;
class rect;

class glyph_texture_cache : public texture_cache
{
public:
	//! A glyph image with a filter margin: a glow radius, or (without one) blur radii, in pixels.
	struct filter_info
	{
		uint8_t m_glow = 0;
		uint8_t m_blur_x = 0;
		uint8_t m_blur_y = 0;
	};

	glyph_texture_cache(int width, int height) : texture_cache(width, height, 1, false) {}

	//! Finds or places the glyph and writes its pixel rectangle to out; false, with out unchanged, when it
	//! cannot be placed. Before a region is taken from a glyph in use, the renderer draws what it queued;
	//! only when no region fits even then is the whole atlas emptied.
	bool get_glyph_region(unsigned short code, face_entity* face, int pixel_size, const filter_info& filter, rect& out);
	//! Renders the glyph into a free region, or (evict) the least recently used one large enough.
	bool add_glyph_region(unsigned short code, face_entity* face, int pixel_size, const filter_info& filter, bool evict);

	static key make_key(unsigned short code, const face_entity* face, int pixel_size, const filter_info& filter);

private:
	//! The bitmap with the glow spread around it into m_scratch (stride box_width).
	void spread_glow(const FT_Bitmap& bitmap, int radius, int box_width, int box_height);
	//! The bitmap blurred into the second half of m_scratch (stride box_width); the result's first byte.
	const unsigned char* blur(const FT_Bitmap& bitmap, int blur_x, int blur_y, int box_width, int box_height);

	array<unsigned char> m_scratch;
};
} // namespace swf

#endif
