// One stroked polyline of a mesh set.
#include "display/line_strip.h"

#include "display/base_line_style.h"
#include "display/cached_data_io.h"
#include "display/point.h"
#include "display/render_handler.h"

namespace swf
{
line_strip::line_strip(int style, const point pts[], int count) : m_style(style)
{
	m_coords.resize(count * 2);
	for (int i = 0; i < count; ++i)
	{
		m_coords[2 * i] = pts[i].m_x;
		m_coords[2 * i + 1] = pts[i].m_y;
	}
}

void line_strip::display(const base_line_style& style, float ratio) const
{
	style.apply(ratio);
	render::draw_line_strip(m_coords.data(), m_coords.size() / 2);
}

void line_strip::output_cached_data(rt_file* out) const
{
	write_le(out, m_style);
	write_coord_array(out, m_coords);
}

bool line_strip::input_cached_data(rt_file* in)
{
	return read_le(in, &m_style) && read_coord_array(in, &m_coords);
}
} // namespace swf
