// The installed renderer and the base renderer's texture objects that know only their size.
#include "display/render_handler.h"

#include "base/image.h"
#include "display/bogus_bi.h"

namespace swf
{
namespace
{
// Holds the one renderer as a plain pointer, null until one is installed, and supplies the base
// class's bitmap makers, which answer with a new placeholder object rather than null.
render_handler* s_render_handler = nullptr;
} // namespace

render_handler* get_render_handler()
{
	return s_render_handler;
}

void set_render_handler(render_handler* handler)
{
	// The previous renderer is not deleted, and null uninstalls it; whoever installs one keeps it
	// alive while it is set.
	s_render_handler = handler;
}

bitmap_info* render_handler::create_bitmap_info_empty()
{
	return new render::bogus_bi;
}

bitmap_info* render_handler::create_bitmap_info_alpha(int, int, unsigned char*)
{
	return new render::bogus_bi;
}

bitmap_info* render_handler::create_bitmap_info_rgb(image_rgb*)
{
	return new render::bogus_bi;
}

bitmap_info* render_handler::create_bitmap_info_rgba(image_rgba*)
{
	return new render::bogus_bi;
}

bitmap_info* render_handler::create_bitmap_info_texture(zaz::video::ITexture* texture)
{
	bitmap_info* bi = new render::bogus_bi;
	// The one maker here that uses its argument; the others never read their sizes, images or
	// data.
	bi->set_texture(texture);
	return bi;
}

bitmap_info* render_handler::create_bitmap_info_native(int, int, membuf*)
{
	return new render::bogus_bi;
}

bitmap_info* render_handler::create_bitmap_info_target(int, int)
{
	return new render::bogus_bi;
}
} // namespace swf
