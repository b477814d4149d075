// Morph shapes: reading the paired styles and edges, and blending them for display.
#include "display/morph2_character_def.h"

#include "base/stream.h"
#include "player/movie_definition_sub.h"
#include "display/character.h"
#include "display/mesh_set.h"

#include <cmath>

namespace swf
{
namespace
{
// Reads a morph shape as a start and an end shape, then blends them into the base shape's own
// arrays, from which it is drawn. Styles arrive as start/end pairs appended to both shapes
// together, so equal indexes match; the two sets of edges follow. The blend arrays are sized once
// after reading, and each display overwrites them for the instance's ratio. Blend and mesh belong
// to the definition, so its instances share them.
enum
{
	DEFINE_MORPH_SHAPE2 = 84
};

float lerp(float a, float b, float r)
{
	return a + (b - a) * r;
}

// A byte below 255 is the count itself; 255 announces a 16-bit count after it, so 254 takes one
// byte and 300 takes three.
int read_count(stream* in)
{
	int count = in->read_u8();
	return count == 255 ? in->read_u16() : count;
}

// Both matrices come first, then one count and the stops, alternating start and end. The types
// must already be set, because the matrix conversion and the focal check depend on them.
void read_gradient_pair(stream* in, fill_style* start, fill_style* end)
{
	matrix m1, m2;
	m1.read(in);
	m2.read(in);
	start->m_gradient_matrix = gradient_texel_matrix(start->m_type, m1);
	end->m_gradient_matrix = gradient_texel_matrix(end->m_type, m2);
	const int count = in->read_u8();
	start->m_gradients.resize(count);
	end->m_gradients.resize(count);
	for (int i = 0; i < count; ++i)
	{
		start->m_gradients[i].read(in, DEFINE_MORPH_SHAPE2);
		end->m_gradients[i].read(in, DEFINE_MORPH_SHAPE2);
	}
	// The first stop doubles as the style's flat colour, which read_line_pair takes for a stroke
	// with a gradient fill.
	if (count > 0)
	{
		start->m_color = start->m_gradients[0].m_color;
		end->m_color = end->m_gradients[0].m_color;
	}
	if (start->m_type == fill_style::FOCAL_GRADIENT)
	{
		in->read_u16(); // start and end focal points: drawn as radial gradients
		in->read_u16();
	}
}

// Both sides share one bitmap id but keep their own matrix, stored inverted. Without md the id and
// matrices are still consumed, so the stream stays in step.
void read_bitmap_pair(stream* in, movie_definition_sub* md, fill_style* start, fill_style* end)
{
	int id = in->read_u16();
	if (md != nullptr)
		start->m_bitmap_character = end->m_bitmap_character = md->get_bitmap_character(id);
	matrix m1, m2;
	m1.read(in);
	m2.read(in);
	start->m_bitmap_matrix.set_inverse(m1);
	end->m_bitmap_matrix.set_inverse(m2);
}
} // namespace

morph2_character_def::morph2_character_def(player* owner)
    : shape_character_def(owner), m_shape1(new shape_character_def(owner)), m_shape2(new shape_character_def(owner))
{
}

morph2_character_def::~morph2_character_def()
{
	delete m_mesh;
	delete m_shape2;
	delete m_shape1;
}

void morph2_character_def::read(stream* in, int tag_type, bool /*with_style*/, movie_definition_sub* md)
{
	m_shape1->m_bound.read(in);
	m_shape2->m_bound.read(in);
	if (tag_type == DEFINE_MORPH_SHAPE2)
	{
		rect dropped;
		dropped.read(in);
		dropped.read(in);
		in->read_uint(6);
		m_uses_nonscaling_strokes = in->read_uint(1) != 0;
		m_uses_scaling_strokes = in->read_uint(1) != 0;
	}
	m_offset = in->read_u32();
	m_fill_style_count = count_that_fits(in, read_count(in), MIN_FILL_STYLE_BYTES);
	for (int i = 0; i < m_fill_style_count; ++i)
		read_fill_pair(in, md);
	m_line_style_count = count_that_fits(in, read_count(in), MIN_LINE_STYLE_BYTES);
	for (int i = 0; i < m_line_style_count; ++i)
		read_line_pair(in, tag_type, md);
	// The styles are already in place from the pairs above, so both shapes are read with
	// with_style false; the align puts the second one on a byte boundary.
	m_shape1->read(in, tag_type, false, md);
	in->align();
	m_shape2->read(in, tag_type, false, md);
	size_blend_to_start_shape();
}

void morph2_character_def::read_fill_pair(stream* in, movie_definition_sub* md)
{
	m_shape1->m_fill_styles.resize(m_shape1->m_fill_styles.size() + 1);
	m_shape2->m_fill_styles.resize(m_shape2->m_fill_styles.size() + 1);
	fill_style& start = m_shape1->m_fill_styles.back();
	fill_style& end = m_shape2->m_fill_styles.back();
	start.m_type = end.m_type = in->read_u8();
	if (start.m_type == fill_style::SOLID)
	{
		start.m_color.read_rgba(in);
		end.m_color.read_rgba(in);
	}
	else if (start.is_gradient())
		read_gradient_pair(in, &start, &end);
	else if (start.m_type >= fill_style::REPEATING_BITMAP && start.m_type <= fill_style::NON_SMOOTHED_CLIPPED_BITMAP)
		read_bitmap_pair(in, md, &start, &end);
}

void morph2_character_def::read_line_pair(stream* in, int tag_type, movie_definition_sub* md)
{
	m_shape1->m_line_styles.resize(m_shape1->m_line_styles.size() + 1);
	m_shape2->m_line_styles.resize(m_shape2->m_line_styles.size() + 1);
	line_style& start = m_shape1->m_line_styles.back();
	line_style& end = m_shape2->m_line_styles.back();
	start.m_width = uint16_t(in->read_u16());
	end.m_width = uint16_t(in->read_u16());
	if (tag_type == DEFINE_MORPH_SHAPE2)
	{
		start.m_start_cap_style = uint8_t(in->read_uint(2));
		start.m_join_style = uint8_t(in->read_uint(2));
		start.m_has_fill = in->read_uint(1) != 0;
		start.m_no_hscale = in->read_uint(1) != 0;
		start.m_no_vscale = in->read_uint(1) != 0;
		start.m_pixel_hinting = in->read_uint(1) != 0;
		in->read_u8(); // no-close and end cap: not used for drawing
		if (start.m_join_style == line_style::MITER_JOIN)
			start.m_miter_limit_factor = uint16_t(in->read_u16());
		if (start.m_has_fill)
		{
			// A stroke filled with a style is drawn in that style's colour.
			read_fill_pair(in, md);
			// read_fill_pair appended the stroke's fill to the shapes' own lists. It must be
			// copied out before the pop, and the pop keeps the list positions that the paths' fill
			// numbers refer to.
			start.m_fill_style = m_shape1->m_fill_styles.back();
			end.m_fill_style = m_shape2->m_fill_styles.back();
			m_shape1->m_fill_styles.pop_back();
			m_shape2->m_fill_styles.pop_back();
			start.m_color = start.m_fill_style.m_color;
			end.m_color = end.m_fill_style.m_color;
			return;
		}
	}
	start.m_color.read_rgba(in);
	end.m_color.read_rgba(in);
}

// Gives the blend the start shape's counts of styles, gradient stops, paths and edges. It must run
// after both shapes are read, because blend_paths assigns edges by index and does not grow the
// arrays.
void morph2_character_def::size_blend_to_start_shape()
{
	m_fill_styles.resize(m_shape1->m_fill_styles.size());
	for (int i = 0; i < m_fill_styles.size(); ++i)
		m_fill_styles[i].m_gradients.resize(m_shape1->m_fill_styles[i].m_gradients.size());
	m_line_styles.resize(m_shape1->m_line_styles.size());
	m_paths.resize(m_shape1->m_paths.size());
	for (int i = 0; i < m_paths.size(); ++i)
		m_paths[i].m_edges.resize(m_shape1->m_paths[i].m_edges.size());
}

void morph2_character_def::set_ratio_shape(float r)
{
	m_bound.set_lerp(m_shape1->m_bound, m_shape2->m_bound, r);
	for (int i = 0; i < m_fill_styles.size(); ++i)
		m_fill_styles[i].set_lerp(m_shape1->m_fill_styles[i], m_shape2->m_fill_styles[i], r);
	for (int i = 0; i < m_line_styles.size(); ++i)
	{
		const line_style& a = m_shape1->m_line_styles[i];
		const line_style& b = m_shape2->m_line_styles[i];
		// The added 0.5 makes the truncation to int round to nearest: widths 20 and 30 at ratio
		// 0.25 give 20.5 + 2.5 = 23, where the exact blend is 22.5.
		m_line_styles[i].m_width = uint16_t(int(float(a.m_width) + 0.5f + float(b.m_width - a.m_width) * r));
		m_line_styles[i].m_color.set_lerp(a.m_color, b.m_color, r);
	}
	blend_paths(r);
}

//! The n-th edge of the start shape, counted across its paths, pairs with the n-th edge of the end shape.
//! Where the end shape has fewer edges (a malformed tag), the start edges stay as they are.
void morph2_character_def::blend_paths(float r)
{
	const array<path>& end_paths = m_shape2->m_paths;
	int end_path = 0, end_edge = 0;
	for (int i = 0; i < m_paths.size(); ++i)
	{
		const path& start = m_shape1->m_paths[i];
		path& p = m_paths[i];
		p.m_fill0 = start.m_fill1;
		p.m_fill1 = start.m_fill0;
		p.m_line = start.m_line;
		p.m_new_shape = false;
		// Steps past end paths that are used up or empty. Once none is left, the start path
		// becomes its own partner below, and its start point does not move.
		while (end_path < end_paths.size() && end_edge >= end_paths[end_path].m_edges.size())
		{
			++end_path;
			end_edge = 0;
		}
		const path* end_start = end_path < end_paths.size() ? &end_paths[end_path] : &start;
		p.m_ax = lerp(start.m_ax, end_start->m_ax, r);
		p.m_ay = lerp(start.m_ay, end_start->m_ay, r);
		for (int k = 0; k < start.m_edges.size(); ++k)
		{
			// Path boundaries need not match: with a start path of 3 edges and end paths of 2 and
			// 1, the edge at k = 2 moves on to the second end path and takes its edge 0.
			while (end_path < end_paths.size() && end_edge >= end_paths[end_path].m_edges.size())
			{
				++end_path;
				end_edge = 0;
			}
			const edge& a = start.m_edges[k];
			const edge& b = end_path < end_paths.size() ? end_paths[end_path].m_edges[end_edge++] : a;
			p.m_edges[k] = edge(lerp(a.m_cx, b.m_cx, r), lerp(a.m_cy, b.m_cy, r), lerp(a.m_ax, b.m_ax, r),
			                    lerp(a.m_ay, b.m_ay, r));
		}
	}
}

void morph2_character_def::display(character* inst)
{
	float r = inst->m_ratio;
	// Needed even when the mesh is kept, since the blended styles are handed to it on each draw;
	// it must also precede the mesh constructor, which tessellates this shape.
	set_ratio_shape(r);
	const matrix mat = inst->get_world_matrix();
	const cxform cx = inst->get_world_cxform();
	character* parent = inst->get_parent();
	float pixel_scale = parent != nullptr ? parent->get_pixel_scale() : 1.0f;
	float scale = mat.get_max_scale() * pixel_scale;
	// Intended: wrong result: a zero scale draws and builds nothing; its mesh, of endless tolerance, with every curve a
	// chord, stayed in use at every later scale of the same ratio.
	if (!(std::fabs(scale) >= 0.000001f))
		return;
	if (r != m_last_ratio || m_mesh == nullptr)
	{
		delete m_mesh;
		m_last_ratio = r;
		// The tolerance is three quarters of a screen pixel, in twips at 20 per pixel: scale 1
		// gives 15, scale 2 gives 7.5.
		m_mesh = new mesh_set(this, 20.0f / scale * 0.75f);
	}
	m_mesh->display(mat, cx, m_fill_styles, m_line_styles);
}
} // namespace swf
