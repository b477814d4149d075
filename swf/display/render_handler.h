// What display objects ask of the installed renderer.
#ifndef SWF_DISPLAY_RENDER_HANDLER_H
#define SWF_DISPLAY_RENDER_HANDLER_H

namespace swf
{
class bitmap_info;
class image_rgb;
class image_rgba;
class matrix;
class membuf;
class rect;
class rgba;

class render_handler
{
public:
	virtual ~render_handler() {}

	// Textures for the bitmaps of a movie. The images and the data stay the caller's: a renderer copies
	// what it keeps. The base makes a texture object that only knows its size.
	virtual bitmap_info* create_bitmap_info_empty();
	virtual bitmap_info* create_bitmap_info_rgb(image_rgb* image);
	virtual bitmap_info* create_bitmap_info_rgba(image_rgba* image);
	//! Pixel data already in the renderer's own format (the native image tag).
	virtual bitmap_info* create_bitmap_info_native(int width, int height, membuf* data);
	//! Draws the bitmap over coords (twips, mapped by m) with texture coordinates uv, tinted by color.
	virtual void draw_bitmap(const matrix& /*m*/, bitmap_info* /*bitmap*/, const rect& /*coords*/, const rect& /*uv*/,
	                         const rgba& /*color*/)
	{
	}

	//! Bracket a host drawing callback made in the middle of a movie's display.
	virtual void begin_display_callback() = 0;
	virtual void end_display_callback() = 0;
};

//! The installed renderer, or null (then nothing is drawn). Not owned.
render_handler* get_render_handler();
void set_render_handler(render_handler* handler);

// The installed renderer's textures; without one, texture objects that know their size.
namespace render
{
bitmap_info* create_bitmap_info_empty();
bitmap_info* create_bitmap_info_rgb(image_rgb* image);
bitmap_info* create_bitmap_info_rgba(image_rgba* image);
bitmap_info* create_bitmap_info_native(int width, int height, membuf* data);
//! Draws through the installed renderer; nothing without one.
void draw_bitmap(const matrix& m, bitmap_info* bitmap, const rect& coords, const rect& uv, const rgba& color);
} // namespace render
} // namespace swf

#endif
