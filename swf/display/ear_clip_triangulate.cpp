// Ear-clipping triangulation: holes bridged into the boundary, then ears clipped with a grid of reflex corners.
#include "display/ear_clip_triangulate.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace swf
{
namespace
{
typedef index_point<float> vec2;

enum
{
	MAX_GRID_CELLS = 256,
	LINKS_PER_EDGE = 8,
	CLIPPED = 2
};

const float GRID_SCALE = 0.707f;
//! Half the size of the figure that marks a rejected ear in the debug output.
const float DEBUG_FIGURE_HALF_SIZE = 200.0f;

struct poly_vert
{
	vec2 m_pos;
	int m_next = -1;
	int m_prev = -1;
	int m_state = 0; // CLIPPED once clipped; it then links to itself
};

struct path_info
{
	int m_begin = -1;
	int m_end = -1;
	int m_leftmost = -1;
};

bool same_pos(const vec2& a, const vec2& b)
{
	return a.x == b.x && a.y == b.y;
}

vec2 sub(const vec2& a, const vec2& b)
{
	vec2 r;
	r.x = a.x - b.x;
	r.y = a.y - b.y;
	return r;
}

float cross(const vec2& a, const vec2& b)
{
	return a.x * b.y - a.y * b.x;
}

//! cross(b - a, c - a): above 0 when a, b, c turn left.
float turn(const vec2& a, const vec2& b, const vec2& c)
{
	return cross(sub(b, a), sub(c, a));
}

int sign(float v)
{
	return v > 0.0f ? 1 : (v < 0.0f ? -1 : 0);
}

bool before(const vec2& a, const vec2& b)
{
	return a.x < b.x || (a.x == b.x && a.y < b.y);
}

//! The cell of coordinate c on an axis from lo to hi; an empty or invalid extent has one cell.
int containing_cell(float c, float lo, float hi, int cells)
{
	float extent = hi - lo;
	if (!(extent > 0.0f))
		return 0;
	float f = float(cells) * (c - lo) / extent;
	if (!(f >= 0.0f))
		return 0;
	return f >= float(cells - 1) ? cells - 1 : int(f);
}

int clamp_cells(float v)
{
	if (!(v >= 1.0f))
		return 1;
	return v > 255.0f ? MAX_GRID_CELLS : int(v);
}

//! A grid of cells over a box: the cell of a point, and the cells a segment runs through. A box without
//! finite sides has one cell.
class grid_cells
{
public:
	grid_cells(const index_box<float>& bound, int item_count) : m_bound(bound)
	{
		if (finite(bound))
			grid_index_pick_good_grid_size(&m_x_cells, &m_y_cells, bound, item_count, GRID_SCALE);
	}

	int count() const { return m_x_cells * m_y_cells; }
	int cell_x(float x) const { return containing_cell(x, m_bound.min.x, m_bound.max.x, m_x_cells); }
	int cell_y(float y) const { return containing_cell(y, m_bound.min.y, m_bound.max.y, m_y_cells); }
	int cell(int x, int y) const { return x + y * m_x_cells; }

	//! How many cells any_cell_along visits without a margin: each row's run of cells starts in the column
	//! where the run of the row before ended.
	int cells_along(const vec2& a, const vec2& b) const
	{
		return std::abs(cell_x(a.x) - cell_x(b.x)) + std::abs(cell_y(a.y) - cell_y(b.y)) + 1;
	}

	//! Calls visit(cell) for each cell that the segment a-b crosses, widened by margin cells on every side,
	//! row by row from a's, until a visit returns true; returns whether one did.
	template <class Visit>
	bool any_cell_along(const vec2& a, const vec2& b, int margin, Visit visit) const
	{
		const vec2& low = a.y <= b.y ? a : b;
		const vec2& high = a.y <= b.y ? b : a;
		float row_height = (m_bound.max.y - m_bound.min.y) / float(m_y_cells);
		int first = std::max(0, cell_y(low.y) - margin), last = std::min(m_y_cells - 1, cell_y(high.y) + margin);
		int step = 1;
		if (&low != &a)
		{
			std::swap(first, last);
			step = -1;
		}
		for (int y = first;; y += step)
		{
			// The part of the segment within this row, its ends clamped to the segment's own.
			float xa = x_at(low, high, m_bound.min.y + row_height * float(y));
			float xb = x_at(low, high, m_bound.min.y + row_height * float(y + 1));
			int x1 = std::min(m_x_cells - 1, cell_x(std::max(xa, xb)) + margin);
			for (int x = std::max(0, cell_x(std::min(xa, xb)) - margin); x <= x1; ++x)
				if (visit(cell(x, y)))
					return true;
			if (y == last)
				return false;
		}
	}

private:
	static bool finite(const index_box<float>& b)
	{
		return std::isfinite(b.min.x) && std::isfinite(b.min.y) && std::isfinite(b.max.x) && std::isfinite(b.max.y);
	}

	//! The x of the segment a-b (a below b) at height y, which is held to the segment's span.
	static float x_at(const vec2& a, const vec2& b, float y)
	{
		if (!(y > a.y))
			return a.x;
		if (!(y < b.y))
			return b.x;
		return a.x + (b.x - a.x) * ((y - a.y) / (b.y - a.y));
	}

	index_box<float> m_bound;
	int m_x_cells = 1, m_y_cells = 1;
};

//! The reflex and straight corners, bucketed so that an ear's point test looks only under its box. The
//! buckets lie one after another in one array.
class grid_index_point
{
public:
	grid_index_point(const index_box<float>& bound, int item_count, const std::vector<vec2>& points)
	    : m_grid(bound, item_count), m_cell_begin(size_t(m_grid.count()) + 1, 0), m_points(points.size())
	{
		std::vector<int> cells(points.size());
		for (size_t i = 0; i < points.size(); ++i)
		{
			cells[i] = m_grid.cell(m_grid.cell_x(points[i].x), m_grid.cell_y(points[i].y));
			++m_cell_begin[size_t(cells[i]) + 1];
		}
		for (size_t c = 1; c < m_cell_begin.size(); ++c)
			m_cell_begin[c] += m_cell_begin[c - 1];
		std::vector<int> filled(m_cell_begin.begin(), m_cell_begin.end() - 1);
		for (size_t i = 0; i < points.size(); ++i)
			m_points[size_t(filled[size_t(cells[i])]++)] = points[i];
	}

	//! Whether a point lies in the triangle c0, c1, c2 (border included) and at none of its corners.
	bool any_inside(const vec2& c0, const vec2& c1, const vec2& c2) const
	{
		index_box<float> box;
		box.min.x = std::min(c0.x, std::min(c1.x, c2.x));
		box.min.y = std::min(c0.y, std::min(c1.y, c2.y));
		box.max.x = std::max(c0.x, std::max(c1.x, c2.x));
		box.max.y = std::max(c0.y, std::max(c1.y, c2.y));
		int x0 = m_grid.cell_x(box.min.x), x1 = m_grid.cell_x(box.max.x), y1 = m_grid.cell_y(box.max.y);
		for (int y = m_grid.cell_y(box.min.y); y <= y1; ++y)
		{
			const vec2* p = m_points.data() + m_cell_begin[size_t(m_grid.cell(x0, y))];
			const vec2* end = m_points.data() + m_cell_begin[size_t(m_grid.cell(x1, y)) + 1];
			for (; p != end; ++p)
			{
				if (p->x < box.min.x || p->x > box.max.x || p->y < box.min.y || p->y > box.max.y)
					continue;
				if (turn(c0, c1, *p) >= 0.0f && turn(c1, c2, *p) >= 0.0f && turn(c2, c0, *p) >= 0.0f &&
				    !same_pos(*p, c0) && !same_pos(*p, c1) && !same_pos(*p, c2))
					return true;
			}
		}
		return false;
	}

private:
	grid_cells m_grid;
	std::vector<int> m_cell_begin; // per cell, and the end of the last
	std::vector<vec2> m_points;
};

//! One edge of the outline as the bridge search sees it.
struct edge_entry
{
	vec2 p1, p2;
};

//! The outline's edges and the bridges made so far, filed under every cell they cross, so that a bridge
//! is tested only against the edges near it. A cell's edges are a chain through one flat array. The
//! filing is held to LINKS_PER_EDGE links per edge on average, so that a shape of long edges cannot file
//! each under hundreds of cells: edges past that budget stay in one list that every search tests.
class grid_index_edges
{
public:
	grid_index_edges(const index_box<float>& bound, int edge_count)
	    : m_grid(bound, edge_count), m_first_link(size_t(m_grid.count()), -1),
	      m_links_left(size_t(edge_count) * LINKS_PER_EDGE)
	{
		m_edges.reserve(size_t(edge_count));
		m_visited.reserve(size_t(edge_count));
	}

	void add(const vec2& p1, const vec2& p2)
	{
		int edge = int(m_edges.size());
		m_edges.push_back({p1, p2});
		m_visited.push_back(0);
		size_t cells = size_t(m_grid.cells_along(p1, p2));
		if (cells > m_links_left)
		{
			m_unfiled.push_back(edge);
			return;
		}
		m_links_left -= cells;
		m_grid.any_cell_along(p1, p2, 0, [&](int cell) {
			m_links.push_back({edge, m_first_link[size_t(cell)]});
			m_first_link[size_t(cell)] = int(m_links.size()) - 1;
			return false;
		});
	}

	//! Whether test(edge) holds for an edge that comes near the segment a-b (one cell or less away: more
	//! than any rounding between where an edge was filed and where the segment looks).
	template <class Test>
	bool any_near(const vec2& a, const vec2& b, Test test)
	{
		++m_search;
		bool found = m_grid.any_cell_along(a, b, 1, [&](int cell) {
			for (int k = m_first_link[size_t(cell)]; k >= 0; k = m_links[size_t(k)].m_next)
			{
				int edge = m_links[size_t(k)].m_edge;
				if (m_visited[size_t(edge)] == m_search)
					continue;
				m_visited[size_t(edge)] = m_search;
				if (test(m_edges[size_t(edge)]))
					return true;
			}
			return false;
		});
		for (size_t k = 0; k < m_unfiled.size() && !found; ++k)
			found = test(m_edges[size_t(m_unfiled[k])]);
		return found;
	}

private:
	struct link
	{
		int m_edge;
		int m_next;
	};

	grid_cells m_grid;
	std::vector<edge_entry> m_edges;
	std::vector<unsigned long long> m_visited; // the search that last tested each edge
	std::vector<int> m_first_link;             // per cell
	std::vector<link> m_links;
	std::vector<int> m_unfiled;
	size_t m_links_left;
	unsigned long long m_search = 0;
};

class tristate
{
public:
	tristate(array<float>* result, array<float>* debug_edges, int debug_halt_step)
	    : m_result(result), m_debug_edges(debug_edges), m_debug_halt_step(debug_halt_step)
	{
	}

	void compute(int path_count, const array<float>* paths)
	{
		read_paths(path_count, paths);
		if (m_verts.empty())
			return;
		build_reflex_grid();
		sort_and_remap();
		if (m_paths.size() > 1)
		{
			join_paths_into_one_poly();
			sort_and_remap();
		}
		if (m_verts.size() > 2)
			m_result->reserve(m_result->size() + int(m_verts.size() - 2) * 6);
		clip_ears();
	}

private:
	void read_paths(int path_count, const array<float>* paths)
	{
		size_t floats = 0;
		for (int i = 0; i < path_count; ++i)
			floats += size_t(paths[i].size());
		if (path_count > 0)
			m_verts.reserve(floats / 2 + 2 * size_t(path_count - 1));
		for (int i = 0; i < path_count; ++i)
			read_path(paths[i]);
	}

	void read_path(const array<float>& coords)
	{
		int pairs = coords.size() / 2; // a trailing odd float is ignored
		if (pairs == 0)
			return;
		path_info info;
		info.m_begin = int(m_verts.size());
		for (int k = 0; k < pairs; ++k)
		{
			poly_vert v;
			v.m_pos.x = coords[2 * k];
			v.m_pos.y = coords[2 * k + 1];
			int index = int(m_verts.size());
			v.m_next = index + 1;
			v.m_prev = index - 1;
			widen_bound(v.m_pos, m_verts.empty());
			if (info.m_leftmost < 0 || before(v.m_pos, m_verts[size_t(info.m_leftmost)].m_pos))
				info.m_leftmost = index;
			m_verts.push_back(v);
		}
		info.m_end = int(m_verts.size());
		m_verts.back().m_next = info.m_begin;
		m_verts[size_t(info.m_begin)].m_prev = info.m_end - 1;
		m_paths.push_back(info);
	}

	void widen_bound(const vec2& p, bool first)
	{
		if (first)
		{
			m_bound.min = m_bound.max = p;
			return;
		}
		m_bound.min.x = std::min(m_bound.min.x, p.x);
		m_bound.min.y = std::min(m_bound.min.y, p.y);
		m_bound.max.x = std::max(m_bound.max.x, p.x);
		m_bound.max.y = std::max(m_bound.max.y, p.y);
	}

	void build_reflex_grid()
	{
		std::vector<vec2> points;
		for (const path_info& p : m_paths)
		{
			int n = p.m_end - p.m_begin;
			if (n < 3)
				continue;
			for (int k = 0; k < n; ++k)
			{
				int current = p.m_begin + k;
				int previous = p.m_begin + (k + n - 1) % n;
				int before_previous = p.m_begin + (k + n - 2) % n;
				if (!(turn(pos(before_previous), pos(previous), pos(current)) > 0.0f))
					points.push_back(pos(previous));
			}
		}
		m_reflex_points.reset(new grid_index_point(m_bound, int(m_verts.size() / 2), points));
	}

	//! Orders the vertices by x, then y, so that vertices at one position are adjacent and vertex 0 is
	//! the leftmost; links and leftmost indices follow.
	void sort_and_remap()
	{
		size_t n = m_verts.size();
		// The positions travel with the indices, so that the sort compares without looking them up.
		struct sort_key
		{
			vec2 m_pos;
			int m_index;
		};
		std::vector<sort_key> order(n);
		for (size_t i = 0; i < n; ++i)
			order[i] = {m_verts[i].m_pos, int(i)};
		std::sort(order.begin(), order.end(), [](const sort_key& a, const sort_key& b) { return before(a.m_pos, b.m_pos); });
		std::vector<int> new_index(n);
		for (size_t i = 0; i < n; ++i)
			new_index[size_t(order[i].m_index)] = int(i);
		std::vector<poly_vert> sorted(n);
		for (size_t i = 0; i < n; ++i)
		{
			poly_vert v = m_verts[size_t(order[i].m_index)];
			v.m_next = new_index[size_t(v.m_next)];
			v.m_prev = new_index[size_t(v.m_prev)];
			sorted[i] = v;
		}
		m_verts.swap(sorted);
		for (path_info& p : m_paths)
			if (p.m_leftmost >= 0)
				p.m_leftmost = new_index[size_t(p.m_leftmost)];
	}

	void join_paths_into_one_poly()
	{
		std::sort(m_paths.begin(), m_paths.end(),
		          [](const path_info& a, const path_info& b) { return a.m_leftmost < b.m_leftmost; });
		// Every edge, of the outline, of a hole or a bridge, can block a later bridge.
		grid_index_edges edges(m_bound, int(m_verts.size() + m_paths.size()));
		for (const poly_vert& v : m_verts)
			edges.add(v.m_pos, pos(v.m_next));
		for (size_t i = 1; i < m_paths.size(); ++i)
		{
			int h = m_paths[i].m_leftmost;
			if (h <= 0)
				continue;
			int b = find_bridge_vertex(h, &edges);
			join_at(h, b);
			edges.add(pos(b), pos(h));
		}
	}

	int find_bridge_vertex(int h, grid_index_edges* edges) const
	{
		const vec2& s = pos(h);
		for (int b = h - 1; b >= 0; --b)
		{
			const vec2& t = pos(b);
			if (!edges->any_near(s, t, [&](const edge_entry& e) { return edge_blocks_bridge(e, s, t); }))
				return b;
		}
		return h - 1;
	}

	//! Whether the edge meets the bridge s-t strictly between its ends (one lying along it does not).
	static bool edge_blocks_bridge(const edge_entry& e, const vec2& s, const vec2& t)
	{
		if (same_pos(s, t) && same_pos(e.p1, e.p2) && same_pos(e.p1, s))
			return false;
		vec2 st = sub(t, s);
		int d = sign(cross(st, sub(e.p1, s))) * sign(cross(st, sub(e.p2, s)));
		vec2 edge_dir = sub(e.p2, e.p1);
		float s_side = cross(edge_dir, sub(s, e.p1));
		int e_sign = s_side == 0.0f ? 1 : sign(s_side) * sign(cross(edge_dir, sub(t, e.p1)));
		return e_sign == -1 && d != 1;
	}

	//! Splices the hole at h into the outline at b through two copies: b, h, around the hole, h', b'.
	void join_at(int h, int b)
	{
		int n = int(m_verts.size());
		m_verts.push_back(m_verts[size_t(h)]);
		m_verts.push_back(m_verts[size_t(b)]);
		m_verts[size_t(b)].m_next = h;
		m_verts[size_t(h)].m_prev = b;
		m_verts[size_t(n)].m_next = n + 1;
		m_verts[size_t(n + 1)].m_prev = n;
		m_verts[size_t(m_verts[size_t(n)].m_prev)].m_next = n;
		m_verts[size_t(m_verts[size_t(n + 1)].m_next)].m_prev = n + 1;
	}

	void clip_ears()
	{
		int count = int(m_verts.size());
		int k = 0;
		while (k < count)
		{
			int c1 = k++;
			poly_vert& v1 = m_verts[size_t(c1)];
			if (v1.m_state == CLIPPED || v1.m_prev == c1)
				continue;
			int c0 = v1.m_prev;
			int c2 = find_ear_vertex(c0, c1);
			if (c2 < 0)
				continue;
			clip(c0, c1, c2);
			k = std::min(std::min(k, c0), std::min(c1, c2));
			while (k > 0 && same_pos(pos(k - 1), pos(k)))
				--k;
			if (c0 != c1 && c1 != c2 && c0 != c2)
				append_triangle(c0, c1, c2);
			if (debug_halt_reached())
				return;
		}
	}

	void clip(int c0, int c1, int c2)
	{
		poly_vert& v1 = m_verts[size_t(c1)];
		poly_vert& v2 = m_verts[size_t(c2)];
		if (v2.m_prev != c1)
		{
			// c2 was reached through another vertex at c1's position: exchange the two continuations.
			int p = v2.m_prev;
			int n = v1.m_next;
			m_verts[size_t(p)].m_next = n;
			m_verts[size_t(n)].m_prev = p;
			v2.m_prev = c1;
			v1.m_next = c2;
		}
		v1.m_state = CLIPPED;
		v1.m_next = v1.m_prev = c1;
		m_verts[size_t(c0)].m_next = c2;
		v2.m_prev = c0;
	}

	void append_triangle(int c0, int c1, int c2)
	{
		const float corners[6] = {pos(c0).x, pos(c0).y, pos(c1).x, pos(c1).y, pos(c2).x, pos(c2).y};
		m_result->append(corners, 6);
	}

	//! After each clipped ear: counts the debug halt down; at its end the unclipped outline goes to the debug
	//! segments and clipping stops. Otherwise the segments so far are dropped, leaving those of the next ear.
	bool debug_halt_reached()
	{
		const bool halt = m_debug_halt_step > 0 && --m_debug_halt_step == 0 && m_debug_edges != nullptr;
		if (!halt)
		{
			if (m_debug_edges != nullptr)
				m_debug_edges->resize(0);
			return false;
		}
		for (size_t i = 0; i < m_verts.size(); ++i)
		{
			const poly_vert& v = m_verts[i];
			if (v.m_state == CLIPPED)
				continue;
			const int ends[2] = {v.m_next, v.m_prev};
			for (int e : ends)
				add_debug_segment(v.m_pos.x, v.m_pos.y, pos(e).x, pos(e).y);
		}
		return true;
	}

	void add_debug_segment(float x0, float y0, float x1, float y1) const
	{
		const float segment[4] = {x0, y0, x1, y1};
		m_debug_edges->append(segment, 4);
	}

	//! The mean of the three vertices.
	vec2 debug_centroid(int c0, int c1, int c2) const
	{
		vec2 c;
		c.x = (pos(c0).x + pos(c1).x + pos(c2).x) / 3.0f;
		c.y = (pos(c0).y + pos(c1).y + pos(c2).y) / 3.0f;
		return c;
	}

	enum rejection
	{
		CONE_BLOCKED,     // drawn as a square
		EDGES_UNBALANCED, // as an X
		POINT_INSIDE      // as a plus
	};

	//! Marks a rejected ear around its centroid in the debug segments, when they are asked for.
	void debug_rejection(rejection why, int c0, int c1, int c2) const
	{
		if (m_debug_edges == nullptr)
			return;
		const vec2 c = debug_centroid(c0, c1, c2);
		const float x0 = c.x - DEBUG_FIGURE_HALF_SIZE, x1 = c.x + DEBUG_FIGURE_HALF_SIZE;
		const float y0 = c.y - DEBUG_FIGURE_HALF_SIZE, y1 = c.y + DEBUG_FIGURE_HALF_SIZE;
		switch (why)
		{
		case CONE_BLOCKED:
			add_debug_segment(x0, y0, x1, y0);
			add_debug_segment(x1, y0, x1, y1);
			add_debug_segment(x1, y1, x0, y1);
			add_debug_segment(x0, y1, x0, y0);
			break;
		case EDGES_UNBALANCED:
			add_debug_segment(x0, y0, x1, y1);
			add_debug_segment(x0, y1, x1, y0);
			break;
		case POINT_INSIDE:
			add_debug_segment(c.x, y0, c.x, y1);
			add_debug_segment(x0, c.y, x1, c.y);
			break;
		}
	}

	//! The third vertex of an ear at c1 coming from c0, or -1.
	int find_ear_vertex(int c0, int c1) const
	{
		if (same_pos(pos(c0), pos(c1)))
		{
			int r = m_verts[size_t(c1)].m_next;
			return r == c0 ? -1 : r;
		}
		int first = c1, last = c1 + 1;
		while (first > 0 && same_pos(pos(first - 1), pos(c1)))
			--first;
		while (last < int(m_verts.size()) && same_pos(pos(last), pos(c1)))
			++last;
		int c2 = choose_third_vertex(c0, c1, first, last);
		if (c2 < 0)
			return -1;
		if (cone_blocked(c0, c1, c2, first, last))
		{
			debug_rejection(CONE_BLOCKED, c0, c1, c2);
			return -1;
		}
		if (!edges_balanced(c0, c2, first, last))
		{
			debug_rejection(EDGES_UNBALANCED, c0, c1, c2);
			return -1;
		}
		if (m_reflex_points->any_inside(pos(c0), pos(c1), pos(c2)))
		{
			debug_rejection(POINT_INSIDE, c0, c1, c2);
			return -1;
		}
		return c2;
	}

	int choose_third_vertex(int c0, int c1, int first, int last) const
	{
		const vec2& p0 = pos(c0);
		const vec2& p1 = pos(c1);
		int r = -1;
		for (int copy = first; copy < last; ++copy)
		{
			int w = m_verts[size_t(copy)].m_next;
			if (m_verts[size_t(w)].m_state == CLIPPED || !(turn(p0, p1, pos(w)) > 0.0f))
				continue;
			if (r < 0 || !(turn(p0, p1, pos(r)) > 0.0f && turn(p1, pos(r), pos(w)) < 0.0f))
				r = w;
		}
		return r;
	}

	bool cone_blocked(int c0, int c1, int c2, int first, int last) const
	{
		for (int copy = first; copy < last; ++copy)
		{
			int q = m_verts[size_t(copy)].m_prev;
			if (m_verts[size_t(q)].m_state == CLIPPED || same_pos(pos(q), pos(c0)) || same_pos(pos(q), pos(c2)))
				continue;
			if (turn(pos(c0), pos(c1), pos(q)) > 0.0f && vertex_in_cone(pos(q), pos(c0), pos(c1), pos(c2)))
				return true;
		}
		return false;
	}

	//! Whether the outline runs through the ear's sides in the direction that makes it an ear.
	bool edges_balanced(int c0, int c2, int first, int last) const
	{
		int s = 0, t = 0;
		for (int copy = first; copy < last; ++copy)
		{
			const poly_vert& v = m_verts[size_t(copy)];
			if (m_verts[size_t(v.m_prev)].m_state == CLIPPED)
				continue;
			const vec2& prev = pos(v.m_prev);
			const vec2& next = pos(v.m_next);
			if (same_pos(next, pos(c2)))
				++t;
			else if (same_pos(next, pos(c0)))
				--s;
			if (same_pos(prev, pos(c2)))
				--t;
			else if (same_pos(prev, pos(c0)))
				++s;
		}
		return s >= 1 || t >= 1;
	}

	static bool vertex_in_cone(const vec2& p, const vec2& c0, const vec2& c1, const vec2& c2)
	{
		bool a = turn(c0, c1, p) >= 0.0f;
		bool b = turn(c1, c2, p) >= 0.0f;
		return turn(c0, c1, c2) > 0.0f ? (a && b) : (a || b);
	}

	const vec2& pos(int i) const { return m_verts[size_t(i)].m_pos; }

	array<float>* m_result;
	array<float>* m_debug_edges;
	int m_debug_halt_step;
	std::vector<poly_vert> m_verts;
	std::vector<path_info> m_paths;
	index_box<float> m_bound;
	std::unique_ptr<grid_index_point> m_reflex_points;
};
} // namespace

void grid_index_pick_good_grid_size(int* x_cells, int* y_cells, const index_box<float>& bound, int item_count,
                                    float grid_scale)
{
	*x_cells = 1;
	*y_cells = 1;
	if (item_count <= 0)
		return;
	float w = bound.max.x - bound.min.x;
	float h = bound.max.y - bound.min.y;
	float area = w * h;
	if (area > 0.0f)
	{
		float root = std::sqrt(float(item_count));
		*x_cells = clamp_cells((w * w / area) * root * grid_scale);
		*y_cells = clamp_cells((h * h / area) * root * grid_scale);
	}
	else if (w > 0.0f)
		*x_cells = clamp_cells(float(item_count) * grid_scale * grid_scale);
	else
		*y_cells = clamp_cells(float(item_count) * grid_scale * grid_scale);
}

namespace ear_clip_triangulate
{
void compute(array<float>* result, int path_count, const array<float>* paths, int debug_halt_step,
             array<float>* debug_edges)
{
	tristate state(result, debug_edges, debug_halt_step);
	state.compute(path_count, paths);
}
} // namespace ear_clip_triangulate
} // namespace swf
