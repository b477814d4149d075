// bitmap_info_ogl: a bitmap of the player as an engine texture, made on first use.
#ifndef SWF_RENDER_BITMAP_INFO_OGL_H
#define SWF_RENDER_BITMAP_INFO_OGL_H

#include "display/bitmap_info.h"

namespace zaz
{
namespace video
{
class IImage;
class ITexture;
class IVideoDriver;
} // namespace video
} // namespace zaz

namespace swf
{
class image_rgb;
class image_rgba;
class membuf;

//! Pixels given at creation become an engine image at once; the texture is made by the first layout(), so
//! a bitmap that is never drawn takes no texture memory. Pending pixels are either an image or the bytes of
//! an engine texture file (the native image tag). A texture the driver made for the bitmap is removed from
//! the driver with it; a texture it was only given is released.
class bitmap_info_ogl : public bitmap_info
{
public:
	//! Nothing to draw: no texture, image or data; size 0.
	explicit bitmap_info_ogl(zaz::video::IVideoDriver* driver);
	~bitmap_info_ogl() override;

	//! An 8-bit alpha image; null data leaves the pixels for a later lock.
	static bitmap_info_ogl* from_alpha(zaz::video::IVideoDriver* driver, int width, int height,
	                                   const unsigned char* data);
	static bitmap_info_ogl* from_rgb(zaz::video::IVideoDriver* driver, const image_rgb* image);
	static bitmap_info_ogl* from_rgba(zaz::video::IVideoDriver* driver, const image_rgba* image);
	//! Holds a reference to the texture; the size is the texture's.
	static bitmap_info_ogl* from_texture(zaz::video::IVideoDriver* driver, zaz::video::ITexture* texture);
	//! Copies the file bytes; the size is the one the movie gives, whatever the file holds.
	static bitmap_info_ogl* from_native(zaz::video::IVideoDriver* driver, int width, int height, const membuf* data);
	static bitmap_info_ogl* as_target(zaz::video::IVideoDriver* driver, int width, int height);

	void layout() override;
	//! The texture's pixels (made first when pending); null without a texture.
	unsigned char* lock() override;
	void unlock() override;
	//! Lets go of whatever the bitmap holds and draws the texture from now on.
	void set_texture(zaz::video::ITexture* texture) override;
	int get_width() const override { return m_width; }
	int get_height() const override { return m_height; }
	void set_min_filter(filter_mode mode) override;
	void set_mag_filter(filter_mode mode) override;

	//! Null until layout() made it (or when the driver could not).
	zaz::video::ITexture* get_texture() const override { return m_texture; }
	//! Pixels waiting for layout(); null once the texture exists.
	zaz::video::IImage* pending_image() const { return m_image; }

private:
	//! An A8R8G8B8 image of a movie's RGB or RGBA pixels (opaque when a pixel has no alpha byte).
	template <class source_image>
	static bitmap_info_ogl* from_pixels(zaz::video::IVideoDriver* driver, const source_image* source,
	                                    int bytes_per_pixel);

	void release();
	void apply_filters();
	void layout_from_file();

	bool m_driver_registered = false;
	zaz::video::ITexture* m_texture = nullptr;
	zaz::video::IImage* m_image = nullptr;
	membuf* m_native_data = nullptr;
	int m_width = 0;
	int m_height = 0;
	zaz::video::IVideoDriver* m_driver;
	int m_min_filter = FILTER_LINEAR;
	int m_mag_filter = FILTER_LINEAR;
};
} // namespace swf

#endif
