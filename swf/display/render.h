// The player's drawing entry points: each forwards to the installed renderer and does nothing without one.
#ifndef SWF_DISPLAY_RENDER_H
#define SWF_DISPLAY_RENDER_H

#include "display/bitmap_info.h"
#include "display/render_handler.h"

namespace swf
{
class rect;

namespace render
{
//! Stands in for a bitmap when no renderer is installed.
class bogus_bi : public bitmap_info
{
};

// Without a renderer the bitmap makers return a new bogus_bi.
bitmap_info* create_bitmap_info_empty();
bitmap_info* create_bitmap_info_alpha(int width, int height, unsigned char* data);
bitmap_info* create_bitmap_info_rgb(image_rgb* im);
bitmap_info* create_bitmap_info_rgba(image_rgba* im);
bitmap_info* create_bitmap_info_texture(zaz::video::ITexture* texture);
bitmap_info* create_bitmap_info_native(int width, int height, const membuf* data);
//! Null without a renderer.
video_handler* create_video_handler();

void begin_display(const rgba& background, int viewport_x0, int viewport_y0, int viewport_width,
                   int viewport_height, float x0, float x1, float y0, float y1);
void end_display();
void set_context(player_context* context);
void set_matrix(const matrix& m);
void set_cxform(const cxform& cx);
void draw_mesh_strip(const float* coords, int vertex_count);
void draw_triangle_list(const float* coords, int vertex_count);
void draw_line_strip(const float* coords, int vertex_count);
void fill_style_disable(int fill_side);
void fill_style_color(int fill_side, const rgba& color);
void fill_style_bitmap(int fill_side, bitmap_info* bi, const matrix& m, render_handler::bitmap_wrap_mode wm);
void line_style_disable();
void line_style_color(rgba color);
void line_style_width(float width);
void draw_bitmap(const matrix& m, bitmap_info* bi, const rect& coords, const rect& uv_coords, rgba color);
void begin_submit_mask();
void end_submit_mask();
void disable_mask();
void set_cursor(render_handler::cursor_type cursor);
//! True without a renderer, so nothing is culled then.
bool is_visible(const rect& bound);

//! The last bound given, kept with or without a renderer.
void set_mask_bound(const rect& bound);
const rect& get_mask_bound();
} // namespace render
} // namespace swf

#endif
