// A morph shape: start and end shapes blended at an instance's ratio into a shape of its own.
#ifndef SWF_DISPLAY_MORPH2_CHARACTER_DEF_H
#define SWF_DISPLAY_MORPH2_CHARACTER_DEF_H

#include "display/shape_character_def.h"

#include <cstdint>

namespace swf
{
class mesh_set;

//! The base shape's styles, paths and bounds hold the blend of the last display.
class morph2_character_def : public shape_character_def
{
public:
	explicit morph2_character_def(player* owner);
	~morph2_character_def() override;

	//! The body of DefineMorphShape (46) or DefineMorphShape2 (84) after the character id.
	void read(stream* in, int tag_type, bool with_style, movie_definition_sub* md);
	//! Blends at the instance's ratio, rebuilds the mesh when the ratio changed, and draws it.
	void display(character* inst) override;
	using shape_character_def::display;

	//! The blend at ratio r into the base shape's styles, paths and bounds.
	void set_ratio_shape(float r);

	shape_character_def* m_shape1; // start, owned
	shape_character_def* m_shape2; // end, owned
	uint32_t m_offset = 0; // to the end edges; read, not needed
	int m_fill_style_count = 0;
	int m_line_style_count = 0;
	float m_last_ratio = -1.0f;
	mesh_set* m_mesh = nullptr; // owned

private:
	void read_fill_pair(stream* in, movie_definition_sub* md);
	void read_line_pair(stream* in, int tag_type, movie_definition_sub* md);
	void size_blend_to_start_shape();
	void blend_paths(float r);
};
} // namespace swf

#endif
