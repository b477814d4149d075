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

//! The piece of one segment over the current slab: its x at the slab's top and bottom, its styles, and where
//! the segment is in the active list.
struct slab_piece
{
	float m_x0, m_x1;
	int m_left_style, m_right_style, m_line_style;
	int m_segment;
};

trapezoid_accepter* s_accepter = nullptr;
float s_tolerance = 1.0f;
array<fill_segment> s_current_segments;
array<point> s_current_path;
//! The segments the sweep line crosses, left to right (as of the last slab), each begun at the sweep line;
//! the next list is made from the slab's pieces in their order.
array<fill_segment> s_active;
array<fill_segment> s_next_active;
//! The pieces of the current slab.
array<slab_piece> s_slab;
//! The segments in the order they enter the sweep: begin y as a float's bits made to order as unsigned
//! integers do, then the segment's index below (so equal heights keep the order the segments were added in).
array<uint64_t> s_sweep_order;
array<uint64_t> s_sweep_scratch;
point s_last_point;
int s_current_left_style = -1;
int s_current_right_style = -1;
int s_current_line_style = -1;
bool s_shape_has_fill = false;
bool s_shape_has_line = false;

//! Left first by the top end, then by the bottom end: the order across one slab.
bool left_of(const slab_piece& a, const slab_piece& b)
{
	if (a.m_x0 != b.m_x0)
		return a.m_x0 < b.m_x0;
	return a.m_x1 < b.m_x1;
}

void swap_styles(slab_piece& a, slab_piece& b)
{
	std::swap(a.m_left_style, b.m_left_style);
	std::swap(a.m_right_style, b.m_right_style);
	std::swap(a.m_line_style, b.m_line_style);
}

bool cancel_each_other(const slab_piece& a, const slab_piece& b)
{
	return a.m_x0 == b.m_x0 && a.m_x1 == b.m_x1 && a.m_left_style == b.m_right_style &&
	       a.m_right_style == b.m_left_style;
}

void remove_at(array<slab_piece>& slab, int i, int count)
{
	for (int k = i; k + count < slab.size(); ++k)
		slab[k] = slab[k + count];
	slab.resize_plain(slab.size() - count);
}

//! Neighbours that cross inside the slab exchange their bottoms; coincident edges of opposite sides cancel.
void untangle_slab(array<slab_piece>& slab)
{
	int i = 0;
	while (i < slab.size() - 1)
	{
		slab_piece& a = slab[i];
		slab_piece& b = slab[i + 1];
		if (a.m_x1 > b.m_x1)
		{
			std::swap(a.m_x1, b.m_x1);
			if (std::abs(a.m_x0 - b.m_x0) < std::abs(a.m_x1 - b.m_x1))
				swap_styles(a, b);
			++i;
		}
		else if (cancel_each_other(a, b))
			remove_at(slab, i, 2);
		else
			++i;
	}
}

void emit_slab(const array<slab_piece>& slab, float y0, float y1)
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
		tr.m_y0 = y0;
		tr.m_y1 = y1;
		tr.m_lx0 = slab[i].m_x0;
		tr.m_lx1 = slab[i].m_x1;
		tr.m_rx0 = slab[i + 1].m_x0;
		tr.m_rx1 = slab[i + 1].m_x1;
		s_accepter->accept_trapezoid(style, tr);
	}
}

//! The x where the segment crosses height y, at or below its top end.
float x_at(const fill_segment& f, float y)
{
	float dy = f.m_end.m_y - f.m_begin.m_y;
	float t = dy > 0.0f ? (y - f.m_begin.m_y) / dy : 1.0f;
	float x = f.m_begin.m_x + t * (f.m_end.m_x - f.m_begin.m_x);
	return std::isnan(x) ? f.m_end.m_x : x; // an infinite end or an overflow: the slab's order needs a number
}

