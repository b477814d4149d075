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
//! One flattened edge of a fill, oriented downward; styles 0-based, negative none (strokes are drawn from the
//! paths' points, not swept).
struct fill_segment
{
	point m_begin; // the end with the smaller y
	point m_end;
	int m_left_style = -1;
	int m_right_style = -1;
};

//! A segment the sweep line crosses, from where it crosses it down to its bottom end.
struct sweep_edge
{
	float m_x; // at the sweep line
	point m_end;
	int m_left_style, m_right_style;
};

//! The piece of a segment over the current slab, between its x at the top and at the bottom.
struct slab_piece
{
	float m_x0, m_x1;
	point m_end; // the segment's
	int m_left_style, m_right_style;
};

//! One side of a piece crossed: the style it leaves (-1) or the one it arrives at (+1).
struct crossing
{
	int m_style;
	int m_step;
};

trapezoid_accepter* s_accepter = nullptr;
float s_tolerance = 1.0f;
array<fill_segment> s_current_segments;
array<point> s_current_path;
//! The segments the sweep line crosses, in the order of the slab above it (so nearly in order at the line).
array<sweep_edge> s_active;
//! The segments that begin at the sweep line, ordered by their x there.
array<sweep_edge> s_entering;
//! The pieces of the current slab.
array<slab_piece> s_slab;
//! The segments in the order they enter the sweep: begin y as a float's bits made to order as unsigned
//! integers do, then the segment's index below (so equal heights keep the order the segments were added in).
array<uint64_t> s_sweep_order;
array<uint64_t> s_sweep_scratch;
//! Where each bucket of the sweep order's sort starts, and each key's bucket.
array<uint32_t> s_bucket_starts;
array<uint32_t> s_key_buckets;
//! The crossings of a group of coincident pieces, to find the style right of it.
array<crossing> s_crossings;
point s_last_point;
int s_current_left_style = -1;
int s_current_right_style = -1;
int s_current_line_style = -1;
bool s_shape_has_fill = false;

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

//! The style on the piece's far side and on its near side, crossing the slab left to right.
int style_beyond(const slab_piece& p, bool right_governs)
{
	return right_governs ? p.m_right_style : p.m_left_style;
}

int style_before(const slab_piece& p, bool right_governs)
{
	return right_governs ? p.m_left_style : p.m_right_style;
}

bool coincide(const slab_piece& a, const slab_piece& b)
{
	return a.m_x0 == b.m_x0 && a.m_x1 == b.m_x1;
}

//! Where the group of pieces that coincide with slab[begin] ends (the slab is in order: they are neighbours).
int group_end(const array<slab_piece>& slab, int begin)
{
	int end = begin + 1;
	while (end < slab.size() && coincide(slab[end], slab[begin]))
		++end;
	return end;
}

//! Which side of a piece holds the style of the span right of it. A shape's paths may have their fills on
//! either side; left of the leftmost group lies nothing, so its first piece filled on one side only tells.
bool right_side_governs(const array<slab_piece>& slab, int leftmost_group_end)
{
	for (int i = 0; i < leftmost_group_end; ++i)
	{
		const slab_piece& p = slab[i];
		if ((p.m_left_style < 0) != (p.m_right_style < 0))
			return p.m_left_style < 0;
	}
	return false;
}

//! The style right of coincident pieces, left of which lies style_left. Each piece leads from its near side's
//! style to its far side's, and separate paths put them in any order (one that ends a fill may come after one
//! that starts the next): together they lead to the style more of them arrive at than leave. Where they
//! disagree (overlapping fills, each drawn on its own) the highest such style is taken, whatever the order.
int style_right_of_group(const slab_piece* group, int count, int style_left, bool right_governs)
{
	s_crossings.resize_plain(0);
	if (!s_crossings.make_room(2 * count + 1))
		return style_beyond(group[count - 1], right_governs);
	s_crossings.emplace_in_room(crossing{style_left, 1});
	for (int i = 0; i < count; ++i)
	{
		s_crossings.emplace_in_room(crossing{style_before(group[i], right_governs), -1});
		s_crossings.emplace_in_room(crossing{style_beyond(group[i], right_governs), 1});
	}
	crossing* begin = s_crossings.data();
	crossing* end = begin + s_crossings.size();
	std::sort(begin, end, [](const crossing& a, const crossing& b) { return a.m_style < b.m_style; });
	int style = -1, most_arrivals = 0; // the steps add up to one: some style has more arrivals than leavings
	for (const crossing* c = begin; c != end;)
	{
		int arrivals = 0;
		const int s = c->m_style;
		for (; c != end && c->m_style == s; ++c)
			arrivals += c->m_step;
		if (arrivals >= most_arrivals)
		{
			style = s;
			most_arrivals = arrivals;
		}
	}
	return style;
}

