// Bitmap bounds and hit test.
#include "player/bitmap_character.h"

#include "display/rect.h"

namespace swf
{
void bitmap_character::get_bound(rect* bound)
{
	bound->m_x_min = 0.0f;
	bound->m_y_min = 0.0f;
	bound->m_x_max = static_cast<float>(m_bitmap_info->get_width()) * 20.0f;
	bound->m_y_max = static_cast<float>(m_bitmap_info->get_height()) * 20.0f;
}

bool bitmap_character::point_test_local(float x, float y)
{
	rect bound;
	get_bound(&bound);
	return bound.point_test(x, y);
}
} // namespace swf