//! Sorts the slab by left_of. The active list keeps the order of the slab before, so the pieces are in order
//! but where segments crossed or began: an insertion sort does that in about one pass.
void put_slab_in_order(array<slab_piece>& slab)
{
	slab_piece* pieces = slab.data();
	for (int i = 1; i < slab.size(); ++i)
	{
		if (!left_of(pieces[i], pieces[i - 1]))
			continue;
		slab_piece p = pieces[i];
		int j = i;
		for (; j > 0 && left_of(p, pieces[j - 1]); --j)
			pieces[j] = pieces[j - 1];
		pieces[j] = p;
	}
}

//! Cuts the active segments at y1 and emits the trapezoids of the slab y0..y1; the segments ending there
//! leave the active list, the others begin at y1, in the slab's order.
void peel_off_and_emit(float y0, float y1)
{
	s_slab.resize_plain(0);
	for (int i = 0; i < s_active.size(); ++i)
	{
		const fill_segment& f = s_active[i];
		s_slab.emplace_in_room(
			slab_piece{f.m_begin.m_x, x_at(f, y1), f.m_left_style, f.m_right_style, f.m_line_style, i});
	}
	put_slab_in_order(s_slab);
	s_next_active.resize_plain(0);
	for (int k = 0; k < s_slab.size(); ++k)
	{
		const fill_segment& f = s_active[s_slab[k].m_segment];
		if (f.m_end.m_y > y1)
		{
			s_next_active.emplace_in_room(f);
			s_next_active.back().m_begin = point(s_slab[k].m_x1, y1);
		}
	}
	std::swap(s_active, s_next_active);
	untangle_slab(s_slab);
	emit_slab(s_slab, y0, y1);
}

//! Drops the active segments that end at or above y (their slab was empty).
void drop_segments_ending_at(float y)
{
	int kept = 0;
	for (int i = 0; i < s_active.size(); ++i)
		if (s_active[i].m_end.m_y > y)
			s_active[kept++] = s_active[i];
	s_active.resize_plain(kept);
}

//! Puts the segment into the active list after those beginning left of it or at its x.
void admit(const fill_segment& f)
{
	fill_segment* active = s_active.data();
	int at = int(std::upper_bound(active, active + s_active.size(), f,
	                              [](const fill_segment& a, const fill_segment& b) {
		                              return a.m_begin.m_x < b.m_begin.m_x;
	                              }) -
	             active);
	s_active.emplace_in_room(f);
	active = s_active.data();
	memmove(static_cast<void*>(active + at + 1), active + at, sizeof(fill_segment) * size_t(s_active.size() - 1 - at));
	active[at] = f;
}

uint32_t ordered_bits(float f)
{
	f += 0.0f; // -0 becomes +0, equal as the float comparison has it
	uint32_t bits;
	memcpy(&bits, &f, sizeof bits);
	return bits & 0x80000000u ? ~bits : bits | 0x80000000u;
}

enum
{
	RADIX_BITS = 11, // three passes cover a key's 32 bits; a pass's counts fit the first level of cache
	RADIX_BUCKETS = 1 << RADIX_BITS,
	RADIX_PASSES = 3,
	//! Fewer keys than this are sorted by comparison: counting would cost more than it saves.
	MIN_RADIX_SORTED = 256
};

uint32_t s_radix_counts[RADIX_PASSES][RADIX_BUCKETS];

