// The triangles of one fill style in a mesh set.
#include "display/mesh.h"

#include "display/base_fill_style.h"
#include "display/cached_data_io.h"
#include "display/point.h"
#include "display/render_handler.h"


namespace swf
{
// Keeps one fill style's triangles as a strip and a list, both flat x, y arrays, and draws
// whichever is not empty, applying the style for side 0 before each draw. The cache holds the
// strip first and then the list, and reading must follow that order.
void mesh::set_tri_strip(const point pts[], int count)
{
	m_triangle_strip.resize(count * 2);
	for (int i = 0; i < count; ++i)
	{
		m_triangle_strip[2 * i] = pts[i].m_x;
		m_triangle_strip[2 * i + 1] = pts[i].m_y;
	}
}

void mesh::display(const base_fill_style& style, float ratio) const
{
	if (m_triangle_strip.size() > 0)
	{
		style.apply(0, ratio);
		render::draw_mesh_strip(m_triangle_strip.data(), m_triangle_strip.size() / 2);
	}
	if (m_triangle_list.size() > 0)
	{
		style.apply(0, ratio);
		render::draw_triangle_list(m_triangle_list.data(), m_triangle_list.size() / 2);
	}
}

void mesh::output_cached_data(rt_file* out) const
{
	write_coord_array(out, m_triangle_strip);
	write_coord_array(out, m_triangle_list);
}

bool mesh::input_cached_data(rt_file* in)
{
	// A failed strip read leaves the list unread.
	return read_coord_array(in, &m_triangle_strip) && read_coord_array(in, &m_triangle_list);
}
} // namespace swf
