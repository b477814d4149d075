// Ear-clipping triangulation of closed outlines: an outer boundary and its holes into a triangle list.
#ifndef SWF_DISPLAY_EAR_CLIP_TRIANGULATE_H
#define SWF_DISPLAY_EAR_CLIP_TRIANGULATE_H

#include "base/array.h"

namespace swf
{
template <class T>
struct index_point
{
	T x = 0, y = 0;
};

template <class T>
struct index_box
{
	index_point<T> min, max;
};

//! Grid cells for item_count items over bound: proportional to the box's sides, 1..256 each way.
void grid_index_pick_good_grid_size(int* x_cells, int* y_cells, const index_box<float>& bound, int item_count,
                                    float grid_scale);

namespace ear_clip_triangulate
{
//! Appends to result six floats per triangle (previous, ear and next vertex). Each path holds x, y pairs of
//! one closed loop; outer boundaries run counter-clockwise with y up, holes the other way. Parts of
//! the outline that never offer an ear (wrong orientation, self-intersection) are left out.
//! With debug_edges given, each ear refused marks its centroid with segments (4 floats each, a figure
//! 200 wide each way: a square when a corner of the outline lies in its cone, an X when the outline does
//! not run through its sides as an ear's, a plus when a corner lies inside it), and the segments are
//! dropped again after each ear clipped. With debug_halt_step above 0 as well, clipping stops after that
//! many ears and the remaining outline follows the marks as segments.
void compute(array<float>* result, int path_count, const array<float>* paths, int debug_halt_step,
             array<float>* debug_edges);
} // namespace ear_clip_triangulate
} // namespace swf

#endif
