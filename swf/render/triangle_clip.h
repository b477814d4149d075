// The intersection of two triangles, as the triangles of a fan, for the nested masks of the renderer.
#ifndef SWF_RENDER_TRIANGLE_CLIP_H
#define SWF_RENDER_TRIANGLE_CLIP_H

#include "vector2d.h"

namespace swf
{
//! A triangle clipped by the three edges of a convex triangle has at most six corners.
const int max_clipped_corners = 6;

//! Writes the corners of the intersection of triangles a and b (each three points, either winding) into
//! out, in order around it, and answers their number: 0 when the triangles do not overlap or either has no
//! area, otherwise 3 to 6. Works in fixed storage (Sutherland-Hodgman clipping of a by b's three edges).
int clip_triangle_by_triangle(const zaz::core::vector2df* a, const zaz::core::vector2df* b,
                              zaz::core::vector2df out[max_clipped_corners]);
} // namespace swf

#endif
