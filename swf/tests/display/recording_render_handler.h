// A renderer for tests that records what the player asks of it.
#ifndef SWF_TESTS_DISPLAY_RECORDING_RENDER_HANDLER_H
#define SWF_TESTS_DISPLAY_RECORDING_RENDER_HANDLER_H

#include "base/image.h"
#include "display/bitmap_info.h"
#include "display/matrix.h"
#include "display/rect.h"
#include "display/render_handler.h"
#include "display/rgba.h"

#include <string>
#include <vector>

//! A bitmap that keeps a copy of the RGBA pixels it was made from.
struct recorded_bitmap : swf::bitmap_info
{
	int get_width() const override { return width; }
	int get_height() const override { return height; }
	//! The pixel memory, made on first lock (cleared to 0xCD so that a writer that forgets to clear shows).
	unsigned char* lock() override
	{
		// Bitmaps made with pixel data skip this fill, so a lock hands back their own pixels. The
		// buffer also outlives unlock, so a second lock shows what the first writer left.
		if (pixels.empty())
			pixels.assign(size_t(width) * size_t(height) * size_t(bytes_per_pixel), 0xCD);
		++locks;
		return pixels.data();
	}
	void unlock() override { ++unlocks; }

	int width = 0;
	int height = 0;
	// create_bitmap_info_alpha sets this to 1 and the other makers leave it at 4, so a 10 by 10
	// bitmap locks 100 bytes as alpha and 400 as RGBA.
	int bytes_per_pixel = 4;
	int locks = 0;
	int unlocks = 0;
	std::vector<unsigned char> pixels; // RGBA rows, or alpha bytes
};

//! A textured rectangle asked for.
struct recorded_bitmap_draw
{
	swf::matrix m;
	// Only the pointer is kept, so a test that looks at the pixels after the draw sees them as
	// they are then, not as they were when the draw came.
	swf::bitmap_info* bitmap;
	swf::rect coords;
	swf::rect uv;
	swf::rgba color;
};

//! Every draw call with the fill or line style in force when it came.
struct recorded_draw
{
	enum kind_t
	{
		MESH_STRIP,
		TRIANGLE_LIST,
		LINE_STRIP
	} kind;
	// Two floats, x then y, for each vertex: five points give a size of 10.
	std::vector<float> coords;
	swf::rgba fill_color;
	swf::bitmap_info* fill_bitmap = nullptr; // null for a solid fill
	// The bitmap_wrap_mode as an int, or -1 while the fill is a solid colour or none has been set.
	int wrap = -1;
	swf::rgba line_color;
	float line_width = 0.0f;
};

// The style setters only overwrite the current state, and draw() copies that state into a
// recorded_draw, so later style changes leave earlier records alone. The events list gives the
// order across calls, while draws and bitmap_draws hold the arguments. Nothing is ever cleared, so
// a test that wants a clean record needs a new handler.
class recording_render_handler : public swf::render_handler
{
public:
	swf::bitmap_info* create_bitmap_info_empty() override { return made("empty", new recorded_bitmap); }
	swf::bitmap_info* create_bitmap_info_alpha(int width, int height, unsigned char* data) override
	{
		recorded_bitmap* b = new recorded_bitmap;
		b->width = width;
		b->height = height;
		b->bytes_per_pixel = 1;
		// Without data the pixels stay empty, and the first lock then makes width * height bytes
		// of 0xCD.
		if (data != nullptr)
			b->pixels.assign(data, data + width * height);
		return made("alpha", b);
	}
	swf::bitmap_info* create_bitmap_info_rgb(swf::image_rgb*) override { return made("rgb", new recorded_bitmap); }
	swf::bitmap_info* create_bitmap_info_rgba(swf::image_rgba* im) override
	{
		recorded_bitmap* b = new recorded_bitmap;
		// A null image still gives a bitmap, one of size 0 by 0 with no pixels.
		if (im != nullptr)
		{
			b->width = im->m_width;
			b->height = im->m_height;
			// Rows are fetched through scanline and cut to m_width * 4 bytes, so the copy is
			// tightly packed whatever the distance between rows in the image. A 3 by 2 image gives
			// 24 bytes.
			for (int y = 0; y < im->m_height; ++y)
				b->pixels.insert(b->pixels.end(), swf::scanline(im, y), swf::scanline(im, y) + im->m_width * 4);
		}
		return made("rgba", b);
	}
	swf::bitmap_info* create_bitmap_info_texture(zaz::video::ITexture*) override
	{
		return made("texture", new recorded_bitmap);
	}
	swf::bitmap_info* create_bitmap_info_native(int, int, swf::membuf*) override
	{
		return made("native", new recorded_bitmap);
	}
	swf::bitmap_info* create_bitmap_info_target(int, int) override { return made("target", new recorded_bitmap); }
	swf::video_handler* create_video_handler() override { return nullptr; }

