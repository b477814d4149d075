// The installed renderer.
#include "display/render_handler.h"

#include "base/image.h"
#include "display/bitmap_info.h"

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

bitmap_info* render_handler::create_bitmap_info_empty()
{
	return new bitmap_info(0, 0);
}

bitmap_info* render_handler::create_bitmap_info_rgb(image_rgb* image)
{
	return new bitmap_info(image->m_width, image->m_height);
}

bitmap_info* render_handler::create_bitmap_info_rgba(image_rgba* image)
{
	return new bitmap_info(image->m_width, image->m_height);
}

bitmap_info* render_handler::create_bitmap_info_native(int width, int height, membuf*)
{
	return new bitmap_info(width, height);
}

namespace render
{
namespace
{
//! The installed renderer, or the base behaviour when there is none.
render_handler& handler_or_base()
{
	struct sizes_only : render_handler
	{
		void begin_display_callback() override {}
		void end_display_callback() override {}
	};
	static sizes_only base;
	return s_render_handler != nullptr ? *s_render_handler : base;
}
} // namespace

bitmap_info* create_bitmap_info_empty()
{
	return handler_or_base().create_bitmap_info_empty();
}

bitmap_info* create_bitmap_info_rgb(image_rgb* image)
{
	return handler_or_base().create_bitmap_info_rgb(image);
}

bitmap_info* create_bitmap_info_rgba(image_rgba* image)
{
	return handler_or_base().create_bitmap_info_rgba(image);
}

bitmap_info* create_bitmap_info_native(int width, int height, membuf* data)
{
	return handler_or_base().create_bitmap_info_native(width, height, data);
}

void draw_bitmap(const matrix& m, bitmap_info* bitmap, const rect& coords, const rect& uv, const rgba& color)
{
	if (s_render_handler != nullptr)
		s_render_handler->draw_bitmap(m, bitmap, coords, uv, color);
}
} // namespace render
} // namespace swf
