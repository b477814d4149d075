// A renderer's texture handle as the player holds it.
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
//! Renderers derive their textures from it; the base answers like a texture that does not exist.
class bitmap_info : public ref_counted
{
public:
	enum filter_mode
	{
		FILTER_NEAREST = 0,
		FILTER_LINEAR = 1
	};

	//! A renderer creates its texture here, on first use.
	virtual void layout() {}
	virtual void activate() {}
	virtual void set_writable() {}
	//! Writable pixels, rows of width x bytes-per-pixel bytes; null when the bitmap has none.
	virtual unsigned char* lock() { return nullptr; }
	//! The pixels written since lock take effect.
	virtual void unlock() {}
	virtual void set_texture(zaz::video::ITexture*) {}
	//! Pixels.
	virtual int get_width() const { return 0; }
	virtual int get_height() const { return 0; }
	virtual void set_min_filter(filter_mode) {}
	virtual void set_mag_filter(filter_mode) {}
};
} // namespace swf

#endif
