// The shape that a MovieClip's drawing methods build at run time.
#ifndef SWF_DISPLAY_CANVAS_H
#define SWF_DISPLAY_CANVAS_H

#include "display/shape_character_def.h"

namespace swf
{
//! Grows one style, path or edge at a time; every edit discards the cached meshes.
class canvas : public shape_character_def
{
public:
	enum
	{
		k_class_id = CANVAS
	};

	explicit canvas(player* owner);
	//! Copies the drawing and the drawing state (pen, current styles, open path); the cached meshes of
	//! this canvas are discarded, so the next display tessellates the copy.
	canvas& operator=(const canvas& other);

	bool is(int class_id) const override { return class_id == CANVAS || class_id == CHARACTER_DEF; }

	//! Twips. Moving to the pen position starts nothing.
	void move_to(float x, float y);
	void line_to(float x, float y);
	void curve_to(float cx, float cy, float ax, float ay);
	//! A new solid fill style for the paths that follow.
	void begin_fill(const rgba& colour);
	//! Closes the open path back to its start; no fill from now on.
	void end_fill();
	//! A new line style (width in twips) for the paths that follow.
	void set_line_style(unsigned short width, const rgba& colour);
	//! Closes a filled open path, then opens a new one at the pen with the current styles.
	void add_path(bool new_shape);
	//! Closes the open path without ending it.
	void close_path();

	float m_current_x = 0.0f, m_current_y = 0.0f; // pen, twips
	int m_current_fill = 0; // 1-based, 0 none
	int m_current_line = 0; // 1-based, 0 none
	int m_current_path = -1; // index into m_paths, -1 none

private:
	void open_path_if_none();
	void append_edge(const edge& e);
	void include_in_bound(float x, float y);

	bool m_has_bound = false; // m_bound holds the anchors drawn so far
};
} // namespace swf

#endif
