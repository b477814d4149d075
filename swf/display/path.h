// A run of edges of a shape that share the same fill and line styles.
#ifndef SWF_DISPLAY_PATH_H
#define SWF_DISPLAY_PATH_H

#include "base/array.h"
#include "display/edge.h"

#include <cstdint>

namespace swf
{
//! Style numbers are 1-based positions in the shape's style arrays; 0 (or -1 after NewStyles) is none.
class path
{
public:
	path() {}
	path(float ax, float ay, int fill0, int fill1, int line);

	//! Sets the start and styles and removes every edge.
	void reset(float ax, float ay, int fill0, int fill1, int line);
	bool is_empty() const { return m_edges.size() == 0; }
	//! Even-odd crossing count along the ray from (x, y) towards +x; false for an unfilled path.
	bool point_test(float x, float y) const;
	//! How often the path's outline crosses the ray from (x, y) towards +x.
	int count_crossings(float x, float y) const;
	//! Hands the path to the trapezoid tessellator.
	void tesselate() const;
	//! Hands the path to the triangle-list tessellator.
	void tesselate_new() const;

	int32_t m_fill0 = 0; // FillStyle0
	int32_t m_fill1 = 0; // FillStyle1
	int32_t m_line = 0;
	float m_ax = 0.0f, m_ay = 0.0f; // start point, twips
	array<edge> m_edges; // edge i starts where edge i-1 ends
	bool m_new_shape = false; // only the empty separators between sub-shapes
};
} // namespace swf

#endif
