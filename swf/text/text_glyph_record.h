// One run of glyphs in one style, as static text and text-field layout make them.
#ifndef SWF_TEXT_TEXT_GLYPH_RECORD_H
#define SWF_TEXT_TEXT_GLYPH_RECORD_H

#include "base/array.h"
#include "base/smart_ptr.h"
#include "display/rgba.h"
#include "text/font.h"
#include "text/glyph.h"

#include <cstdint>

namespace swf
{
struct text_glyph_record
{
	int32_t m_font_id = -1;
	//! Null until resolved from m_font_id.
	smart_ptr<font> m_font;
	rgba m_color = rgba(255, 255, 255, 255);
	bool m_underline = false;
	//! Twips: the run's start x and its baseline y; without their flags the run continues where the
	//! previous run of the same array left the pen.
	float m_x_offset = 0.0f;
	float m_y_offset = 0.0f;
	float m_text_height = 1.0f;
	bool m_has_x_offset = false;
	bool m_has_y_offset = false;
	//! False only for the runs that hold an inline image.
	bool m_font_required = true;
	array<glyph> m_glyphs;
};
} // namespace swf

#endif
