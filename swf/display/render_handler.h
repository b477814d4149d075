// The renderer interface that the player draws through, its installation, and the drawing entry points.
#ifndef SWF_DISPLAY_RENDER_HANDLER_H
#define SWF_DISPLAY_RENDER_HANDLER_H

namespace zaz
{
namespace video
{
class ITexture;
}
} // namespace zaz

namespace swf
{
class bitmap_info;
class cxform;
class image_rgb;
class image_rgba;
class matrix;
class membuf;
class player_context;
class rect;
class rgba;
class video_handler;

//! One process-wide renderer receives every drawing request of the player. Coordinates handed to the
//! draw operations are (x, y) float pairs in the shape's own space (twips); vertex counts count pairs.
//! Fill sides are 0 or 1, the two fill styles an edge can carry. The base does nothing and makes
//! texture objects that know only their size, so a renderer overrides what it draws.
class render_handler
{
public:
	enum bitmap_wrap_mode
	{
		WRAP_REPEAT = 0,
		WRAP_CLAMP = 1
	};
	enum buffer_mode
	{
		BUFFER_VERTEX = 0,
		BUFFER_INDEX = 1
	};
	enum cursor_type
	{
		SYSTEM_CURSOR = 0,
		ACTIVE_CURSOR = 1
	};
	typedef int orientation_mode;
	typedef int blend_mode_id;

	virtual ~render_handler() {}

	// Textures for the bitmaps of a movie. The images and the data stay the caller's: a renderer copies
	// what it keeps.
	virtual bitmap_info* create_bitmap_info_empty();
	virtual bitmap_info* create_bitmap_info_alpha(int width, int height, unsigned char* data);
	virtual bitmap_info* create_bitmap_info_rgb(image_rgb* image);
	virtual bitmap_info* create_bitmap_info_rgba(image_rgba* image);
	virtual bitmap_info* create_bitmap_info_texture(zaz::video::ITexture* texture);
	//! Pixel data already in the renderer's own format (the native image tag).
	virtual bitmap_info* create_bitmap_info_native(int width, int height, membuf* data);
	//! A texture that drawing can be redirected into.
	virtual bitmap_info* create_bitmap_info_target(int width, int height);
	virtual video_handler* create_video_handler() { return nullptr; }

	// Frames.
	virtual void begin_display(const rgba& /*background*/, int /*viewport_x0*/, int /*viewport_y0*/,
	                           int /*viewport_width*/, int /*viewport_height*/, float /*x0*/, float /*x1*/,
	                           float /*y0*/, float /*y1*/)
	{
	}
	virtual void end_display() {}
	virtual void set_blend_mode(blend_mode_id /*mode*/) {}
	//! Draws into a render-target bitmap from now on; null goes back to the screen.
	virtual void set_target(bitmap_info* /*target*/) {}
	virtual void clear_frame_buffer() {}
	virtual void read_frame_buffer(int /*x*/, int /*y*/, int /*width*/, int /*height*/, unsigned char* /*out*/) {}
	//! Draws from now on into an off-screen colour buffer with alpha (and a depth buffer for masks) of at
	//! least width x height pixels, leaving the screen as it is: begin_display's viewport then counts from
	//! its bottom-left corner and is not turned with the screen, and read_frame_buffer reads it. False, and
	//! nothing changed, when the renderer has none.
	virtual bool begin_offscreen(int /*width*/, int /*height*/) { return false; }
	//! Back to the screen, with the viewport the screen had.
	virtual void end_offscreen() {}
	virtual void set_wire_frame(bool /*on*/) {}
	virtual void set_buffer_capacity(buffer_mode /*mode*/, int /*vertex_count*/) {}
	virtual void set_context(player_context* /*context*/) {}

	// Shapes: transform and colour transform, then styles, then draw calls.
	//! The shape-to-movie transform for the following draw calls.
	virtual void set_matrix(const matrix& /*m*/) {}
	//! The colour transform for the following style calls.
	virtual void set_cxform(const cxform& /*cx*/) {}
	virtual void draw_mesh_strip(const void* /*coords*/, int /*vertex_count*/) {}
	virtual void draw_triangle_list(const void* /*coords*/, int /*vertex_count*/) {}
	virtual void draw_line_strip(const void* /*coords*/, int /*vertex_count*/) {}
	virtual void fill_style_disable(int /*fill_side*/) {}
	virtual void fill_style_color(int /*fill_side*/, const rgba& /*color*/) {}
	//! m maps shape coordinates (twips) to texel coordinates of bi.
	virtual void fill_style_bitmap(int /*fill_side*/, bitmap_info* /*bi*/, const matrix& /*m*/,
	                               bitmap_wrap_mode /*wm*/)
	{
	}
	virtual void line_style_disable() {}
	virtual void line_style_color(const rgba& /*color*/) {}
	//! Twips.
	virtual void line_style_width(float /*width*/) {}
	//! Draws the bitmap over coords (twips, mapped by m) with texture coordinates uv (0..1), tinted by color.
	virtual void draw_bitmap(const matrix& /*m*/, bitmap_info* /*bitmap*/, const rect& /*coords*/, const rect& /*uv*/,
	                         const rgba& /*color*/)
	{
	}
	virtual void set_antialiased(bool /*on*/) {}

	// Masks: drawing between begin and end submits a mask; later drawing is clipped to it.
	virtual void begin_submit_mask() {}
	virtual void end_submit_mask() {}
	virtual void disable_mask() {}

	//! Draws everything queued in the current batch.
	virtual void flush() {}
	virtual void set_cursor(cursor_type) {}
	virtual bool is_visible(const rect& /*bound*/) { return true; }
	virtual void open() {}
	virtual void reset() {}
	virtual void set_orientation(orientation_mode) {}
	virtual orientation_mode get_orientation() { return 0; }
	//! Bracket a host drawing callback made in the middle of a movie's display.
	virtual void begin_display_callback() {}
	virtual void end_display_callback() {}
};

//! The installed renderer, or null (then nothing is drawn). Not owned.
render_handler* get_render_handler();
void set_render_handler(render_handler* handler);

// Each entry point forwards to the installed renderer. Without one nothing is drawn, and the bitmap makers
// return texture objects that know only their size.
namespace render
{
//! With a renderer: its 2 x 2 alpha texture whose first texel is opaque and the other three transparent.
bitmap_info* create_bitmap_info_empty();
bitmap_info* create_bitmap_info_alpha(int width, int height, unsigned char* data);
bitmap_info* create_bitmap_info_rgb(image_rgb* image);
bitmap_info* create_bitmap_info_rgba(image_rgba* image);
bitmap_info* create_bitmap_info_texture(zaz::video::ITexture* texture);
bitmap_info* create_bitmap_info_native(int width, int height, membuf* data);
bitmap_info* create_bitmap_info_target(int width, int height);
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
void draw_bitmap(const matrix& m, bitmap_info* bitmap, const rect& coords, const rect& uv, const rgba& color);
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
