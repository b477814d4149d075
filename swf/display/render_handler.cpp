// The installed renderer.
#include "display/render_handler.h"

namespace swf
{
namespace
{
render_handler* s_render_handler = nullptr;
} // namespace

render_handler* get_render_handler()
{
	return s_render_handler;
}

void set_render_handler(render_handler* handler)
{
	s_render_handler = handler;
}
} // namespace swf
