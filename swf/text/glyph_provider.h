// Device fonts: movie fonts rendered from TrueType files through FreeType, with faces cached by name and
// style, glyph metrics cached per face, and the glyph atlas.
#ifndef SWF_TEXT_GLYPH_PROVIDER_H
#define SWF_TEXT_GLYPH_PROVIDER_H

#include "base/hash.h"
#include "base/hash_functors.h"
#include "base/rt_string.h"
#include "base/smart_ptr.h"
#include "display/canvas.h"
#include "text/face_entity.h"
#include "text/glyph_texture_cache.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

namespace swf
{
class bitmap_info;
class image_alpha;
class rect;
class shape_character_def;

class glyph_provider
{
public:
	//! Starts FreeType; with both atlas sizes positive, makes the glyph atlas. When FreeType cannot start,
	//! the provider logs it and serves no glyph.
	glyph_provider(int atlas_width, int atlas_height, bool load_in_memory);
	glyph_provider(const glyph_provider&) = delete;
	glyph_provider& operator=(const glyph_provider&) = delete;
	~glyph_provider();

	//! The face of the name and style, opened on first use; null (remembered) when no file is found.
	face_entity* get_face_entity(const rt_string& name, bool bold, bool italic);
	//! Fills the glyph's bounds and advance and answers the atlas texture (or, without an atlas, the
	//! glyph's own texture); null when the font or the glyph cannot be had.
	bitmap_info* get_char_image(unsigned short code, const rt_string& name, bool bold, bool italic, int pixel_size,
	                            rect* bounds, float* advance);
	//! Device glyphs are never turned into shapes: always null.
	shape_character_def* get_char_def(unsigned short code, const char* name, bool bold, bool italic, int pixel_size,
	                                  rect* bounds, float* advance);
	//! The bitmap copied into a cleared power-of-two image (width at least 4).
	static image_alpha* draw_bitmap(const FT_Bitmap& bitmap);

	//! Forgets every face (closing them) and empties the atlas.
	void clear_fonts();
	glyph_texture_cache* get_texture_cache() const { return m_texture_cache; }
	bool is_started() const { return m_lib != nullptr; }

	// Outline decomposition into the drawing canvas (FreeType callbacks; user is the provider).
	static int move_to_callback(const FT_Vector* to, void* user);
	static int line_to_callback(const FT_Vector* to, void* user);
	static int conic_to_callback(const FT_Vector* control, const FT_Vector* to, void* user);
	static int cubic_to_callback(const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to, void* user);

private:
	face_entity* open_face(const rt_string& path);
	glyph_entity* measure_glyph(face_entity* face, unsigned short code, int pixel_size);

	FT_Library m_lib = nullptr;
	float m_scale = 1.0f;
	bool m_load_in_memory;
	smart_ptr<canvas> m_canvas;
	hash<rt_string, smart_ptr<face_entity>, string_hash_functor> m_face_entities;
	glyph_texture_cache* m_texture_cache = nullptr;
};

//! The key of a font name and style in the providers' tables: the name, then "B" when bold, "I" when italic.
rt_string font_style_key(const rt_string& name, bool bold, bool italic);
} // namespace swf

#endif
