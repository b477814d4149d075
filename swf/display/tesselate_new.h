// The triangle-list tessellator: flattens a shape's paths, joins each fill's polylines into closed loops
// and triangulates them by ear clipping.
#ifndef SWF_DISPLAY_TESSELATE_NEW_H
#define SWF_DISPLAY_TESSELATE_NEW_H

#include "display/point.h"

namespace swf
{
namespace tesselate_new
{
//! Receives the output. Styles are 0-based indices into the shape's fill or line styles.
class mesh_accepter
{
public:
	virtual ~mesh_accepter() {}
	virtual void begin_triangle_list(int style, int triangle_count) = 0;
	virtual void accept_triangle_batch(const point points[], int point_count) = 0;
	virtual void end_triangle_list() = 0;
	virtual void accept_line_strip(int style, const point points[], int point_count) = 0;
	virtual void end_shape() = 0;
};

// Same calling order as the trapezoid tessellator; module state, not re-entrant.
//! A tolerance not above 0 is taken as 1.
void begin_shape(mesh_accepter* accepter, float tolerance);
void begin_path(int left_style, int right_style, int line_style, float ax, float ay);
void add_line_segment(float ax, float ay);
void add_curve_segment(float cx, float cy, float ax, float ay);
void end_path();
//! Closes, combines and triangulates the sub-shape's polylines; then the accepter's end_shape.
void end_shape();
} // namespace tesselate_new
} // namespace swf

#endif
