// An OpenGL ES 1.1 context on an off-screen EGL pbuffer of the handheld's 320 x 480 portrait frame buffer.
#ifndef PLATFORM_GLES_CONTEXT_H
#define PLATFORM_GLES_CONTEXT_H

#include "platform/screen_turn.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform
{
// Renders through Mesa's surfaceless EGL platform, so no display is needed. The colour buffer has 8 bits a
// channel, as the window shows it (at least RGB565 where EGL offers no such), and an alpha channel where EGL
// offers one; the depth buffer at least 16 bits, the stencil buffer 8 bits when asked for. Create, use and
// destroy on one thread; contexts may be created and destroyed again and again in one process.
class gles_context
{
public:
    gles_context() = default;
    ~gles_context();
    gles_context(const gles_context&) = delete;
    gles_context& operator=(const gles_context&) = delete;

    // Creates the context and makes it current. False when EGL or OpenGL ES 1.1 is missing or refuses;
    // error() then says which step failed.
    bool create(bool stencil);

    // Releases the context and its surface; the EGL display stays initialised for the next context. Safe to
    // call twice.
    void destroy();

    bool isCreated() const { return m_context != nullptr; }

    // Why the last create() failed; "" after a success.
    const std::string& error() const { return m_error; }

    // Finishes every pending GL command (glFinish) and reads the frame back: 320 x 480 pixels of four bytes in
    // the order asked for, rows bottom-up as glReadPixels gives them. BGRA is the frame buffer's own order and
    // is read as a plain copy; RGBA is converted on the way. Alpha is the frame buffer's, not always opaque.
    // The pointer stays valid until the next call or destroy().
    const uint8_t* finishFrame(pixel_order order = pixel_order::rgba);

private:
    bool fail(const std::string& message);
    bool openDisplay();
    bool chooseConfig(const int* attributes, void*& config);
    bool createSurfaceAndContext(bool stencil);
    bool checkVersion();

    // EGLDisplay, EGLSurface and EGLContext, kept opaque so this header pulls in no EGL or X11 names.
    void* m_display = nullptr;
    void* m_surface = nullptr;
    void* m_context = nullptr;
    std::string m_error;
    bool m_readsBgra = false; // the driver reads pixels back as BGRA (GL_EXT_read_format_bgra)
    std::vector<uint8_t> m_frame;
};
} // namespace platform

#endif
