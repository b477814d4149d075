// How a shape's outline is stroked: width and colour, with the DefineShape4 stroke fields kept alongside.
#ifndef SWF_DISPLAY_LINE_STYLE_H
#define SWF_DISPLAY_LINE_STYLE_H

#include "display/base_line_style.h"
#include "display/fill_style.h"
#include "display/rgba.h"

#include <cstdint>

namespace swf
{
class movie_definition_sub;
class stream;

class line_style : public base_line_style
{
public:
	enum
	{
		MITER_JOIN = 2
	};

	line_style() : m_color(255, 255, 255, 255) {}

	//! LINESTYLE (tags 2, 22, 32) or LINESTYLE2 (tag 83).
	void read(stream* in, int tag_type, movie_definition_sub* md);
	//! Colour, then width; ratio is not used.
	void apply(float ratio) const override;

	// Only width and colour take part in drawing; the DefineShape4 fields are kept with the style.
	uint16_t m_width = 0; // twips
	rgba m_color;
	fill_style m_fill_style;
	uint8_t m_start_cap_style = 0;
	uint8_t m_join_style = 0;
	bool m_has_fill = false;
	bool m_no_hscale = false;
	bool m_no_vscale = false;
	bool m_pixel_hinting = false;
	bool m_no_close = false;
	uint8_t m_end_cap_style = 0;
	uint16_t m_miter_limit_factor = 0; // 8.8 fixed point, raw
};
} // namespace swf

#endif
