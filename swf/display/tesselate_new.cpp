// The triangle-list tessellator.
#include "display/tesselate_new.h"

#include "base/array.h"
#include "display/ear_clip_triangulate.h"
#include "display/flatten_curve.h"

namespace swf
{
namespace tesselate_new
{
namespace
{
//! One polyline with its styles (0-based, -1 none).
struct path_part
{
	int m_left_style = -1;
	int m_right_style = -1;
	int m_line_style = -1;
	bool m_closed = false;
	bool m_processed = false;
	// Order gives the direction of the outline: joins match the last point of one part to the
	// first point of another. A loop is closed when its first point is repeated at the end.
	array<point> m_verts;
};

mesh_accepter* s_accepter = nullptr;
float s_tolerance = 1.0f;
array<path_part> s_path_parts;
// End of the segment added last, and so the start point handed to flatten_curve for the next
// curve.
point s_last_point;

// Swaps from both ends inward, in place; with an odd count the middle point stays where it is.
void reverse_points(array<point>& pts)
{
	for (int i = 0, j = pts.size() - 1; i < j; ++i, --j)
	{
		point t = pts[i];
		pts[i] = pts[j];
		pts[j] = t;
	}
}

//! Every part ends up carrying its fill as its right style: left fills are turned round.
void move_fills_to_the_right()
{
	// Taken before the loop because parts are appended below; those already carry their fill on
	// the right.
	int count = s_path_parts.size();
	for (int i = 0; i < count; ++i)
	{
		if (s_path_parts[i].m_left_style < 0)
			continue;
		if (s_path_parts[i].m_right_style == -1)
		{
			// With a fill on the left alone the part is turned in place: left 2, right -1 becomes
			// left -1, right 2 with its points backwards.
			path_part& p = s_path_parts[i];
			p.m_right_style = p.m_left_style;
			p.m_left_style = -1;
			reverse_points(p.m_verts);
			continue;
		}
		// With a fill on both sides the outline serves two shapes. Left 2, right 5 leaves this
		// part with 5 and appends a backwards copy with 2. The copy has no line style, as end_path
		// has already sent the strip. Access goes by index because push_back may move the array.
		path_part reversed;
		reversed.m_right_style = s_path_parts[i].m_left_style;
		reversed.m_verts = s_path_parts[i].m_verts;
		reverse_points(reversed.m_verts);
		s_path_parts[i].m_left_style = -1;
		s_path_parts.push_back(reversed);
	}
}

// Skips the first point, which equals the last point of the target, so the joint is not doubled.
void append_after_first(array<point>& to, const array<point>& from)
{
	for (int k = 1; k < from.size(); ++k)
		to.push_back(from[k]);
}

//! Closes part i or joins another part of its fill onto it; true when something changed.
bool try_to_combine_path(int index)
{
	path_part& p = s_path_parts[index];
	if (p.m_closed || p.m_right_style == -1 || p.m_verts.size() == 0)
		return false;
	// Tested before looking for partners, so a finished loop takes no further parts. A part of a
	// single point passes too and later yields an empty loop.
	if (p.m_verts[0] == p.m_verts.back())
	{
		p.m_closed = true;
		return true;
	}
	for (int i = 0; i < s_path_parts.size(); ++i)
	{
		path_part& o = s_path_parts[i];
		if (i == index || o.m_closed || o.m_right_style != p.m_right_style || o.m_verts.size() == 0)
			continue;
		if (p.m_verts.back() == o.m_verts[0])
		{
			append_after_first(p.m_verts, o.m_verts);
			// The absorbed part stays in the array without a fill, which takes it out of later
			// joins and of triangulation; removing it would shift the indices in use.
			o.m_right_style = -1;
			return true;
		}
		if (p.m_verts[0] == o.m_verts.back())
		{
			append_after_first(o.m_verts, p.m_verts);
			p.m_right_style = -1;
			return true;
		}
	}
	return false;
}

// Starts again from the first part after a change, since a longer outline may now meet parts
// already passed over. It ends because a change either closes a part or retires one, and neither
// is undone.
void combine_paths()
{
	bool changed = true;
	while (changed)
	{
		changed = false;
		for (int i = 0; i < s_path_parts.size() && !changed; ++i)
			changed = try_to_combine_path(i);
	}
}

//! A closed loop without its last point, which repeats the first.
void copy_points_into_array(array<float>* out, const array<point>& in)
{
	// A square stored as 5 points gives 8 floats, x and y in turn.
	out->resize(0);
	for (int i = 0; i + 1 < in.size(); ++i)
	{
		out->push_back(in[i].m_x);
		out->push_back(in[i].m_y);
	}
}

bool is_fill_loop(const path_part& p, int style)
{
	return !p.m_processed && p.m_right_style == style && p.m_closed && p.m_verts.size() > 0;
}

// Gathers the closed loops of one fill into a single call, so outlines and holes of that style are
// triangulated together. Searching from first is enough: an earlier loop of the style would have
// started this already. The processed mark keeps end_shape from drawing the others again.
void triangulate_fill_of(int first)
{
	int style = s_path_parts[first].m_right_style;
	array<array<float> > loops;
	for (int i = first; i < s_path_parts.size(); ++i)
	{
		if (!is_fill_loop(s_path_parts[i], style))
			continue;
		s_path_parts[i].m_processed = true;
		loops.resize(loops.size() + 1);
		copy_points_into_array(&loops.back(), s_path_parts[i].m_verts);
	}
	array<float> triangles;
	ear_clip_triangulate::compute(&triangles, loops.size(), loops.data(), -1, nullptr);
	if (triangles.size() == 0)
		return;
	array<point> corners;
	corners.reserve(triangles.size() / 2);
	for (int k = 0; k + 1 < triangles.size(); k += 2)
		corners.push_back(point(triangles[k], triangles[k + 1]));
	// A triangle takes 6 floats: 12 floats make 2 triangles and 6 corners.
	s_accepter->begin_triangle_list(style, triangles.size() / 6);
	s_accepter->accept_triangle_batch(corners.data(), corners.size());
	s_accepter->end_triangle_list();
}

void add_flattened_point(float x, float y)
{
	add_line_segment(x, y);
}
} // namespace

void begin_shape(mesh_accepter* accepter, float tolerance)
{
	s_accepter = accepter;
	s_tolerance = tolerance > 0.0f ? tolerance : 1.0f;
}

void begin_path(int left_style, int right_style, int line_style, float ax, float ay)
{
	s_path_parts.resize(s_path_parts.size() + 1);
	path_part& p = s_path_parts.back();
	p.m_left_style = left_style;
	p.m_right_style = right_style;
	p.m_line_style = line_style;
	s_last_point = point(ax, ay);
	p.m_verts.push_back(s_last_point);
}

void add_line_segment(float ax, float ay)
{
	// Updated even when no path is open, while the vertex is stored only if there is one.
	s_last_point = point(ax, ay);
	if (s_path_parts.size() > 0)
		s_path_parts.back().m_verts.push_back(s_last_point);
}

void add_curve_segment(float cx, float cy, float ax, float ay)
{
	// A control point lying on the end point makes the curve a straight line, so no flattening is
	// needed.
	if (cx == ax && cy == ay)
		add_line_segment(ax, ay);
	else
		flatten_curve(s_last_point.m_x, s_last_point.m_y, cx, cy, ax, ay, s_tolerance, add_flattened_point);
}

void end_path()
{
	if (s_path_parts.size() == 0)
		return;
	// The strip goes out here, before end_shape turns and joins the points for the fills.
	const path_part& p = s_path_parts.back();
	if (p.m_line_style >= 0 && p.m_verts.size() >= 2)
		s_accepter->accept_line_strip(p.m_line_style, p.m_verts.data(), p.m_verts.size());
}

void end_shape()
{
	// Turning comes first, because the joins compare right styles and expect outlines of one fill
	// to run the same way.
	move_fills_to_the_right();
	combine_paths();
	for (int i = 0; i < s_path_parts.size(); ++i)
		if (s_path_parts[i].m_right_style != -1 && is_fill_loop(s_path_parts[i], s_path_parts[i].m_right_style))
			triangulate_fill_of(i);
	s_accepter->end_shape();
	// The next shape needs its own begin_shape, as the accepter is dropped here.
	s_accepter = nullptr;
	s_path_parts.resize(0);
}
} // namespace tesselate_new
} // namespace swf
