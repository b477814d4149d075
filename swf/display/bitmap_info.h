// A renderer's texture object for one bitmap of a movie: its size and, when the host substitutes one, the
// engine texture drawn in its place.
#ifndef SWF_DISPLAY_BITMAP_INFO_H
#define SWF_DISPLAY_BITMAP_INFO_H

#include "base/ref_counted.h"

namespace zaz
{
namespace video
{
class ITexture;
}
} // namespace zaz

namespace swf
{
//! A bitmap's size, with no pixels: renderers derive their textures from it, and without a renderer the
//! player keeps a render::bogus_bi.
class bitmap_info : public ref_counted
{
public:
	enum filter_mode
	{
		FILTER_NEAREST = 0,
		FILTER_LINEAR = 1
	};

	bitmap_info() : bitmap_info(0, 0) {}
	bitmap_info(int width, int height) : m_width(width), m_height(height) {}

	//! A renderer creates its texture here, on first use.
	virtual void layout() {}
	virtual void activate() {}
	virtual void set_writable() {}
	//! Writable pixels, rows of width x bytes-per-pixel bytes; null when the bitmap has none.
	virtual unsigned char* lock() { return nullptr; }
	//! The pixels written since lock take effect.
	virtual void unlock() {}
	//! The engine texture to draw instead of the bitmap's pixels; not owned.
	virtual void set_texture(zaz::video::ITexture* texture) { m_texture = texture; }
	//! The engine texture drawn for the bitmap, or null (a renderer's own texture once it made one).
	virtual zaz::video::ITexture* get_texture() const { return m_texture; }
	//! Pixels.
	virtual int get_width() const { return m_width; }
	virtual int get_height() const { return m_height; }
	virtual void set_min_filter(filter_mode) {}
	virtual void set_mag_filter(filter_mode) {}

private:
	int m_width;
	int m_height;
	zaz::video::ITexture* m_texture = nullptr;
};
} // namespace swf

#endif