//! A piece that stands for a group of coincident ones: it leads from style_left to style_right.
slab_piece merged_piece(const slab_piece& first, int style_left, int style_right, bool right_governs)
{
	slab_piece p = first;
	p.m_left_style = right_governs ? style_left : style_right;
	p.m_right_style = right_governs ? style_right : style_left;
	return p;
}

//! Merges each group of coincident pieces (fills drawn as separate paths along one border) into one piece
//! that leads to the style right of the group, or none where the group leads back to the style left of it:
//! emit_slab takes a span's style from one piece at its left. Other pieces are left as they are.
void merge_coincident_pieces(array<slab_piece>& slab)
{
	// Intended: wrong result: coincident pieces are merged before the spans are filled; otherwise the span right of two
	// fills meeting along one border took the style of whichever piece sorted last, and lost its triangles.
	int first_group = 0;
	while (first_group + 1 < slab.size() && !coincide(slab[first_group], slab[first_group + 1]))
		++first_group;
	if (first_group + 1 >= slab.size())
		return;
	const bool right_governs = right_side_governs(slab, group_end(slab, 0));
	int style = first_group > 0 ? style_beyond(slab[first_group - 1], right_governs) : -1;
	int kept = first_group;
	for (int begin = first_group, end; begin < slab.size(); begin = end)
	{
		end = group_end(slab, begin);
		if (end - begin == 1)
		{
			style = style_beyond(slab[begin], right_governs);
			slab[kept++] = slab[begin];
			continue;
		}
		const int style_right = style_right_of_group(&slab[begin], end - begin, style, right_governs);
		if (style_right != style)
			slab[kept++] = merged_piece(slab[begin], style, style_right, right_governs);
		style = style_right;
	}
	slab.resize_plain(kept);
}

