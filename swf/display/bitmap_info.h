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
//! The base is what the player keeps without a renderer: the size only. Renderers derive their textures.
class bitmap_info : public ref_counted
{
public:
	bitmap_info(int width, int height) : m_width(width), m_height(height) {}

	int get_width() const { return m_width; }
	int get_height() const { return m_height; }
	//! The engine texture to draw instead of the bitmap's pixels; not owned.
	virtual void set_texture(zaz::video::ITexture* texture) { m_texture = texture; }
	zaz::video::ITexture* get_texture() const { return m_texture; }

private:
	int m_width;
	int m_height;
	zaz::video::ITexture* m_texture = nullptr;
};
} // namespace swf

#endif
