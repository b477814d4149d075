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
//! With debug_halt_step above 0 and debug_edges given, clipping stops after that many ears and the
//! remaining outline is appended to debug_edges as segments (4 floats each).
void compute(array<float>* result, int path_count, const array<float>* paths, int debug_halt_step,
             array<float>* debug_edges);
} // namespace ear_clip_triangulate
} // namespace swf

#endif
