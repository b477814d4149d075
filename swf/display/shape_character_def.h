// A vector shape of a movie's dictionary: bounds, fill and line styles, paths, and its cached meshes.
#ifndef SWF_DISPLAY_SHAPE_CHARACTER_DEF_H
#define SWF_DISPLAY_SHAPE_CHARACTER_DEF_H

#include "base/array.h"
#include "display/fill_style.h"
#include "display/line_style.h"
#include "display/path.h"
#include "display/rect.h"
#include "display/tesselate.h"
#include "player/character_def.h"

namespace swf
{
class movie_definition_sub;
class cxform;
class mesh_set;
class rt_file;
class stream;

class shape_character_def : public character_def, public tesselate::tesselating_shape
{
public:
	enum
	{
		//! Mesh sets kept per shape; a new one beyond it replaces the set least like it.
		MAX_CACHED_MESH_SETS = 8
	};

	explicit shape_character_def(player* owner);
	shape_character_def(const shape_character_def&) = delete;
	~shape_character_def() override;
	//! Copies styles, paths, bounds and flags; the mesh cache of this shape is left as it is.
	shape_character_def& operator=(const shape_character_def& other);

	//! The shape part of a DefineShape tag (2, 22, 32, 83) after the character id; font glyphs pass
	//! with_style false (no bounds, no style arrays). md may be null.
	void read(stream* in, int tag_type, bool with_style, movie_definition_sub* md);

	//! Draws the shape with the instance's world transforms at its parent's pixel scale.
	void display(character* inst) override;
	//! Draws with level of detail: a cached mesh set whose tolerance suits the scale, or a new one.
	void display(const matrix& mat, const cxform& cx, float pixel_scale, const array<fill_style>& fills,
	             const array<line_style>& lines) const;
	//! Whether the point (shape coordinates, twips) is inside the bounds and inside a filled path.
	virtual bool point_test_local(float x, float y);
	void get_bound(rect* r) override { *r = m_bound; }
	//! The box of every path start and edge anchor (control points left out).
	void compute_bound(rect* r) const;

	void tesselate(float error_tolerance, tesselate::trapezoid_accepter* accepter) const override;
	void tesselate_new(float error_tolerance, tesselate_new::mesh_accepter* accepter) const override;

	// The mesh cache, largest tolerance first.
	void sort_and_clean_meshes() const;
	void flush_cache();
	//! The count of mesh sets, then each set.
	void output_cached_data(rt_file* out) const override;
	//! Expects an empty cache. False, with the cache left empty, for a damaged record.
	bool input_cached_data(rt_file* in) override;

	array<fill_style> m_fill_styles;
	array<line_style> m_line_styles;
	array<path> m_paths;
	rect m_bound;
	rect m_edge_bounds; // DefineShape4; kept, not used
	bool m_uses_nonscaling_strokes = false;
	bool m_uses_scaling_strokes = false;
	mutable array<mesh_set*> m_cached_meshes; // owned

protected:
	enum
	{
		//! The fewest bytes a style record takes in a tag: a fill's type byte, a line's width and colour.
		MIN_FILL_STYLE_BYTES = 1,
		MIN_LINE_STYLE_BYTES = 5
	};
	//! A style count cut to the records the rest of the tag can hold (past a tag's end everything reads
	//! as zero, so a claimed count would otherwise cost memory without any data behind it).
	static int count_that_fits(stream* in, int count, int min_record_bytes);

private:
	void read_style_arrays(stream* in, int tag_type, movie_definition_sub* md);
	void read_shape_records(stream* in, int tag_type, movie_definition_sub* md);
	void add_to_cache(mesh_set* set) const;
};
} // namespace swf

#endif
