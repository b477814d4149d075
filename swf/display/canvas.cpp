// The run-time drawing canvas.
#include "display/canvas.h"

namespace swf
{
canvas::canvas(player* owner) : shape_character_def(owner)
{
}

canvas& canvas::operator=(const canvas& other)
{
	if (this == &other)
		return *this;
	shape_character_def::operator=(other);
	flush_cache();
	m_current_x = other.m_current_x;
	m_current_y = other.m_current_y;
	m_current_fill = other.m_current_fill;
	m_current_line = other.m_current_line;
	m_current_path = other.m_current_path;
	m_has_bound = other.m_has_bound;
	return *this;
}

void canvas::move_to(float x, float y)
{
	if (x == m_current_x && y == m_current_y)
		return;
	m_current_x = x;
	m_current_y = y;
	add_path(false);
}

void canvas::line_to(float x, float y)
{
	open_path_if_none();
	m_current_x = x;
	m_current_y = y;
	append_edge(edge(x, y, x, y));
}

void canvas::curve_to(float cx, float cy, float ax, float ay)
{
	open_path_if_none();
	m_current_x = ax;
	m_current_y = ay;
	append_edge(edge(cx, cy, ax, ay));
}

void canvas::begin_fill(const rgba& colour)
{
	fill_style fs;
	fs.m_type = fill_style::SOLID;
	fs.m_color = colour;
	m_fill_styles.push_back(fs);
	m_current_fill = m_fill_styles.size();
	add_path(true);
}

void canvas::end_fill()
{
	if (m_current_path >= 0 && !m_paths[m_current_path].is_empty())
		close_path();
	m_current_path = -1;
	m_current_fill = 0;
}

void canvas::set_line_style(unsigned short width, const rgba& colour)
{
	line_style ls;
	ls.m_width = width;
	ls.m_color = colour;
	m_line_styles.push_back(ls);
	m_current_line = m_line_styles.size();
	add_path(false);
}

void canvas::add_path(bool new_shape)
{
	if (m_current_path >= 0 && m_current_fill > 0)
		close_path();
	// Intended: wrong result: a new sub-shape gets an empty separator path before its drawing path, so beginFill then lineTo draws instead of vanishing.
	// (The tessellators skip a separator's own edges.)
	if (new_shape)
	{
		path separator;
		separator.m_new_shape = true;
		m_paths.push_back(separator);
	}
	m_paths.push_back(path(m_current_x, m_current_y, m_current_fill, 0, m_current_line));
	m_current_path = m_paths.size() - 1;
	flush_cache();
}

void canvas::close_path()
{
	if (m_current_path < 0)
		return;
	path& p = m_paths[m_current_path];
	if (p.is_empty())
		return;
	const edge& last = p.m_edges.back();
	if (last.m_ax == p.m_ax && last.m_ay == p.m_ay)
		return;
	p.m_edges.push_back(edge(p.m_ax, p.m_ay, p.m_ax, p.m_ay));
	flush_cache();
}

void canvas::open_path_if_none()
{
	if (m_current_path < 0)
		add_path(true);
}

void canvas::append_edge(const edge& e)
{
	path& p = m_paths[m_current_path];
	p.m_edges.push_back(e);
	include_in_bound(p.m_ax, p.m_ay);
	include_in_bound(e.m_ax, e.m_ay);
	flush_cache();
}

// The canvas is hit-tested like any shape, whose point test starts with the bounds: they follow the drawing.
void canvas::include_in_bound(float x, float y)
{
	if (!m_has_bound)
		m_bound.set_to_point(x, y);
	else
		m_bound.expand_to_point(x, y);
	m_has_bound = true;
}
} // namespace swf
