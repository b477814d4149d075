// Bitmap fonts: movie fonts taken from ".fnt" files when the host maps a font name to one, with their
// own RGBA atlas.
#ifndef SWF_TEXT_BITMAP_GLYPH_PROVIDER_H
#define SWF_TEXT_BITMAP_GLYPH_PROVIDER_H

#include "base/hash.h"
#include "base/hash_functors.h"
#include "base/rt_stringi.h"
#include "base/smart_ptr.h"
#include "text/bitmap_font_entity.h"
#include "text/bitmap_glyph_texture_cache.h"

namespace swf
{
class bitmap_glyph_provider
{
public:
	//! With both atlas sizes positive the provider has an atlas.
	bitmap_glyph_provider(int atlas_width, int atlas_height, bool load_in_memory);
	bitmap_glyph_provider(const bitmap_glyph_provider&) = delete;
	bitmap_glyph_provider& operator=(const bitmap_glyph_provider&) = delete;
	virtual ~bitmap_glyph_provider();

	//! The font of the name and style (case ignored); null, remembered, when the host names no ".fnt" file.
	bitmap_font_entity* get_font_entity(const rt_string& name, bool bold, bool italic);
	//! Forgets every font and empties the atlas.
	void clear_fonts();

	bitmap_glyph_texture_cache* get_texture_cache() const { return m_texture_cache; }
	bool get_load_in_memory() const { return m_load_in_memory; }

protected:
	//! Makes the font entity of a file path.
	virtual bitmap_font_entity* get_font_entity_impl(const rt_string& path) = 0;

private:
	hash<rt_stringi, smart_ptr<bitmap_font_entity>, stringi_hash_functor> m_font_entities;
	bool m_load_in_memory;
	bitmap_glyph_texture_cache* m_texture_cache = nullptr;
};

} // namespace swf

#endif
