// Mesh sets: built from trapezoids stitched into strips, drawn, and kept in the shape cache file.
#include "display/mesh_set.h"

#include "base/hash.h"
#include "base/rt_file.h"
#include "display/cached_data_io.h"
#include "display/fill_style.h"
#include "display/line_style.h"
#include "display/point.h"
#include "display/render_handler.h"
#include "display/tesselate.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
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

//! The last two points of a strip, byte for byte: the top side a trapezoid must have to continue it.
struct strip_end
{
	uint32_t bits[4];

	strip_end(const point& a, const point& b)
	{
		memcpy(&bits[0], &a.m_x, 4);
		memcpy(&bits[1], &a.m_y, 4);
		memcpy(&bits[2], &b.m_x, 4);
		memcpy(&bits[3], &b.m_y, 4);
	}
	bool operator==(const strip_end& o) const { return memcmp(bits, o.bits, sizeof(bits)) == 0; }
};

struct strip_end_hash
{
	size_t operator()(const strip_end& e) const
	{
		size_t h = 5381;
		for (uint32_t b : e.bits)
			h = h * 65599 + b;
		return h;
	}
};

//! The trapezoids of one fill style, kept as strips that later trapezoids continue.
class tri_stripper
{
public:
	void add_trapezoid(const point& l0, const point& r0, const point& l1, const point& r1)
	{
		if (!l0.bitwise_equal(r0))
		{
			const int found = find_continued_strip(l0, r0);
			if (found >= 0)
			{
				unindex(found, strip_end(l0, r0));
				m_strips[found].push_back(l1);
				m_strips[found].push_back(r1);
				m_ends[strip_end(l1, r1)].push_back(found);
				m_last_strip_used = found;
				return;
			}
		}
		m_strips.resize(m_strips.size() + 1);
		array<point>& s = m_strips.back();
		s.push_back(l0);
		s.push_back(r0);
		s.push_back(l1);
		s.push_back(r1);
		m_ends[strip_end(l1, r1)].push_back(m_strips.size() - 1);
	}

	//! All strips as one, linked by degenerate triangles, as the style's triangle strip.
	void flush(mesh_set* set, int style) const
	{
		if (m_strips.size() == 0)
			return;
		array<point> joined = m_strips[0];
		for (int i = 1; i < m_strips.size(); ++i)
			append_strip(joined, m_strips[i]);
		set->set_tri_strip(style, joined.data(), joined.size());
	}

private:
	//! Among the strips ending in l0, r0, the first after the strip used last, else the first from strip 0
	//! (the next slab's trapezoid usually continues the strip after the last one). The strips are indexed by
	//! their ends, so the search does not walk every strip.
	int find_continued_strip(const point& l0, const point& r0) const
	{
		const auto it = m_ends.find(strip_end(l0, r0));
		if (it == m_ends.end())
			return -1;
		const int n = m_strips.size();
		const auto search_order = [this, n](int strip) { return (strip - m_last_strip_used - 1 + n) % n; };
		int best = -1;
		for (const int i : it->second)
			if (best < 0 || search_order(i) < search_order(best))
				best = i;
		return best;
	}

	void unindex(int strip, const strip_end& end)
	{
		std::vector<int>& list = m_ends[end];
		list.erase(std::find(list.begin(), list.end(), strip));
		if (list.empty())
			m_ends.erase(end);
	}

	//! Joins s onto the strip: continuing its last two points in either order, else through degenerate
	//! triangles that repeat the strip's last point and s's first.
	static void append_strip(array<point>& joined, const array<point>& s)
	{
		const point last = joined[joined.size() - 1];
		const point before = joined[joined.size() - 2];
		int from = 2;
		if (last == s[0] && before == s[1])
			joined.push_back(s[1]);
		else if (!(last == s[1] && before == s[0]))
		{
			joined.push_back(last);
			joined.push_back(s[0]);
			from = 0;
		}
		for (int i = from; i < s.size(); ++i)
			joined.push_back(s[i]);
	}

	array<array<point> > m_strips;
	int m_last_strip_used = -1;
	std::unordered_map<strip_end, std::vector<int>, strip_end_hash> m_ends;
};

class collect_traps : public tesselate::trapezoid_accepter
{
public:
	explicit collect_traps(mesh_set* set) : m_set(set) {}
	~collect_traps() override
	{
		for (hash<int, tri_stripper*>::const_iterator it = m_strips.begin(); it != m_strips.end(); ++it)
			delete it->second;
	}

	void accept_trapezoid(int style, const tesselate::trapezoid& tr) override
	{
		tri_stripper* s = nullptr;
		if (!m_strips.get(style, &s))
		{
			s = new tri_stripper;
			m_strips.add(style, s);
		}
		s->add_trapezoid(point(tr.m_lx0, tr.m_y0), point(tr.m_rx0, tr.m_y0), point(tr.m_lx1, tr.m_y1),
		                 point(tr.m_rx1, tr.m_y1));
	}

	void accept_line_strip(int style, const point coords[], int coord_count) override
	{
		ensure_layer();
		m_set->add_line_strip(style, coords, coord_count);
	}

	//! Gives each fill style its one strip (even a shape with no fill and no line has its one layer).
	void flush()
	{
		ensure_layer();
		for (hash<int, tri_stripper*>::const_iterator it = m_strips.begin(); it != m_strips.end(); ++it)
			it->second->flush(m_set, it->first);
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
	hash<int, tri_stripper*> m_strips;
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
