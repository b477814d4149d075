// The tessellation of one shape at one error tolerance: a mesh per fill style and a strip per stroke.
#ifndef SWF_DISPLAY_MESH_SET_H
#define SWF_DISPLAY_MESH_SET_H

#include "base/array.h"
#include "display/line_strip.h"
#include "display/mesh.h"

namespace swf
{
class cxform;
class fill_style;
class line_style;
class matrix;
class point;
class rt_file;

namespace tesselate
{
class tesselating_shape;
}

//! The largest curve error allowed on screen, in pixels: e limited to 0.000001..1000000 (NaN gives the top).
void set_curve_max_pixel_error(float e);
float get_curve_max_pixel_error();

class mesh_set
{
public:
	//! Meshes indexed by 0-based fill style (a slot may be empty) and line strips in the order made.
	struct layer
	{
		layer() {}
		layer(const layer&) = delete;
		layer& operator=(const layer&) = delete;
		~layer();

		array<mesh*> m_meshes;
		array<line_strip*> m_line_strips;
	};

	//! Empty; the cache reader fills it.
	mesh_set() {}
	//! Tessellates the shape into one layer with the trapezoid tessellator: a triangle strip per fill style.
	mesh_set(const tesselate::tesselating_shape* shape, float error_tolerance);
	mesh_set(const mesh_set&) = delete;
	mesh_set& operator=(const mesh_set&) = delete;

	float get_error_tolerance() const { return m_error_tolerance; }

	//! Sets matrix and colour transform, then draws every layer: fills in style order, then lines.
	//! Meshes and strips whose style is not in the arrays given are skipped.
	void display(const matrix& mat, const cxform& cx, const array<fill_style>& fills,
	             const array<line_style>& lines) const;

	void new_layer();
	//! The mesh of the style in the last layer, created when missing.
	mesh* get_mutable_mesh(int style);
	void expand_styles_to_include(int style);
	void set_tri_strip(int style, const point pts[], int count);
	void add_line_strip(int style, const point pts[], int count);

	void output_cached_data(rt_file* out) const;
	//! False when the record is damaged or the file ends inside it.
	bool input_cached_data(rt_file* in);

	float m_error_tolerance = 0.0f; // twips
	array<layer> m_layers;
};
} // namespace swf

#endif
