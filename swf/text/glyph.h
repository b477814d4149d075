// One laid-out glyph of a text: its shape or image, its metrics and its advance.
#ifndef SWF_TEXT_GLYPH_H
#define SWF_TEXT_GLYPH_H

#include "base/ref_counted.h"
#include "base/smart_ptr.h"
#include "base/weak_ptr.h"
#include "display/bitmap_info.h"
#include "display/rect.h"
#include "display/shape_character_def.h"

#include <cstdint>

namespace swf
{
//! Held by value in the runs' arrays; copies share the shape and the image.
struct glyph
{
	enum kind
	{
		FONT_GLYPH = 0,
		INLINE_IMAGE = 2
	};

	//! Index of the glyph's shape in its SWF font; -1 when it has none.
	int32_t m_glyph_index = -1;
	//! Twips once laid out: how far the pen moves after the glyph.
	float m_advance = 512.0f;
	smart_ptr<shape_character_def> m_shape_glyph;
	//! The texture holding the image: an atlas, the glyph's own texture, or an inline image.
	smart_ptr<bitmap_info> m_bitmap_info;
	//! Atlas and device glyphs: extent (x_max, y_max) and origin offset (x_min, y_min) as fractions of the
	//! glyph's box; inline images: 0..width, 0..height in twips.
	rect m_bounds;
	//! The pixel size the image was made at; 1024 for inline images.
	int32_t m_fontsize = 0;
	//! The face or bitmap-font entity that made the image.
	// Intended: crash: held weakly, so a glyph whose entity the providers let go (clearing fonts, while laid-out text
	// still holds it) finds none and is not drawn; a plain pointer rendered through the freed face.
	weak_ptr<ref_counted> m_fontlib;
	uint16_t m_code = 0;
	int32_t m_kind = FONT_GLYPH;
};
} // namespace swf

#endif
