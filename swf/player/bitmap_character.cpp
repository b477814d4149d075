// Bitmap bounds and hit test.
#include "player/bitmap_character.h"

#include "display/character.h"
#include "display/rect.h"
#include "display/render_handler.h"

namespace swf
{
// Draws and hit-tests a bitmap through one rectangle: get_bound derives it from the pixel size,
// and both display and point_test_local call it, so the drawn and hit areas agree.
void bitmap_character::display(character* instance)
{
	rect coords;
	get_bound(&coords);
	rect uv;
	uv.m_x_max = 1.0f;
	uv.m_y_max = 1.0f;
	const rgba color = instance->get_world_cxform().transform(rgba(255, 255, 255, 255));
	render::draw_bitmap(instance->get_world_matrix(), m_bitmap_info.get_ptr(), coords, uv, color);
}

void bitmap_character::get_bound(rect* bound)
{
	bound->m_x_min = 0.0f;
	bound->m_y_min = 0.0f;
	// Twenty twips make a pixel: a width of 100 pixels gives 2000.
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
