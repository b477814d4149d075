// Mesh sets: built from the trapezoids of the sweep as triangle lists, drawn, and kept in the shape cache file.
#include "display/mesh_set.h"

#include "base/rt_file.h"
#include "display/cached_data_io.h"
#include "display/fill_style.h"
#include "display/line_style.h"
#include "display/point.h"
#include "display/render_handler.h"
#include "display/tesselate.h"

#include <algorithm>
#include <vector>


namespace swf
{
namespace
{
float s_curve_max_pixel_error = 1.0f;

enum
{
	//! Counts of layers, mesh slots and line strips above this are taken as damage.
	MAX_CACHED_RECORDS = 1 << 20
};

//! The triangles that cover a trapezoid: two, or one where its top or bottom side is a single point, or
//! none where both are.
int triangle_count(const tesselate::trapezoid& tr)
{
	return (tr.m_lx0 != tr.m_rx0 ? 1 : 0) + (tr.m_lx1 != tr.m_rx1 ? 1 : 0);
}

//! Writes the trapezoid's triangle_count triangles at `out` and returns where the next go.
float* write_trapezoid_triangles(float* out, const tesselate::trapezoid& tr)
{
	if (tr.m_lx0 != tr.m_rx0)
	{
		const float top[6] = {tr.m_lx0, tr.m_y0, tr.m_rx0, tr.m_y0, tr.m_lx1, tr.m_y1};
		out = std::copy(top, top + 6, out);
	}
	if (tr.m_lx1 != tr.m_rx1)
	{
		const float bottom[6] = {tr.m_rx0, tr.m_y0, tr.m_rx1, tr.m_y1, tr.m_lx1, tr.m_y1};
		out = std::copy(bottom, bottom + 6, out);
	}
	return out;
}

struct styled_trapezoid
{
	int style;
	tesselate::trapezoid tr;
};

//! The trapezoids of the shape being built, kept until the end so that each mesh's list is allocated once at
//! its exact size. Scratch storage reused from shape to shape, as the tessellator's own (not re-entrant).
array<styled_trapezoid> s_trapezoids;

// Intended: the trapezoids of each fill style go to the mesh's triangle list, not to one strip stitched from
// them. Joining the strips of many small paths (glyphs, icons, dots) takes degenerate triangles between every
// two and pointed trapezoid ends add more, about half again as many triangles as the fill needs, and finding
// the strip a trapezoid continues cost more than the sweep itself; the list holds only covering triangles.
class collect_traps : public tesselate::trapezoid_accepter
{
public:
	explicit collect_traps(mesh_set* set) : m_set(set) { s_trapezoids.resize(0); }

	void accept_trapezoid(int style, const tesselate::trapezoid& tr) override
	{
		const int count = triangle_count(tr);
		if (count == 0)
			return;
		const int kept = s_trapezoids.size();
		s_trapezoids.push_back(styled_trapezoid{style, tr});
		if (s_trapezoids.size() == kept)
			return; // no memory for it (logged): its triangles are not counted either
		if (style >= int(m_triangles.size()))
			m_triangles.resize(size_t(style) + 1, 0);
		m_triangles[size_t(style)] += count;
	}

	void accept_line_strip(int style, const point coords[], int coord_count) override
	{
		ensure_layer();
		m_set->add_line_strip(style, coords, coord_count);
	}

	//! Fills the meshes of the layer (even a shape with no fill and no line has its one layer).
	void flush()
	{
		ensure_layer();
		// Each style's list is made its final size first, then the triangles are written straight into it.
		std::vector<float*> ends(m_triangles.size(), nullptr);
		for (size_t style = 0; style < m_triangles.size(); ++style)
			if (m_triangles[style] > 0)
				ends[style] = m_set->get_mutable_mesh(int(style))->extend_triangle_list(m_triangles[style]);
		for (int i = 0; i < s_trapezoids.size(); ++i)
		{
			float*& end = ends[size_t(s_trapezoids[i].style)];
			if (end != nullptr) // nullptr: the style's list could not be had (logged)
				end = write_trapezoid_triangles(end, s_trapezoids[i].tr);
		}
		s_trapezoids.clear_keeping_storage_up_to(tesselate::MAX_KEPT_SCRATCH_ELEMENTS);
	}

private:
	void ensure_layer()
	{
		if (!m_new_layer)
			return;
		m_set->new_layer();
		m_new_layer = false;
	}

