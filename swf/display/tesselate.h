// The trapezoid tessellator: flattens a shape's paths and sweeps its fills into trapezoids, top to bottom.
#ifndef SWF_DISPLAY_TESSELATE_H
#define SWF_DISPLAY_TESSELATE_H

#include "display/point.h"

namespace swf
{
namespace tesselate_new
{
class mesh_accepter;
}

namespace tesselate
{
enum
{
	//! Elements whose storage the tessellation's scratch arrays keep from one shape to the next: shapes of
	//! everyday size then allocate nothing, while an unusually large one does not hold its memory afterwards.
	MAX_KEPT_SCRATCH_ELEMENTS = 1 << 16
};

//! A filled span between two edges over one horizontal slab; twips.
struct trapezoid
{
	float m_y0 = 0.0f, m_y1 = 0.0f; // top, bottom
	float m_lx0 = 0.0f, m_lx1 = 0.0f; // left x at the top and at the bottom
	float m_rx0 = 0.0f, m_rx1 = 0.0f; // right x at the top and at the bottom
};

//! Receives the output. Styles are 0-based indices into the shape's fill (trapezoids) or line styles.
class trapezoid_accepter
{
public:
	virtual ~trapezoid_accepter() {}
	virtual void accept_trapezoid(int style, const trapezoid& tr) = 0;
	virtual void accept_line_strip(int style, const point coords[], int coord_count) = 0;
};

//! What a shape offers both tessellators.
class tesselating_shape
{
public:
	virtual ~tesselating_shape() {}
	virtual void tesselate(float error_tolerance, trapezoid_accepter* accepter) const = 0;
	virtual void tesselate_new(float error_tolerance, tesselate_new::mesh_accepter* accepter) const = 0;
};

// One shape: begin_shape, then per path begin_path, segments, end_path; end_shape emits the trapezoids of
// the sub-shape. Module state makes it single-threaded and not re-entrant.
//! A tolerance not above 0 is taken as 1.
void begin_shape(trapezoid_accepter* accepter, float tolerance);
//! Styles 0-based, -1 none.
void begin_path(int left_style, int right_style, int line_style, float ax, float ay);
void add_line_segment(float ax, float ay);
void add_curve_segment(float cx, float cy, float ax, float ay);
//! Emits the path's line strip when it has a line style and more than one point.
void end_path();
void end_shape();
} // namespace tesselate
} // namespace swf

#endif