	void begin_display(const swf::rgba&, int, int, int, int, float, float, float, float) override
	{
		events.push_back("begin_display");
	}
	void end_display() override { events.push_back("end_display"); }
	// The handlers with empty bodies add no event either, so the events list cannot show that they
	// were called.
	void set_blend_mode(blend_mode_id) override {}
	void set_target(swf::bitmap_info*) override {}
	void clear_frame_buffer() override {}
	void read_frame_buffer(int, int, int, int, unsigned char*) override {}
	void set_wire_frame(bool) override {}
	void set_buffer_capacity(buffer_mode, int) override {}
	void set_context(swf::player_context*) override {}

	void set_matrix(const swf::matrix& m) override
	{
		current_matrix = m;
		events.push_back("set_matrix");
	}
	void set_cxform(const swf::cxform&) override { events.push_back("set_cxform"); }
	void draw_mesh_strip(const void* coords, int vertex_count) override
	{
		draw(recorded_draw::MESH_STRIP, coords, vertex_count);
	}
	void draw_triangle_list(const void* coords, int vertex_count) override
	{
		draw(recorded_draw::TRIANGLE_LIST, coords, vertex_count);
	}
	void draw_line_strip(const void* coords, int vertex_count) override
	{
		draw(recorded_draw::LINE_STRIP, coords, vertex_count);
	}
	void fill_style_disable(int) override {}
	void fill_style_color(int, const swf::rgba& color) override
	{
		// Colour and bitmap fills exclude each other here: the bitmap and the wrap mode are reset
		// so that the next draw records a solid fill. The matrix in fill_matrix stays, and has
		// meaning only while fill_bitmap is set.
		fill_color = color;
		fill_bitmap = nullptr;
		wrap = -1;
		events.push_back("fill_style_color");
	}
	void fill_style_bitmap(int, swf::bitmap_info* bi, const swf::matrix& m, bitmap_wrap_mode wm) override
	{
		fill_bitmap = bi;
		fill_matrix = m;
		wrap = wm;
		events.push_back("fill_style_bitmap");
	}
	void line_style_disable() override {}
	void line_style_color(const swf::rgba& color) override
	{
		line_color = color;
		events.push_back("line_style_color");
	}
	void line_style_width(float width) override
	{
		line_width = width;
		events.push_back("line_style_width");
	}
	void draw_bitmap(const swf::matrix& m, swf::bitmap_info* bitmap, const swf::rect& coords, const swf::rect& uv,
	                 const swf::rgba& color) override
	{
		bitmap_draws.push_back({m, bitmap, coords, uv, color});
		events.push_back("draw_bitmap");
	}
	void flush() override { events.push_back("flush"); }
	void set_antialiased(bool) override {}
	void begin_submit_mask() override {}
	void end_submit_mask() override {}
	void disable_mask() override {}
	// Reports each rectangle as visible, so a caller that culls by this answer still issues its
	// draws.
	bool is_visible(const swf::rect&) override { return true; }
	void open() override {}
	void begin_display_callback() override {}
	void end_display_callback() override {}

	std::vector<std::string> events;
	std::vector<recorded_draw> draws;
	std::vector<std::string> bitmaps_made;
	std::vector<recorded_bitmap_draw> bitmap_draws;
	swf::matrix current_matrix;
	swf::rgba fill_color;
	swf::bitmap_info* fill_bitmap = nullptr;
	swf::matrix fill_matrix;
	int wrap = -1;
	swf::rgba line_color;
	float line_width = 0.0f;

private:
	// Only the kind is remembered. The pointer goes to the caller, and this class never deletes
	// it.
	swf::bitmap_info* made(const char* kind, recorded_bitmap* b)
	{
		bitmaps_made.push_back(kind);
		return b;
	}
	void draw(recorded_draw::kind_t kind, const void* coords, int vertex_count)
	{
		recorded_draw d;
		d.kind = kind;
		const float* f = static_cast<const float*>(coords);
		// The vertices are copied because the caller's buffer need not outlive the call. The count
		// is in vertices, so twice as many floats are read.
		d.coords.assign(f, f + 2 * vertex_count);
		// Fill and line state are both copied whatever the kind, so a line strip also carries the
		// last fill set. Compare only the fields that matter for the kind drawn.
		d.fill_color = fill_color;
		d.fill_bitmap = fill_bitmap;
		d.wrap = wrap;
		d.line_color = line_color;
		d.line_width = line_width;
		draws.push_back(d);
		events.push_back(kind == recorded_draw::LINE_STRIP ? "draw_line_strip"
		                 : kind == recorded_draw::MESH_STRIP ? "draw_mesh_strip"
		                                                     : "draw_triangle_list");
	}
};

#endif
