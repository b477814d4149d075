// Shape definitions: reading the shape records, the point test and the tessellation walk.
#include "display/shape_character_def.h"

#include "base/log.h"
#include "base/stream.h"
#include "display/character.h"
#include "display/flatten_curve.h"
#include "display/mesh_set.h"
#include "display/tesselate_new.h"

#include <map>

namespace swf
{
namespace
{
enum
{
	DEFINE_SHAPE = 2,
	DEFINE_SHAPE4 = 83
};

enum state_flag
{
	MOVE_TO = 0x01,
	FILL_STYLE_0 = 0x02,
	FILL_STYLE_1 = 0x04,
	LINE_STYLE = 0x08,
	NEW_STYLES = 0x10
};

int read_style_count(stream* in, bool byte_255_extends)
{
	int count = in->read_u8();
	if (count == 255 && byte_255_extends)
		count = in->read_u16();
	return count;
}

//! The state of the shape-record walk: the pen and the path being built.
//! The edges of the path being read, kept from shape to shape on the loading thread: a path's edges are
//! gathered in storage already grown and touched, and copied once into the shape at their final size.
thread_local array<edge> t_edge_scratch;
//! The most edges the scratch keeps between shapes (1 MiB).
const int k_kept_scratch_edges = (1 << 20) / int(sizeof(edge));

struct path_builder
{
	explicit path_builder(array<path>* paths) : m_paths(paths)
	{
		m_current.m_edges = static_cast<array<edge>&&>(t_edge_scratch);
	}
	~path_builder()
	{
		m_current.m_edges.clear_keeping_storage_up_to(k_kept_scratch_edges);
		t_edge_scratch = static_cast<array<edge>&&>(m_current.m_edges);
	}
	path_builder(const path_builder&) = delete;
	path_builder& operator=(const path_builder&) = delete;

	//! Appends the current path when it has edges; true when it did.
	bool close_current()
	{
		if (m_current.is_empty())
			return false;
		m_paths->push_back(m_current); // its edges copied once, at their final size
		m_current.m_edges.resize(0);
		return true;
	}

	void restart_at_pen()
	{
		m_current.m_ax = m_x;
		m_current.m_ay = m_y;
	}

	void add_edge(const edge& e)
	{
		m_current.m_edges.push_back(e);
		m_x = e.m_ax;
		m_y = e.m_ay;
	}

