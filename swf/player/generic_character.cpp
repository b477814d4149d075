// Generic display-list instances.
#include "player/generic_character.h"

#include "display/point.h"

namespace swf
{
// Passes drawing and hit tests on to the shared definition, taking points through the inverse of
// the instance's matrix into the definition's coordinates first.
void generic_character::display()
{
	if (!get_visible())
		return;
	m_definition->display(this);
	do_display_callback();
}

character* generic_character::get_topmost_mouse_entity(float x, float y)
{
	point local;
	m_matrix->transform_by_inverse(&local, point(x, y));
	return m_definition->point_test_local(local.m_x, local.m_y) ? this : nullptr;
}
} // namespace swf
