// One stroked polyline of a mesh set.
#ifndef SWF_DISPLAY_LINE_STRIP_H
#define SWF_DISPLAY_LINE_STRIP_H

#include "base/array.h"

#include <cstdint>

namespace swf
{
class base_line_style;
class point;
class rt_file;

class line_strip
{
public:
	line_strip() {}
	line_strip(int style, const point pts[], int count);

	//! The style, then the polyline.
	void display(const base_line_style& style, float ratio) const;
	//! The style, then the coordinate array.
	void output_cached_data(rt_file* out) const;
	bool input_cached_data(rt_file* in);

	int32_t m_style = -1; // 0-based line style
	array<float> m_coords; // x, y of each point, twips
};
} // namespace swf

#endif