//! Each span between neighbouring pieces is filled in the style on the far side of its left piece (coincident
//! pieces are merged by now, so the leftmost piece alone tells which side that is).
void emit_slab(const array<slab_piece>& slab, float y0, float y1)
{
	if (slab.size() == 0)
		return;
	const bool right_governs = right_side_governs(slab, 1);
	for (int i = 0; i < slab.size() - 1; ++i)
	{
		const int style = style_beyond(slab[i], right_governs);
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

//! The piece of the edge from the sweep line at y0 down to y1.
slab_piece piece_of(const sweep_edge& e, float y0, float y1)
{
	const float dy = e.m_end.m_y - y0;
	const float t = dy > 0.0f ? (y1 - y0) / dy : 1.0f;
	float x1 = e.m_x + t * (e.m_end.m_x - e.m_x);
	if (std::isnan(x1)) // an infinite end or an overflow: the slab's order needs a number
		x1 = e.m_end.m_x;
	return slab_piece{e.m_x, x1, e.m_end, e.m_left_style, e.m_right_style};
}

//! The pieces of the active and the entering edges from y0 down to y1, left to right at y0 (an edge already
//! active first where they meet).
void cut_slab(float y0, float y1)
{
	s_slab.resize_plain(0);
	const sweep_edge* active = s_active.data();
	const sweep_edge* active_end = active + s_active.size();
	const sweep_edge* entering = s_entering.data();
	const sweep_edge* entering_end = entering + s_entering.size();
	while (active != active_end || entering != entering_end)
	{
		const bool take_entering = active == active_end || (entering != entering_end && entering->m_x < active->m_x);
		s_slab.emplace_in_room(piece_of(take_entering ? *entering++ : *active++, y0, y1));
	}
}

//! Sorts the slab by left_of. The active edges keep the order of the slab before, so the pieces are in
//! order but where edges crossed or met: an insertion sort does that in about one pass.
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

//! The edges of the slab's pieces that go on below y, in the slab's order, crossing the sweep line at x at
//! its bottom (`cut`) or still at its top; returns the highest bottom end among them.
float continue_below(float y, bool cut)
{
	s_active.resize_plain(0);
	float highest_end = INFINITY;
	for (int i = 0; i < s_slab.size(); ++i)
	{
		const slab_piece& p = s_slab[i];
		if (!(p.m_end.m_y > y))
			continue;
		s_active.emplace_in_room(
			sweep_edge{cut ? p.m_x1 : p.m_x0, p.m_end, p.m_left_style, p.m_right_style});
		highest_end = std::min(highest_end, p.m_end.m_y);
	}
	return highest_end;
}

uint32_t ordered_bits(float f)
{
	f += 0.0f; // -0 becomes +0, equal as the float comparison has it
	uint32_t bits;
	memcpy(&bits, &f, sizeof bits);
	return bits & 0x80000000u ? ~bits : bits | 0x80000000u;
}

//! The height a sweep order key holds (ordered_bits undone).
float height_of(uint64_t key)
{
	const uint32_t ordered = uint32_t(key >> 32);
	const uint32_t bits = ordered & 0x80000000u ? ordered & 0x7FFFFFFFu : ~ordered;
	float f;
	memcpy(&f, &bits, sizeof f);
	return f;
}

//! Takes the segments that begin at y in the sweep order into s_entering, ordered by x (equal x in sweep
//! order); returns the highest bottom end among them.
float take_entering(const array<fill_segment>& segments, int* next, float y)
{
	s_entering.resize_plain(0);
	float highest_end = INFINITY;
	// Each segment is inserted in place, but a height where many begin out of order (a row of shapes drawn
	// right to left) would take quadratic time: past a budget of moves, a stable sort orders the rest the same.
	long moves_left = 64;
	bool sorted_by_insertion = true;
	for (; *next < segments.size() && !(height_of(s_sweep_order[*next]) > y); ++*next)
	{
		const fill_segment& f = segments[int(uint32_t(s_sweep_order[*next]))];
		sweep_edge e{f.m_begin.m_x, f.m_end, f.m_left_style, f.m_right_style};
		int j = s_entering.size();
		s_entering.emplace_in_room(e);
		moves_left += 8;
		for (; sorted_by_insertion && j > 0 && e.m_x < s_entering[j - 1].m_x; --j, --moves_left)
			s_entering[j] = s_entering[j - 1];
		s_entering[j] = e;
		sorted_by_insertion = sorted_by_insertion && moves_left > 0;
		highest_end = std::min(highest_end, f.m_end.m_y);
	}
	if (!sorted_by_insertion)
		std::stable_sort(s_entering.data(), s_entering.data() + s_entering.size(),
		                 [](const sweep_edge& a, const sweep_edge& b) { return a.m_x < b.m_x; });
	return highest_end;
}

enum
{
	//! Fewer keys than this are sorted by insertion alone: counting would cost more than it saves.
	MIN_BUCKET_SORTED = 128,
	//! A bucket of more keys than this is sorted by std::sort, not by insertion.
	MAX_INSERTION_SORTED = 16
};

void insertion_sort(uint64_t* keys, int count)
{
	for (int i = 1; i < count; ++i)
	{
		const uint64_t k = keys[i];
		int j = i;
		for (; j > 0 && k < keys[j - 1]; --j)
			keys[j] = keys[j - 1];
		keys[j] = k;
	}
}

//! Sorts the sweep order's keys (all different) ascending, their heights lying from low to high (finite):
//! one counting pass spreads them over buckets by height, in the order they come, then each bucket, a few
//! keys, is sorted.
void sort_keys(array<uint64_t>& keys, float low, float high, array<uint64_t>& scratch)
{
	const int count = keys.size();
	uint64_t* k = keys.data();
	if (count < MIN_BUCKET_SORTED)
		return insertion_sort(k, count);
	if (low == high)
		return; // one height: the keys were made in order of their index
	const int buckets = count / 2;
	s_bucket_starts.resize_plain(0);
	if (!s_bucket_starts.make_room(buckets + 1))
		return std::sort(k, k + count);
	// Heights spread evenly over the buckets, in order (in double: no overflow; monotonic).
	const double scale = (buckets - 1) / (double(high) - double(low));
	const auto bucket_of = [low, scale, buckets](uint64_t key) {
		const double place = (double(height_of(key)) - low) * scale;
		return place < buckets - 1 ? int(place) : buckets - 1;
	};
	uint32_t* starts = s_bucket_starts.data();
	memset(starts, 0, sizeof(uint32_t) * size_t(buckets + 1));
	uint32_t* bucket = s_key_buckets.data();
	for (int i = 0; i < count; ++i)
		++starts[(bucket[i] = uint32_t(bucket_of(k[i]))) + 1];
	for (int b = 0; b < buckets; ++b)
		starts[b + 1] += starts[b];
	uint64_t* sorted = scratch.data();
	for (int i = 0; i < count; ++i)
		sorted[starts[bucket[i]]++] = k[i];
	// starts[b] is now where bucket b + 1 starts
	for (int b = 0, begin = 0; b < buckets; begin = int(starts[b++]))
	{
		uint64_t* run = sorted + begin;
		const int n = int(starts[b]) - begin;
		if (n <= MAX_INSERTION_SORTED)
			insertion_sort(run, n);
		else if (!std::is_sorted(run, run + n)) // a run at one height comes in order
			std::sort(run, run + n);
	}
	memcpy(k, sorted, sizeof(uint64_t) * size_t(count));
}

//! The sweep order: segments by their top end's height, those at one height in the order they were added.
void sort_for_sweep(const array<fill_segment>& segments)
{
	s_sweep_order.resize_plain(0);
	float low = INFINITY, high = -INFINITY;
	for (int i = 0; i < segments.size(); ++i)
	{
		const float y = segments[i].m_begin.m_y;
		low = std::min(low, y);
		high = std::max(high, y);
		s_sweep_order.emplace_in_room(uint64_t(ordered_bits(y)) << 32 | uint32_t(i));
	}
	if (std::isfinite(low) && std::isfinite(high))
		sort_keys(s_sweep_order, low, high, s_sweep_scratch);
	else
		std::sort(s_sweep_order.data(), s_sweep_order.data() + s_sweep_order.size());
}

bool make_sweep_room(int count)
{
	s_active.resize(0);
	s_entering.resize(0);
	s_slab.resize(0);
	s_sweep_order.resize(0);
	s_sweep_scratch.resize(0);
	s_key_buckets.resize(0);
	return s_active.make_room(count) && s_entering.make_room(count) && s_slab.make_room(count) &&
	       s_sweep_order.make_room(count) && s_sweep_scratch.make_room(count) &&
	       s_key_buckets.make_room(count);
}

//! Sweeps top to bottom: each slab runs from the sweep line to the nearest height where an edge ends or a
//! segment begins, so none starts or ends inside one.
void output_current_segments()
{
	const int count = s_current_segments.size();
	if (s_shape_has_fill && make_sweep_room(count))
	{
		sort_for_sweep(s_current_segments);
		int next = 0;
		float ytop = 0.0f;
		float highest_active_end = INFINITY;
		while (next < count || s_active.size() > 0)
		{
			if (s_active.size() == 0)
				ytop = height_of(s_sweep_order[next]);
			float ybottom = std::min(highest_active_end, take_entering(s_current_segments, &next, ytop));
			if (next < count)
				ybottom = std::min(ybottom, height_of(s_sweep_order[next]));
			cut_slab(ytop, ybottom);
			const bool empty = ybottom == ytop; // only level segments end here
			if (!empty)
				put_slab_in_order(s_slab);
			highest_active_end = continue_below(ybottom, !empty);
			if (!empty)
			{
				merge_coincident_pieces(s_slab);
				untangle_slab(s_slab);
				emit_slab(s_slab, ytop, ybottom);
			}
			ytop = ybottom;
		}
	}
	s_current_segments.clear_keeping_storage_up_to(MAX_KEPT_SCRATCH_ELEMENTS);
	s_active.clear_keeping_storage_up_to(MAX_KEPT_SCRATCH_ELEMENTS);
	s_entering.clear_keeping_storage_up_to(MAX_KEPT_SCRATCH_ELEMENTS);
	s_slab.clear_keeping_storage_up_to(MAX_KEPT_SCRATCH_ELEMENTS);
	s_sweep_order.clear_keeping_storage_up_to(MAX_KEPT_SCRATCH_ELEMENTS);
	s_sweep_scratch.clear_keeping_storage_up_to(MAX_KEPT_SCRATCH_ELEMENTS);
	s_bucket_starts.clear_keeping_storage_up_to(MAX_KEPT_SCRATCH_ELEMENTS);
	s_key_buckets.clear_keeping_storage_up_to(MAX_KEPT_SCRATCH_ELEMENTS);
	s_crossings.clear_keeping_storage_up_to(MAX_KEPT_SCRATCH_ELEMENTS);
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
	s_current_left_style = s_current_right_style = s_current_line_style = -1;
}

void begin_path(int left_style, int right_style, int line_style, float ax, float ay)
{
	s_current_left_style = left_style;
	s_current_right_style = right_style;
	s_current_line_style = line_style;
	s_last_point = point(ax, ay);
	s_current_path.resize(0);
	if (line_style >= 0)
		s_current_path.push_back(s_last_point);
	if (left_style != -1 || right_style != -1)
		s_shape_has_fill = true;
}

namespace
{
//! The segment from the last point to p, its fill styles on the sides as the sweep (going down) sees them.
fill_segment fill_segment_to(const point& p)
{
	fill_segment seg;
	const bool upwards = p.m_y < s_last_point.m_y;
	seg.m_begin = upwards ? p : s_last_point;
	seg.m_end = upwards ? s_last_point : p;
	seg.m_left_style = upwards ? s_current_right_style : s_current_left_style;
	seg.m_right_style = upwards ? s_current_left_style : s_current_right_style;
	return seg;
}
} // namespace

void add_line_segment(float ax, float ay)
{
	point p(ax, ay);
	if (has_nan(p) || has_nan(s_last_point))
	{
		// Intended: wrong result: a segment with a NaN end is left out of fills and strokes; the sweep cannot order it.
		s_last_point = p;
		return;
	}
	// Intended: wrong result: a stroke alone bounds no fill and stays out of the sweep, where it ended the fill it crossed.
	if (s_current_left_style >= 0 || s_current_right_style >= 0)
		s_current_segments.push_back(fill_segment_to(p));
	if (s_current_line_style >= 0) // only a stroke needs the points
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