//! Sorts the keys by their upper 32 bits (a least significant digit first radix sort), keeping the order of
//! equal ones; `scratch` has room for as many keys.
void sort_by_upper_half(array<uint64_t>& keys, array<uint64_t>& scratch)
{
	const int count = keys.size();
	uint32_t (&counts)[RADIX_PASSES][RADIX_BUCKETS] = s_radix_counts;
	memset(counts, 0, sizeof counts);
	for (int i = 0; i < count; ++i)
		for (int pass = 0; pass < RADIX_PASSES; ++pass)
			++counts[pass][(keys[i] >> (32 + pass * RADIX_BITS)) & (RADIX_BUCKETS - 1)];
	uint64_t* from = keys.data();
	uint64_t* to = scratch.data();
	for (int pass = 0; pass < RADIX_PASSES; ++pass)
	{
		const int shift = 32 + pass * RADIX_BITS;
		if (counts[pass][(from[0] >> shift) & (RADIX_BUCKETS - 1)] == uint32_t(count))
			continue; // one digit throughout: the pass would not move anything
		uint32_t start = 0;
		for (int b = 0; b < RADIX_BUCKETS; ++b)
		{
			const uint32_t n = counts[pass][b];
			counts[pass][b] = start;
			start += n;
		}
		for (int i = 0; i < count; ++i)
			to[counts[pass][(from[i] >> shift) & (RADIX_BUCKETS - 1)]++] = from[i];
		std::swap(from, to);
	}
	if (from != keys.data())
		memcpy(keys.data(), from, sizeof(uint64_t) * size_t(count));
}

//! The sweep order: segments by their top end's height, those at one height in the order they were added.
void sort_for_sweep(const array<fill_segment>& segments)
{
	s_sweep_order.resize_plain(0);
	for (int i = 0; i < segments.size(); ++i)
		s_sweep_order.emplace_in_room(uint64_t(ordered_bits(segments[i].m_begin.m_y)) << 32 | uint32_t(i));
	if (segments.size() < MIN_RADIX_SORTED)
		std::sort(s_sweep_order.data(), s_sweep_order.data() + s_sweep_order.size());
	else
		sort_by_upper_half(s_sweep_order, s_sweep_scratch);
}

bool make_sweep_room(int count)
{
	s_active.resize(0);
	s_next_active.resize(0);
	s_slab.resize(0);
	s_sweep_order.resize(0);
	s_sweep_scratch.resize(0);
	return s_active.make_room(count) && s_next_active.make_room(count) && s_slab.make_room(count) &&
	       s_sweep_order.make_room(count) && s_sweep_scratch.make_room(count);
}

//! Sweeps top to bottom: each slab runs from the sweep line to the nearest height where an active segment
//! ends or a new one begins, so no segment starts or ends inside one.
void output_current_segments()
{
	const int count = s_current_segments.size();
	if (s_shape_has_fill && make_sweep_room(count))
	{
		sort_for_sweep(s_current_segments);
		const fill_segment* segments = s_current_segments.data();
		const uint64_t* order = s_sweep_order.data();
		int next = 0;
		float ytop = 0.0f;
		while (next < count || s_active.size() > 0)
		{
			if (s_active.size() == 0)
				ytop = segments[uint32_t(order[next])].m_begin.m_y;
			for (; next < count && !(segments[uint32_t(order[next])].m_begin.m_y > ytop); ++next)
				admit(segments[uint32_t(order[next])]);
			float ybottom = next < count ? segments[uint32_t(order[next])].m_begin.m_y : INFINITY;
			for (int i = 0; i < s_active.size(); ++i)
				ybottom = std::min(ybottom, s_active[i].m_end.m_y);
			if (ybottom == ytop)
				drop_segments_ending_at(ybottom);
			else
				peel_off_and_emit(ytop, ybottom);
			ytop = ybottom;
		}
	}
	s_current_segments.clear_keeping_storage_up_to(MAX_KEPT_SCRATCH_ELEMENTS);
	s_active.clear_keeping_storage_up_to(MAX_KEPT_SCRATCH_ELEMENTS);
	s_next_active.clear_keeping_storage_up_to(MAX_KEPT_SCRATCH_ELEMENTS);
	s_slab.clear_keeping_storage_up_to(MAX_KEPT_SCRATCH_ELEMENTS);
	s_sweep_order.clear_keeping_storage_up_to(MAX_KEPT_SCRATCH_ELEMENTS);
	s_sweep_scratch.clear_keeping_storage_up_to(MAX_KEPT_SCRATCH_ELEMENTS);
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
	s_accepter = nullptr;
}
} // namespace tesselate
} // namespace swf
