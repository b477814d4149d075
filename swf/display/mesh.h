// The triangles of one fill style in a mesh set: a triangle strip and a triangle list.
#ifndef SWF_DISPLAY_MESH_H
#define SWF_DISPLAY_MESH_H

#include "base/array.h"

namespace swf
{
class base_fill_style;
class point;
class rt_file;

class mesh
{
public:
	//! The strip becomes the count points.
	void set_tri_strip(const point pts[], int count);
	//! The style, then the strip; the style again, then the list; each only when it has coordinates.
	void display(const base_fill_style& style, float ratio) const;

	//! The strip's coordinate array, then the list's.
	void output_cached_data(rt_file* out) const;
	bool input_cached_data(rt_file* in);

	array<float> m_triangle_strip; // x, y of each vertex, twips
	array<float> m_triangle_list; // three vertices per triangle
};
} // namespace swf

#endif
