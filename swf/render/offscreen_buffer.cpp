// offscreen_buffer: a frame buffer object reached through the OES extension's entry points.
#include "render/offscreen_buffer.h"

#include "base/log.h"

#include <EGL/egl.h>
#include <GLES/gl.h>
#include <GLES/glext.h>

#include <cstring>
#include <initializer_list>

namespace swf
{
namespace
{
//! The extension's entry points, looked up once: OpenGL ES 1.1 libraries need not export them.
struct framebuffer_functions
{
	PFNGLGENFRAMEBUFFERSOESPROC gen_framebuffers = nullptr;
	PFNGLDELETEFRAMEBUFFERSOESPROC delete_framebuffers = nullptr;
	PFNGLBINDFRAMEBUFFEROESPROC bind_framebuffer = nullptr;
	PFNGLGENRENDERBUFFERSOESPROC gen_renderbuffers = nullptr;
	PFNGLDELETERENDERBUFFERSOESPROC delete_renderbuffers = nullptr;
	PFNGLBINDRENDERBUFFEROESPROC bind_renderbuffer = nullptr;
	PFNGLRENDERBUFFERSTORAGEOESPROC renderbuffer_storage = nullptr;
	PFNGLFRAMEBUFFERRENDERBUFFEROESPROC framebuffer_renderbuffer = nullptr;
	PFNGLCHECKFRAMEBUFFERSTATUSOESPROC check_status = nullptr;

	// eglGetProcAddress may return an address for a function the context does not support, so
	// create() tests the extension string as well as these pointers.
	bool complete() const
	{
		return gen_framebuffers && delete_framebuffers && bind_framebuffer && gen_renderbuffers &&
		       delete_renderbuffers && bind_renderbuffer && renderbuffer_storage && framebuffer_renderbuffer &&
		       check_status;
	}
};

template <class function>
void look_up(function& out, const char* name)
{
	out = reinterpret_cast<function>(eglGetProcAddress(name));
}

const framebuffer_functions& functions()
{
	// The lookup runs on the first call, and its result, nulls included, is kept for the rest of
	// the process.
	static const framebuffer_functions f = [] {
		framebuffer_functions found;
		look_up(found.gen_framebuffers, "glGenFramebuffersOES");
		look_up(found.delete_framebuffers, "glDeleteFramebuffersOES");
		look_up(found.bind_framebuffer, "glBindFramebufferOES");
		look_up(found.gen_renderbuffers, "glGenRenderbuffersOES");
		look_up(found.delete_renderbuffers, "glDeleteRenderbuffersOES");
		look_up(found.bind_renderbuffer, "glBindRenderbufferOES");
		look_up(found.renderbuffer_storage, "glRenderbufferStorageOES");
		look_up(found.framebuffer_renderbuffer, "glFramebufferRenderbufferOES");
		look_up(found.check_status, "glCheckFramebufferStatusOES");
		return found;
	}();
	return f;
}

// Matches whole names in the space-separated list: a hit inside a longer name, such as one with a
// suffix, is passed over and the search goes on behind it. A null list gives false.
bool has_extension(const char* name)
{
	const char* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
	const size_t length = std::strlen(name);
	for (const char* p = all; p != nullptr && (p = std::strstr(p, name)) != nullptr; p += length)
		if ((p == all || p[-1] == ' ') && (p[length] == ' ' || p[length] == 0))
			return true;
	return false;
}
} // namespace

offscreen_buffer::~offscreen_buffer()
{
	release();
}

bool offscreen_buffer::bind(int width, int height)
{
	// After one failed create() every later bind is refused here, so the failure is logged once
	// and not retried each frame.
	if (m_unavailable || width <= 0 || height <= 0)
		return false;
	GLint previous = 0;
	// Read before create(), which restores this binding when it ends. Pair each bind with an
	// unbind: a second bind in between would record this buffer as its own predecessor.
	glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &previous);
	m_previous = previous;
	// Each side only grows: an 800 x 600 buffer asked for 600 x 900 becomes 800 x 900. Smaller
	// requests reuse it, so width() and height() can exceed the request. Growing discards the old
	// picture.
	if ((width > m_width || height > m_height) && !create(width > m_width ? width : m_width, height > m_height ? height : m_height))
		return false;
	functions().bind_framebuffer(GL_FRAMEBUFFER_OES, m_framebuffer);
	return true;
}

void offscreen_buffer::unbind()
{
	if (m_framebuffer != 0)
		functions().bind_framebuffer(GL_FRAMEBUFFER_OES, GLuint(m_previous));
}

bool offscreen_buffer::create(int width, int height)
{
	release();
	const framebuffer_functions& gl = functions();
	if (!has_extension("GL_OES_framebuffer_object") || !has_extension("GL_OES_rgb8_rgba8") || !gl.complete())
	{
		log_error("offscreen buffer: the OpenGL ES context has no frame buffer objects with 8-bit alpha\n");
		m_unavailable = true;
		return false;
	}
	gl.gen_framebuffers(1, &m_framebuffer);
	gl.gen_renderbuffers(1, &m_colour);
	gl.gen_renderbuffers(1, &m_depth);
	// Attachments go to the bound frame buffer and storage to the bound renderbuffer, so each bind
	// must precede the calls that rely on it.
	gl.bind_framebuffer(GL_FRAMEBUFFER_OES, m_framebuffer);
	gl.bind_renderbuffer(GL_RENDERBUFFER_OES, m_colour);
	gl.renderbuffer_storage(GL_RENDERBUFFER_OES, GL_RGBA8_OES, width, height);
	gl.framebuffer_renderbuffer(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_RENDERBUFFER_OES, m_colour);
	gl.bind_renderbuffer(GL_RENDERBUFFER_OES, m_depth);
	gl.renderbuffer_storage(GL_RENDERBUFFER_OES, GL_DEPTH_COMPONENT16_OES, width, height);
	gl.framebuffer_renderbuffer(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_RENDERBUFFER_OES, m_depth);
	gl.bind_renderbuffer(GL_RENDERBUFFER_OES, 0);
	const bool complete = gl.check_status(GL_FRAMEBUFFER_OES) == GL_FRAMEBUFFER_COMPLETE_OES;
	// The status is read while the new buffer is bound; the caller's binding then returns before
	// either outcome, so a failure leaves it in place.
	gl.bind_framebuffer(GL_FRAMEBUFFER_OES, GLuint(m_previous));
	if (!complete)
	{
		log_error("offscreen buffer: a %d x %d frame buffer object is not complete\n", width, height);
		release();
		m_unavailable = true;
		return false;
	}
	m_width = width;
	m_height = height;
	return true;
}

// Needs the GL context current. Names are nonzero only after create() found all entry points, so
// the guards also keep null pointers from being called. m_unavailable is left as it is.
void offscreen_buffer::release()
{
	const framebuffer_functions& gl = functions();
	if (m_framebuffer != 0)
		gl.delete_framebuffers(1, &m_framebuffer);
	for (unsigned* buffer : {&m_colour, &m_depth})
		if (*buffer != 0)
			gl.delete_renderbuffers(1, buffer);
	m_framebuffer = m_colour = m_depth = 0;
	m_width = m_height = 0;
}
} // namespace swf
