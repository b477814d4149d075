// Line styles: reading and handing them to the renderer.
#include "display/line_style.h"

#include "base/stream.h"
#include "display/render_handler.h"

namespace swf
{
void line_style::read(stream* in, int tag_type, movie_definition_sub* md)
{
	m_width = uint16_t(in->read_u16());
	if (tag_type != 83)
	{
		m_color.read(in, tag_type);
		return;
	}
	m_start_cap_style = uint8_t(in->read_uint(2));
	m_join_style = uint8_t(in->read_uint(2));
	m_has_fill = in->read_uint(1) != 0;
	m_no_hscale = in->read_uint(1) != 0;
	m_no_vscale = in->read_uint(1) != 0;
	m_pixel_hinting = in->read_uint(1) != 0;
	in->read_uint(5); // reserved
	m_no_close = in->read_uint(1) != 0;
	m_end_cap_style = uint8_t(in->read_uint(2));
	if (m_join_style == MITER_JOIN)
		m_miter_limit_factor = uint16_t(in->read_u16());
	if (m_has_fill)
		m_fill_style.read(in, 83, md); // the colour stays as it was
	else
		m_color.read_rgba(in);
}

void line_style::apply(float /*ratio*/) const
{
	render::line_style_color(m_color);
	render::line_style_width(float(m_width));
}
} // namespace swf
