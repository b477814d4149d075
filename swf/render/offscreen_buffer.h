// offscreen_buffer: a frame buffer object of its own, an RGBA colour buffer and a depth buffer, that the
// player's renderer draws into when a picture must be read back with its alpha, away from the screen.
#ifndef SWF_RENDER_OFFSCREEN_BUFFER_H
#define SWF_RENDER_OFFSCREEN_BUFFER_H

namespace swf
{
//! Needs GL_OES_framebuffer_object (with GL_OES_rgb8_rgba8 for 8 bits of alpha) in the current context.
class offscreen_buffer
{
public:
	offscreen_buffer() = default;
	~offscreen_buffer();
	offscreen_buffer(const offscreen_buffer&) = delete;
	offscreen_buffer& operator=(const offscreen_buffer&) = delete;

	//! Binds the buffer, first made (or made larger) to hold width x height pixels; false, with the
	//! screen still bound, when the context cannot have one.
	bool bind(int width, int height);
	//! Binds the frame buffer that was bound before bind.
	void unbind();
	int width() const { return m_width; }
	int height() const { return m_height; }

private:
	bool create(int width, int height);
	void release();

	unsigned m_framebuffer = 0;
	unsigned m_colour = 0;
	unsigned m_depth = 0;
	int m_width = 0;
	int m_height = 0;
	int m_previous = 0;
	bool m_unavailable = false;
};
} // namespace swf

#endif
