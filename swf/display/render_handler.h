// The renderer interface that the player draws through, and its installation.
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
//! Fill sides are 0 or 1, the two fill styles an edge can carry.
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

	// Bitmaps; the caller keeps owning the images it passes.
	virtual bitmap_info* create_bitmap_info_empty() = 0;
	virtual bitmap_info* create_bitmap_info_alpha(int width, int height, unsigned char* data) = 0;
	virtual bitmap_info* create_bitmap_info_rgb(image_rgb* im) = 0;
	virtual bitmap_info* create_bitmap_info_rgba(image_rgba* im) = 0;
	virtual bitmap_info* create_bitmap_info_texture(zaz::video::ITexture* texture) = 0;
	virtual bitmap_info* create_bitmap_info_native(int width, int height, const membuf* data) = 0;
	//! A texture that drawing can be redirected into.
	virtual bitmap_info* create_bitmap_info_target(int width, int height) = 0;
	virtual video_handler* create_video_handler() = 0;

	// Frames.
	virtual void begin_display(const rgba& background, int viewport_x0, int viewport_y0, int viewport_width,
	                           int viewport_height, float x0, float x1, float y0, float y1) = 0;
	virtual void end_display() = 0;
	virtual void set_blend_mode(blend_mode_id mode) = 0;
	//! Draws into a render-target bitmap from now on; null goes back to the screen.
	virtual void set_target(bitmap_info* target) = 0;
	virtual void clear_frame_buffer() = 0;
	virtual void read_frame_buffer(int x, int y, int width, int height, unsigned char* out) = 0;
	virtual void set_wire_frame(bool on) = 0;
	virtual void set_buffer_capacity(buffer_mode mode, int vertex_count) = 0;
	virtual void set_context(player_context* context) = 0;

	// Shapes: transform and colour transform, then styles, then draw calls.
	//! The shape-to-movie transform for the following draw calls.
	virtual void set_matrix(const matrix& m) = 0;
	//! The colour transform for the following style calls.
	virtual void set_cxform(const cxform& cx) = 0;
	virtual void draw_mesh_strip(const void* coords, int vertex_count) = 0;
	virtual void draw_triangle_list(const void* coords, int vertex_count) = 0;
	virtual void draw_line_strip(const void* coords, int vertex_count) = 0;
	virtual void fill_style_disable(int fill_side) = 0;
	virtual void fill_style_color(int fill_side, const rgba& color) = 0;
	//! m maps shape coordinates (twips) to texel coordinates of bi.
	virtual void fill_style_bitmap(int fill_side, bitmap_info* bi, const matrix& m, bitmap_wrap_mode wm) = 0;
	virtual void line_style_disable() = 0;
	virtual void line_style_color(rgba color) = 0;
	//! Twips.
	virtual void line_style_width(float width) = 0;
	//! A textured rectangle: coords in twips, uv in 0..1.
	virtual void draw_bitmap(const matrix& m, bitmap_info* bi, const rect& coords, const rect& uv_coords,
	                         rgba color) = 0;
	virtual void set_antialiased(bool on) = 0;

	// Masks: drawing between begin and end submits a mask; later drawing is clipped to it.
	virtual void begin_submit_mask() = 0;
	virtual void end_submit_mask() = 0;
	virtual void disable_mask() = 0;

	//! Draws everything queued in the current batch.
	virtual void flush() {}
	virtual void set_cursor(cursor_type) {}
	virtual bool is_visible(const rect& bound) = 0;
	virtual void open() = 0;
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
} // namespace swf

#endif