	mesh_set* m_set;
	bool m_new_layer = true;
	std::vector<int> m_triangles; // per style, of the trapezoids kept
};
} // namespace

void set_curve_max_pixel_error(float e)
{
	double v = e;
	if (!(v <= 1000000.0))
		s_curve_max_pixel_error = 1000000.0f;
	else if (v < 0.000001)
		s_curve_max_pixel_error = 0.000001f;
	else
		s_curve_max_pixel_error = e;
}

float get_curve_max_pixel_error()
{
	return s_curve_max_pixel_error;
}

mesh_set::layer::~layer()
{
	for (int i = 0; i < m_meshes.size(); ++i)
		delete m_meshes[i];
	for (int i = 0; i < m_line_strips.size(); ++i)
		delete m_line_strips[i];
}

mesh_set::mesh_set(const tesselate::tesselating_shape* shape, float error_tolerance)
    : m_error_tolerance(error_tolerance)
{
	collect_traps collector(this);
	shape->tesselate(error_tolerance, &collector);
	collector.flush();
}

void mesh_set::display(const matrix& mat, const cxform& cx, const array<fill_style>& fills,
                       const array<line_style>& lines) const
{
	render::set_matrix(mat);
	render::set_cxform(cx);
	for (int l = 0; l < m_layers.size(); ++l)
	{
		const layer& lay = m_layers[l];
		for (int j = 0; j < lay.m_meshes.size() && j < fills.size(); ++j)
			if (lay.m_meshes[j] != nullptr)
				lay.m_meshes[j]->display(fills[j], 1.0f);
		for (int i = 0; i < lay.m_line_strips.size(); ++i)
		{
			const line_strip* strip = lay.m_line_strips[i];
			if (strip->m_style >= 0 && strip->m_style < lines.size())
				strip->display(lines[strip->m_style], 1.0f);
		}
	}
}

void mesh_set::new_layer()
{
	m_layers.resize(m_layers.size() + 1);
}

mesh* mesh_set::get_mutable_mesh(int style)
{
	expand_styles_to_include(style);
	return m_layers.back().m_meshes[style];
}

void mesh_set::expand_styles_to_include(int style)
{
	if (m_layers.size() == 0)
		new_layer();
	array<mesh*>& meshes = m_layers.back().m_meshes;
	while (meshes.size() <= style)
		meshes.push_back(nullptr);
	if (meshes[style] == nullptr)
		meshes[style] = new mesh;
}

void mesh_set::set_tri_strip(int style, const point pts[], int count)
{
	get_mutable_mesh(style)->set_tri_strip(pts, count);
}

void mesh_set::add_line_strip(int style, const point pts[], int count)
{
	if (m_layers.size() == 0)
		new_layer();
	m_layers.back().m_line_strips.push_back(new line_strip(style, pts, count));
}

void mesh_set::output_cached_data(rt_file* out) const
{
	write_le(out, m_error_tolerance);
	write_le(out, int32_t(m_layers.size()));
	for (int l = 0; l < m_layers.size(); ++l)
	{
		const layer& lay = m_layers[l];
		write_le(out, int32_t(lay.m_meshes.size()));
		for (int j = 0; j < lay.m_meshes.size(); ++j)
		{
			write_le(out, uint8_t(lay.m_meshes[j] != nullptr ? 1 : 0));
			if (lay.m_meshes[j] != nullptr)
				lay.m_meshes[j]->output_cached_data(out);
		}
		write_le(out, int32_t(lay.m_line_strips.size()));
		for (int i = 0; i < lay.m_line_strips.size(); ++i)
			lay.m_line_strips[i]->output_cached_data(out);
	}
}

namespace
{
bool read_count(rt_file* in, int32_t* count)
{
	return read_le(in, count) && *count >= 0 && *count <= MAX_CACHED_RECORDS;
}

// Records are appended as they are read, so a damaged count costs no more memory than the file holds.
bool read_layer(rt_file* in, mesh_set::layer* lay)
{
	int32_t slots;
	if (!read_count(in, &slots))
		return false;
	for (int j = 0; j < slots; ++j)
	{
		uint8_t present;
		if (!read_le(in, &present))
			return false;
		lay->m_meshes.push_back(nullptr);
		if (present == 0)
			continue;
		lay->m_meshes.back() = new mesh;
		if (!lay->m_meshes.back()->input_cached_data(in))
			return false;
	}
	int32_t strips;
	if (!read_count(in, &strips))
		return false;
	for (int i = 0; i < strips; ++i)
	{
		lay->m_line_strips.push_back(new line_strip);
		if (!lay->m_line_strips.back()->input_cached_data(in))
			return false;
	}
	return true;
}
} // namespace

bool mesh_set::input_cached_data(rt_file* in)
{
	m_layers.resize(0);
	int32_t layers;
	if (!read_le(in, &m_error_tolerance) || !read_count(in, &layers))
		return false;
	for (int l = 0; l < layers; ++l)
	{
		new_layer();
		if (!read_layer(in, &m_layers.back()))
			return false;
	}
	return true;
}
} // namespace swf
