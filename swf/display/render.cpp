// The player's drawing entry points.
#include "display/render_handler.h"

#include "display/bitmap_info.h"

#include "display/rect.h"
#include "display/rgba.h"

namespace swf
{
namespace render
{
namespace
{
// Passes drawing requests to whichever renderer is installed, looked up afresh on each call, so a
// newly installed one takes effect from the next request. Drawing and state calls are dropped when
// there is none, while the bitmap makers fall back to a base renderer so that callers still get an
// object. The mask bound below is shared by all callers and is kept here, not forwarded.
rect s_mask_bound;

//! Without a renderer the bitmap makers answer as the base renderer: texture objects of the right size.
render_handler& handler_or_base()
{
	// Built on the first call and kept for the rest of the program, so the returned reference
	// stays valid. It is never installed, so get_render_handler still reports null.
	static render_handler base;
	render_handler* h = get_render_handler();
	return h != nullptr ? *h : base;
}
} // namespace

bitmap_info* create_bitmap_info_empty()
{
	render_handler* h = get_render_handler();
	// Tested apart because an installed renderer is asked through its alpha maker, not through its
	// own create_bitmap_info_empty; only the base answers that request.
	if (h == nullptr)
		return handler_or_base().create_bitmap_info_empty();
	// The first texel opaque, the other three transparent.
	unsigned char data[4] = {255, 0, 0, 0};
	// One byte per texel, so 2 x 2 takes all 4 bytes. The array ends with this function, so the
	// renderer has to copy it during the call.
	return h->create_bitmap_info_alpha(2, 2, data);
}

bitmap_info* create_bitmap_info_alpha(int width, int height, unsigned char* data)
{
	return handler_or_base().create_bitmap_info_alpha(width, height, data);
}

bitmap_info* create_bitmap_info_rgb(image_rgb* im)
{
	return handler_or_base().create_bitmap_info_rgb(im);
}

bitmap_info* create_bitmap_info_rgba(image_rgba* im)
{
	return handler_or_base().create_bitmap_info_rgba(im);
}

bitmap_info* create_bitmap_info_texture(zaz::video::ITexture* texture)
{
	// Without a renderer the object still carries the texture, since the base attaches it.
	return handler_or_base().create_bitmap_info_texture(texture);
}

bitmap_info* create_bitmap_info_native(int width, int height, membuf* data)
{
	return handler_or_base().create_bitmap_info_native(width, height, data);
}

bitmap_info* create_bitmap_info_target(int width, int height)
{
	return handler_or_base().create_bitmap_info_target(width, height);
}

video_handler* create_video_handler()
{
	render_handler* h = get_render_handler();
	// A renderer that does not override this maker also gives null, so callers must check the
	// result either way.
	return h ? h->create_video_handler() : nullptr;
}

void begin_display(const rgba& background, int viewport_x0, int viewport_y0, int viewport_width,
                   int viewport_height, float x0, float x1, float y0, float y1)
{
	// Both x bounds come before both y bounds; all four are floats, so a swapped pair would
	// compile unnoticed.
	if (render_handler* h = get_render_handler())
		h->begin_display(background, viewport_x0, viewport_y0, viewport_width, viewport_height, x0, x1, y0, y1);
}

void end_display()
{
	if (render_handler* h = get_render_handler())
		h->end_display();
}

void set_context(player_context* context)
{
	if (render_handler* h = get_render_handler())
		h->set_context(context);
}

void set_matrix(const matrix& m)
{
	if (render_handler* h = get_render_handler())
		h->set_matrix(m);
}

void set_cxform(const cxform& cx)
{
	if (render_handler* h = get_render_handler())
		h->set_cxform(cx);
}

void draw_mesh_strip(const float* coords, int vertex_count)
{
	// A count of 4 means 8 floats behind coords.
	if (render_handler* h = get_render_handler())
		h->draw_mesh_strip(coords, vertex_count);
}

void draw_triangle_list(const float* coords, int vertex_count)
{
	if (render_handler* h = get_render_handler())
		h->draw_triangle_list(coords, vertex_count);
}

void draw_line_strip(const float* coords, int vertex_count)
{
	if (render_handler* h = get_render_handler())
		h->draw_line_strip(coords, vertex_count);
}

void fill_style_disable(int fill_side)
{
	if (render_handler* h = get_render_handler())
		h->fill_style_disable(fill_side);
}

void fill_style_color(int fill_side, const rgba& color)
{
	if (render_handler* h = get_render_handler())
		h->fill_style_color(fill_side, color);
}

void fill_style_bitmap(int fill_side, bitmap_info* bi, const matrix& m, render_handler::bitmap_wrap_mode wm)
{
	if (render_handler* h = get_render_handler())
		h->fill_style_bitmap(fill_side, bi, m, wm);
}

void line_style_disable()
{
	if (render_handler* h = get_render_handler())
		h->line_style_disable();
}

void line_style_color(rgba color)
{
	// The handler gets a reference to this by-value parameter, valid only until the call returns.
	if (render_handler* h = get_render_handler())
		h->line_style_color(color);
}

void line_style_width(float width)
{
	if (render_handler* h = get_render_handler())
		h->line_style_width(width);
}

void draw_bitmap(const matrix& m, bitmap_info* bitmap, const rect& coords, const rect& uv, const rgba& color)
{
	if (render_handler* h = get_render_handler())
		h->draw_bitmap(m, bitmap, coords, uv, color);
}

void begin_submit_mask()
{
	if (render_handler* h = get_render_handler())
		h->begin_submit_mask();
}

void end_submit_mask()
{
	if (render_handler* h = get_render_handler())
		h->end_submit_mask();
}

void disable_mask()
{
	if (render_handler* h = get_render_handler())
		h->disable_mask();
}

void set_cursor(render_handler::cursor_type cursor)
{
	if (render_handler* h = get_render_handler())
		h->set_cursor(cursor);
}

bool is_visible(const rect& bound)
{
	render_handler* h = get_render_handler();
	return h ? h->is_visible(bound) : true;
}

void set_mask_bound(const rect& bound)
{
	s_mask_bound = bound;
}

const rect& get_mask_bound()
{
	// Refers to the shared rect, so a later set_mask_bound changes what a holder sees; copy it to
	// keep a value.
	return s_mask_bound;
}
} // namespace render
} // namespace swf