	array<path>* m_paths;
	path m_current;
	float m_x = 0.0f, m_y = 0.0f;
	int m_fill_base = 0, m_line_base = 0;
};

int rebased(int value, int base)
{
	return value > 0 ? value + base : value;
}
} // namespace

shape_character_def::shape_character_def(player* owner) : character_def(owner)
{
}

shape_character_def::~shape_character_def()
{
	for (int i = 0; i < m_cached_meshes.size(); ++i)
		delete m_cached_meshes[i];
}

shape_character_def& shape_character_def::operator=(const shape_character_def& other)
{
	if (this == &other)
		return *this;
	m_fill_styles = other.m_fill_styles;
	m_line_styles = other.m_line_styles;
	m_paths = other.m_paths;
	m_bound = other.m_bound;
	m_edge_bounds = other.m_edge_bounds;
	m_uses_nonscaling_strokes = other.m_uses_nonscaling_strokes;
	m_uses_scaling_strokes = other.m_uses_scaling_strokes;
	return *this;
}

void shape_character_def::read(stream* in, int tag_type, bool with_style, movie_definition_sub* md)
{
	if (with_style)
	{
		m_bound.read(in);
		if (tag_type == DEFINE_SHAPE4)
		{
			m_edge_bounds.read(in);
			int flags = in->read_u8();
			m_uses_scaling_strokes = (flags & 0x01) != 0;
			m_uses_nonscaling_strokes = (flags & 0x02) != 0;
		}
		read_style_arrays(in, tag_type, md);
	}
	read_shape_records(in, tag_type, md);
}

void shape_character_def::read_style_arrays(stream* in, int tag_type, movie_definition_sub* md)
{
	// DefineShape has at most 255 fill styles; later tags extend a count byte of 255 to 16 bits.
	int fill_count = count_that_fits(in, read_style_count(in, tag_type > DEFINE_SHAPE), MIN_FILL_STYLE_BYTES);
	for (int i = 0; i < fill_count; ++i)
	{
		m_fill_styles.resize(m_fill_styles.size() + 1);
		m_fill_styles.back().read(in, tag_type, md);
	}
	int line_count = count_that_fits(in, read_style_count(in, true), MIN_LINE_STYLE_BYTES);
	for (int i = 0; i < line_count; ++i)
	{
		m_line_styles.resize(m_line_styles.size() + 1);
		m_line_styles.back().read(in, tag_type, md);
	}
}

int shape_character_def::count_that_fits(stream* in, int count, int min_record_bytes)
{
	// Intended: unsafe input: a claimed style count is cut to what the rest of the tag can hold, with a log line; each
	// NewStyles record of a few bytes otherwise made 65535 styles out of nothing.
	int64_t left = int64_t(in->get_tag_end_position()) - in->get_position();
	int64_t room = left > 0 ? left / min_record_bytes : 0;
	if (count <= room)
		return count;
	log_error("shape: %d styles claimed where the tag holds at most %d\n", count, int(room));
	return int(room);
}

void shape_character_def::read_shape_records(stream* in, int tag_type, movie_definition_sub* md)
{
	in->align();
	int fill_bits = int(in->read_uint(4));
	int line_bits = int(in->read_uint(4));
	path_builder b(&m_paths);
	for (;;)
	{
		bool is_edge = in->read_uint(1) != 0;
		if (!is_edge)
		{
			int flags = int(in->read_uint(5));
			if (flags == 0)
				break;
			if (flags & MOVE_TO)
			{
				int bits = int(in->read_uint(5));
				b.close_current();
				b.m_x = float(in->read_sint(bits));
				b.m_y = float(in->read_sint(bits));
				b.restart_at_pen();
			}
			if ((flags & FILL_STYLE_0) && fill_bits > 0)
			{
				if (b.close_current())
					b.restart_at_pen();
				b.m_current.m_fill0 = rebased(int(in->read_uint(fill_bits)), b.m_fill_base);
			}
			if ((flags & FILL_STYLE_1) && fill_bits > 0)
			{
				if (b.close_current())
					b.restart_at_pen();
				b.m_current.m_fill1 = rebased(int(in->read_uint(fill_bits)), b.m_fill_base);
			}
			if ((flags & LINE_STYLE) && line_bits > 0)
			{
				if (b.close_current())
					b.restart_at_pen();
				b.m_current.m_line = rebased(int(in->read_uint(line_bits)), b.m_line_base);
			}
			if (flags & NEW_STYLES)
			{
				if (b.close_current())
				{
					b.m_current.reset(b.m_x, b.m_y, -1, -1, -1);
				}
				path separator;
				separator.m_new_shape = true;
				m_paths.push_back(separator);
				b.m_fill_base = m_fill_styles.size();
				b.m_line_base = m_line_styles.size();
				read_style_arrays(in, tag_type, md);
				fill_bits = int(in->read_uint(4));
				line_bits = int(in->read_uint(4));
			}
			continue;
		}
		bool straight = in->read_uint(1) != 0;
		int bits = int(in->read_uint(4)) + 2;
		if (straight)
		{
			float dx = 0.0f, dy = 0.0f;
			if (in->read_uint(1) != 0)
			{
				dx = float(in->read_sint(bits));
				dy = float(in->read_sint(bits));
			}
			else if (in->read_uint(1) != 0)
				dy = float(in->read_sint(bits));
			else
				dx = float(in->read_sint(bits));
			float x = b.m_x + dx, y = b.m_y + dy;
			b.add_edge(edge(x, y, x, y));
		}
		else
		{
			float cx = b.m_x + float(in->read_sint(bits));
			float cy = b.m_y + float(in->read_sint(bits));
			float ax = cx + float(in->read_sint(bits));
			float ay = cy + float(in->read_sint(bits));
			b.add_edge(edge(cx, cy, ax, ay));
		}
	}
	b.close_current();
}

void shape_character_def::display(character* inst)
{
	character* parent = inst->get_parent();
	float pixel_scale = parent != nullptr ? parent->get_pixel_scale() : 1.0f;
	const matrix mat = inst->get_world_matrix();
	const cxform cx = inst->get_world_cxform();
	display(mat, cx, pixel_scale, m_fill_styles, m_line_styles);
}

// An edge carries both of its fills; a path without any fill counts as style 0.
bool shape_character_def::point_test_local(float x, float y)
{
	// Intended: wrong result: crossings are summed per fill style over the paths of each sub-shape, not tested path by
	// path, where the hole of a ring, or a point beside an outline split over several paths, tested wrongly.
	if (!m_bound.point_test(x, y))
		return false;
	std::map<int, int> crossings;
	for (int i = 0; i <= m_paths.size(); ++i)
	{
		if (i == m_paths.size() || m_paths[i].m_new_shape)
		{
			for (const auto& style : crossings)
				if (style.second & 1)
					return true;
			crossings.clear();
			continue;
		}
		const path& p = m_paths[i];
		if (p.is_empty() || (p.m_fill0 < 0 && p.m_fill1 <= 0))
			continue;
		int count = p.count_crossings(x, y);
		if (p.m_fill0 > 0)
			crossings[p.m_fill0] += count;
		if (p.m_fill1 > 0 && p.m_fill1 != p.m_fill0)
			crossings[p.m_fill1] += count;
		if (p.m_fill0 <= 0 && p.m_fill1 <= 0)
			crossings[0] += count;
	}
	return false;
}

void shape_character_def::compute_bound(rect* r) const
{
	r->m_x_min = r->m_y_min = 1e10f;
	r->m_x_max = r->m_y_max = -1e10f;
	for (int i = 0; i < m_paths.size(); ++i)
	{
		const path& p = m_paths[i];
		r->expand_to_point(p.m_ax, p.m_ay);
		for (int k = 0; k < p.m_edges.size(); ++k)
			r->expand_to_point(p.m_edges[k].m_ax, p.m_edges[k].m_ay);
	}
}

void shape_character_def::tesselate(float error_tolerance, tesselate::trapezoid_accepter* accepter) const
{
	reset_curve_piece_budget();
	tesselate::begin_shape(accepter, error_tolerance);
	for (int i = 0; i < m_paths.size(); ++i)
	{
		if (m_paths[i].m_new_shape)
		{
			tesselate::end_shape();
			tesselate::begin_shape(accepter, error_tolerance);
		}
		else
			m_paths[i].tesselate();
	}
	tesselate::end_shape();
}

void shape_character_def::tesselate_new(float error_tolerance, tesselate_new::mesh_accepter* accepter) const
{
	reset_curve_piece_budget();
	tesselate_new::begin_shape(accepter, error_tolerance);
	for (int i = 0; i < m_paths.size(); ++i)
	{
		if (m_paths[i].m_new_shape)
		{
			tesselate_new::end_shape();
			tesselate_new::begin_shape(accepter, error_tolerance);
		}
		else
			m_paths[i].tesselate_new();
	}
	tesselate_new::end_shape();
}
} // namespace swf
