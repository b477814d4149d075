// The trapezoid tessellator.
#include "display/tesselate.h"

#include "base/array.h"
#include "display/flatten_curve.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace swf
{
namespace tesselate
{
namespace
{
//! One flattened edge, oriented downward; styles 0-based, negative none.
struct fill_segment
{
	point m_begin; // the end with the smaller y
	point m_end;
	int m_left_style = -1;
	int m_right_style = -1;
	int m_line_style = -1;
};

trapezoid_accepter* s_accepter = nullptr;
float s_tolerance = 1.0f;
array<fill_segment> s_current_segments;
array<point> s_current_path;
//! The pieces of the current slab; its room is made once per sub-shape, not once per slab.
array<fill_segment> s_slab;
point s_last_point;
int s_current_left_style = -1;
int s_current_right_style = -1;
int s_current_line_style = -1;
bool s_shape_has_fill = false;
bool s_shape_has_line = false;

//! Top end first, then bottom end: the order of the sweep. (A function object, so that the sort inlines it.)
struct above
{
	bool operator()(const fill_segment& a, const fill_segment& b) const
	{
		if (a.m_begin.m_y != b.m_begin.m_y)
			return a.m_begin.m_y < b.m_begin.m_y;
		return a.m_end.m_y < b.m_end.m_y;
	}
};

//! Top end first, then bottom end: the order across one slab.
struct left_of
{
	bool operator()(const fill_segment& a, const fill_segment& b) const
	{
		if (a.m_begin.m_x != b.m_begin.m_x)
			return a.m_begin.m_x < b.m_begin.m_x;
		return a.m_end.m_x < b.m_end.m_x;
	}
};

void swap_styles(fill_segment& a, fill_segment& b)
{
	fill_segment t = a;
	a.m_left_style = b.m_left_style;
	a.m_right_style = b.m_right_style;
	a.m_line_style = b.m_line_style;
	b.m_left_style = t.m_left_style;
	b.m_right_style = t.m_right_style;
	b.m_line_style = t.m_line_style;
}

bool cancel_each_other(const fill_segment& a, const fill_segment& b)
{
	return a.m_begin.m_x == b.m_begin.m_x && a.m_end.m_x == b.m_end.m_x && a.m_left_style == b.m_right_style &&
	       a.m_right_style == b.m_left_style;
}

void remove_at(array<fill_segment>& slab, int i, int count)
{
	for (int k = i; k + count < slab.size(); ++k)
		slab[k] = slab[k + count];
	slab.resize(slab.size() - count);
}

//! Neighbours that cross inside the slab exchange their bottoms; coincident edges of opposite sides cancel.
void untangle_slab(array<fill_segment>& slab)
{
	int i = 0;
	while (i < slab.size() - 1)
	{
		fill_segment& a = slab[i];
		fill_segment& b = slab[i + 1];
		if (a.m_end.m_x > b.m_end.m_x)
		{
			float t = a.m_end.m_x;
			a.m_end.m_x = b.m_end.m_x;
			b.m_end.m_x = t;
			if (std::abs(a.m_begin.m_x - b.m_begin.m_x) < std::abs(a.m_end.m_x - b.m_end.m_x))
				swap_styles(a, b);
			++i;
		}
		else if (cancel_each_other(a, b))
			remove_at(slab, i, 2);
		else
			++i;
	}
}

void emit_slab(const array<fill_segment>& slab)
{
	if (slab.size() == 0)
		return;
	bool right_governs = slab[0].m_left_style == -1 && slab[0].m_right_style >= 0;
	for (int i = 0; i < slab.size() - 1; ++i)
	{
		int style = right_governs ? slab[i].m_right_style : slab[i].m_left_style;
		if (style < 0)
			continue;
		trapezoid tr;
		tr.m_y0 = slab[i].m_begin.m_y;
		tr.m_y1 = slab[i].m_end.m_y;
		tr.m_lx0 = slab[i].m_begin.m_x;
		tr.m_lx1 = slab[i].m_end.m_x;
		tr.m_rx0 = slab[i + 1].m_begin.m_x;
		tr.m_rx1 = slab[i + 1].m_end.m_x;
		s_accepter->accept_trapezoid(style, tr);
	}
}

//! Cuts the segments i0..i1-1 at y1, emits the trapezoids of the slab y0..y1 and leaves the segments
//! starting at y1.
void peel_off_and_emit(int i0, int i1, float y0, float y1)
{
	if (y0 == y1)
		return;
	array<fill_segment>& slab = s_slab; // has room for every segment: output_current_segments made it
	slab.resize(0);
	for (int i = i0; i < i1; ++i)
	{
		fill_segment& f = s_current_segments[i];
		float dy = f.m_end.m_y - f.m_begin.m_y;
		float t = dy > 0.0f ? (y1 - f.m_begin.m_y) / dy : 1.0f;
		float x = f.m_begin.m_x + t * (f.m_end.m_x - f.m_begin.m_x);
		if (std::isnan(x)) // an infinite end or an overflow: the slab's sort needs an ordered key
			x = f.m_end.m_x;
		fill_segment piece = f;
		piece.m_end = point(x, y1);
		slab.emplace_in_room(piece);
		f.m_begin = point(x, y1);
	}
	std::sort(slab.data(), slab.data() + slab.size(), left_of());
	untangle_slab(slab);
	emit_slab(slab);
}

//! The sweep order of a segment as one integer: begin y, then end y, each as a float's bits made to order as
//! unsigned integers do, with the index of the segment below; sorting these moves 16 bytes, not a segment.
struct sweep_key
{
	uint64_t heights;
	int index;
	bool operator<(const sweep_key& o) const { return heights < o.heights; }
};

uint32_t ordered_bits(float f)
{
	f += 0.0f; // -0 becomes +0, equal as the float comparison has it
	uint32_t bits;
	memcpy(&bits, &f, sizeof bits);
	return bits & 0x80000000u ? ~bits : bits | 0x80000000u;
}

array<sweep_key> s_sweep_keys;

//! Sorts the segments by `above` through their keys; `scratch` has room for count segments.
void sort_for_sweep(array<fill_segment>& segments, array<fill_segment>& scratch)
{
	const int count = segments.size();
	if (count == 0)
		return; // an empty array has no storage to copy into
	s_sweep_keys.resize(0);
	if (!s_sweep_keys.make_room(count))
		return std::sort(segments.data(), segments.data() + count, above());
	for (int i = 0; i < count; ++i)
		s_sweep_keys.emplace_in_room(sweep_key{uint64_t(ordered_bits(segments[i].m_begin.m_y)) << 32 |
		                                           ordered_bits(segments[i].m_end.m_y),
		                                       i});
	std::sort(s_sweep_keys.data(), s_sweep_keys.data() + count);
	scratch.resize(0);
	for (int i = 0; i < count; ++i)
		scratch.emplace_in_room(segments[s_sweep_keys[i].index]);
	memcpy(static_cast<void*>(segments.data()), scratch.data(), sizeof(fill_segment) * size_t(count));
	scratch.resize(0);
	s_sweep_keys.clear_keeping_storage_up_to(MAX_KEPT_SCRATCH_ELEMENTS);
}

//! Sorts the run of segments that all begin at one height: the first `sorted` are the ones left from the run
//! before, still in order; the rest, in order among themselves, begin there. Few new ones are inserted,
//! many sorted with the rest.
void put_run_in_order(fill_segment* run, int sorted, int count)
{
	if (count - sorted > 8)
	{
		std::sort(run, run + count, above());
		return;
	}
	for (int i = sorted; i < count; ++i)
	{
		fill_segment s = run[i];
		int j = i;
		for (; j > 0 && above()(s, run[j - 1]); --j)
			run[j] = run[j - 1];
		run[j] = s;
	}
}

void output_current_segments()
{
	s_slab.resize(0);
	if (s_shape_has_fill && s_slab.make_room(s_current_segments.size()))
	{
		int count = s_current_segments.size();
		fill_segment* segments = s_current_segments.data();
		sort_for_sweep(s_current_segments, s_slab);
		int base = 0;
		int sorted_end = 0; // segments[base, sorted_end) are in sweep order
		while (base < count)
		{
			float ytop = s_current_segments[base].m_begin.m_y;
			int next = base + 1;
			while (next < count && !(s_current_segments[next].m_begin.m_y > ytop))
				++next;
			put_run_in_order(segments + base, std::max(sorted_end, base) - base, next - base);
			sorted_end = next;
			if (next == count || s_current_segments[base].m_end.m_y <= s_current_segments[next].m_begin.m_y)
			{
				float ybottom = s_current_segments[base].m_end.m_y;
				peel_off_and_emit(base, next, ytop, ybottom);
				while (base < count && s_current_segments[base].m_end.m_y <= ybottom)
					++base;
			}
			else
			{
				float ybottom = s_current_segments[next].m_begin.m_y;
				peel_off_and_emit(base, next, ytop, ybottom);
			}
		}
	}
	s_current_segments.clear_keeping_storage_up_to(MAX_KEPT_SCRATCH_ELEMENTS);
}

bool has_nan(const point& p)
{
	return std::isnan(p.m_x) || std::isnan(p.m_y);
}

void add_flattened_point(float x, float y)
{
	add_line_segment(x, y);
}
} // namespace

void begin_shape(trapezoid_accepter* accepter, float tolerance)
{
	s_accepter = accepter;
	s_current_segments.resize(0);
	s_current_path.resize(0);
	s_tolerance = tolerance > 0.0f ? tolerance : 1.0f;
	s_shape_has_fill = false;
	s_shape_has_line = false;
	s_current_left_style = s_current_right_style = s_current_line_style = -1;
}

void begin_path(int left_style, int right_style, int line_style, float ax, float ay)
{
	s_current_left_style = left_style;
	s_current_right_style = right_style;
	s_current_line_style = line_style;
	s_last_point = point(ax, ay);
	s_current_path.resize(0);
	s_current_path.push_back(s_last_point);
	if (left_style != -1 || right_style != -1)
		s_shape_has_fill = true;
	if (line_style != -1)
		s_shape_has_line = true;
}

void add_line_segment(float ax, float ay)
{
	point p(ax, ay);
	if (has_nan(p) || has_nan(s_last_point))
	{
		// The sweep cannot order a NaN, so such a segment is left out of fills and strokes.
		s_last_point = p;
		return;
	}
	fill_segment seg;
	if (p.m_y < s_last_point.m_y)
	{
		seg.m_begin = p;
		seg.m_end = s_last_point;
		seg.m_left_style = s_current_right_style;
		seg.m_right_style = s_current_left_style;
	}
	else
	{
		seg.m_begin = s_last_point;
		seg.m_end = p;
		seg.m_left_style = s_current_left_style;
		seg.m_right_style = s_current_right_style;
	}
	seg.m_line_style = s_current_line_style;
	s_current_segments.push_back(seg);
	s_current_path.push_back(p);
	s_last_point = p;
}

void add_curve_segment(float cx, float cy, float ax, float ay)
{
	if (cx == ax && cy == ay)
		add_line_segment(ax, ay);
	else
		flatten_curve(s_last_point.m_x, s_last_point.m_y, cx, cy, ax, ay, s_tolerance, add_flattened_point);
}

void end_path()
{
	if (s_current_line_style >= 0 && s_current_path.size() > 1)
		s_accepter->accept_line_strip(s_current_line_style, s_current_path.data(), s_current_path.size());
	s_current_path.resize(0);
}

void end_shape()
{
	output_current_segments();
	s_current_path.clear_keeping_storage_up_to(MAX_KEPT_SCRATCH_ELEMENTS);
	s_slab.clear_keeping_storage_up_to(MAX_KEPT_SCRATCH_ELEMENTS);
	s_accepter = nullptr;
}
} // namespace tesselate
} // namespace swf
