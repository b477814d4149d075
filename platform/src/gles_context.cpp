// The OpenGL ES 1.1 context on an EGL pbuffer through Mesa's surfaceless platform, and the frame read-back.
#include "platform/gles_context.h"

#include "platform/screen_turn.h"

#define EGL_NO_X11
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES/gl.h>
#include <GLES/glext.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <unistd.h>
#include <utility>

namespace platform
{
namespace
{
std::string eglErrorText(const char* step)
{
    char text[160];
    std::snprintf(text, sizeof text, "%s failed (EGL error 0x%04X)", step, static_cast<unsigned>(eglGetError()));
    return text;
}

bool hasExtension(const char* extensions, const char* name)
{
    const size_t length = std::strlen(name);
    for (const char* found = extensions ? std::strstr(extensions, name) : nullptr; found; found = std::strstr(found + 1, name))
    {
        const bool startsWord = found == extensions || found[-1] == ' ';
        const bool endsWord = found[length] == ' ' || found[length] == '\0';
        if (startsWord && endsWord)
            return true;
    }
    return false;
}

bool hasChannelSizes(EGLDisplay display, EGLConfig config, EGLint red, EGLint green, EGLint blue, EGLint alpha)
{
    const EGLint wanted[4][2] = {{EGL_RED_SIZE, red}, {EGL_GREEN_SIZE, green}, {EGL_BLUE_SIZE, blue}, {EGL_ALPHA_SIZE, alpha}};
    for (const auto& channel : wanted)
    {
        EGLint size = -1;
        if (!eglGetConfigAttrib(display, config, channel[0], &size) || size != channel[1])
            return false;
    }
    return true;
}

//! The surfaceless display, initialised once for the life of the process.
EGLDisplay s_display = EGL_NO_DISPLAY;

//! The process that opened the display: a forked child inherits the handler below but none of the driver's
//! threads, and terminating there would wait for threads that do not exist.
pid_t s_displayOwner = 0;
bool s_terminationRegistered = false;

//! Keeps every loaded Mesa driver (a module under a "/dri/" folder) mapped when EGL lets go of it: the
//! driver's process-wide caches stay reachable from its globals instead of becoming leaks at the end.
int pinDriverModule(dl_phdr_info* info, size_t, void*)
{
    if (info->dlpi_name && std::strstr(info->dlpi_name, "/dri/"))
        dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}

void terminateDisplayAtExit()
{
    if (s_display == EGL_NO_DISPLAY || getpid() != s_displayOwner)
        return;
    dl_iterate_phdr(pinDriverModule, nullptr);
    eglMakeCurrent(s_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglTerminate(s_display);
    eglReleaseThread();
    s_display = EGL_NO_DISPLAY;
}

//! Mesa's screen keeps worker threads (the shader cache's writer, the rasterizer's pools) until its display
//! is terminated: a process that ends with them still running races its own exit, and the leak checker's
//! scan of every thread at exit crashes on them. So the display is terminated when the process ends, and
//! before Mesa's own exit handler, which stops the shader cache's writer with whatever it still has queued
//! (on a busy machine, a shader compiled moments before: a leak). Mesa registers that handler while the
//! first context is made, and exit handlers run last registered first, so this one is registered after it.
void terminateDisplayWhenTheProcessEnds()
{
    if (s_terminationRegistered || s_display == EGL_NO_DISPLAY)
        return;
    s_terminationRegistered = true;
    s_displayOwner = getpid();
    std::atexit(terminateDisplayAtExit);
}
//! Mesa's software rasterizer starts a thread per core by default; a 320 x 480 frame is too small to share
//! out (the hand-offs and context switches cost more than they save). Even one thread of its own costs a
//! hand-off and a wake-up at every flush, so the thread that draws rasterizes its frame itself (0 workers).
//! A player who sets LP_NUM_THREADS keeps that setting.
void chooseRasterizerThreads()
{
    setenv("LP_NUM_THREADS", "0", 0);
}
} // namespace

gles_context::~gles_context()
{
    destroy();
}

bool gles_context::create(bool stencil)
{
    destroy();
    m_error.clear();
    const bool made = openDisplay() && createSurfaceAndContext(stencil) && checkVersion();
    terminateDisplayWhenTheProcessEnds();
    if (!made)
    {
        const std::string reason = m_error;
        destroy();
        m_error = reason;
        return false;
    }
    m_frame.assign(static_cast<size_t>(portraitWidth * portraitHeight * bytesPerPixel), 0);
    return true;
}

bool gles_context::fail(const std::string& message)
{
    m_error = "OpenGL ES context: " + message;
    return false;
}

bool gles_context::openDisplay()
{
    chooseRasterizerThreads(); // read by Mesa when the display initialises

    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!hasExtension(clientExtensions, "EGL_EXT_platform_base") || !hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless"))
        return fail("EGL has no surfaceless platform (EGL_MESA_platform_surfaceless); is Mesa's EGL (libegl-mesa0) installed?");
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay)
        return fail("EGL lacks eglGetPlatformDisplayEXT");
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY)
        return fail(eglErrorText("eglGetPlatformDisplayEXT(surfaceless)"));
    if (!eglInitialize(display, nullptr, nullptr))
        return fail(eglErrorText("eglInitialize"));
    s_display = display;
    m_display = display;
    return true;
}

//! EGL lists the deepest colour first (Mesa: 10 bits a channel), which the rasterizer writes and the read-back
//! converts at a cost every frame, for no colour the 24-bit window can show. The first configuration of 8 bits
//! a channel is taken, as the window shows it; the first one offered only when EGL has none such.
//! The handheld's RGB565 screen has no alpha channel, and this frame buffer has one where EGL offers it (BGRA):
//! only then is the frame read back as a plain copy in its own order, which the window's surface shares, where a
//! frame buffer without alpha is converted pixel by pixel on every read (0.2 ms of a frame). Blending by the
//! destination's alpha finds one wherever the game draws it: each frame clears alpha to one and the 3D pass
//! leaves it alone; only a draw over what the 2D pass or a shadow blended would see less, and none blends by the
//! destination's alpha.
bool gles_context::chooseConfig(const int* attributes, void*& config)
{
    EGLint count = 0;
    if (!eglChooseConfig(m_display, attributes, nullptr, 0, &count) || count < 1)
        return false;
    std::vector<EGLConfig> configs(static_cast<size_t>(count));
    if (!eglChooseConfig(m_display, attributes, configs.data(), count, &count) || count < 1)
        return false;
    config = configs[0];
    for (const EGLint alpha : {8, 0})
    {
        for (EGLint i = 0; i < count; ++i)
        {
            if (hasChannelSizes(m_display, configs[i], 8, 8, 8, alpha))
            {
                config = configs[i];
                return true;
            }
        }
    }
    return true;
}

bool gles_context::createSurfaceAndContext(bool stencil)
{
    if (!eglBindAPI(EGL_OPENGL_ES_API))
        return fail(eglErrorText("eglBindAPI(OpenGL ES)"));
    const EGLint configAttributes[] = {
        EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
        EGL_RENDERABLE_TYPE, EGL_OPENGL_ES_BIT,
        EGL_RED_SIZE, 5, EGL_GREEN_SIZE, 6, EGL_BLUE_SIZE, 5,
        EGL_DEPTH_SIZE, 16,
        EGL_STENCIL_SIZE, stencil ? 8 : 0,
        EGL_NONE};
    EGLConfig config = nullptr;
    if (!chooseConfig(configAttributes, config))
        return fail("EGL offers no OpenGL ES 1.x pbuffer configuration with RGB565 colour and a 16-bit depth buffer" +
                    std::string(stencil ? " and a stencil buffer" : ""));

    const EGLint surfaceAttributes[] = {EGL_WIDTH, portraitWidth, EGL_HEIGHT, portraitHeight, EGL_NONE};
    m_surface = eglCreatePbufferSurface(m_display, config, surfaceAttributes);
    if (m_surface == EGL_NO_SURFACE)
        return fail(eglErrorText("eglCreatePbufferSurface(320 x 480)"));

    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE};
    m_context = eglCreateContext(m_display, config, EGL_NO_CONTEXT, contextAttributes);
    if (m_context == EGL_NO_CONTEXT)
        return fail(eglErrorText("eglCreateContext(OpenGL ES 1)") + "; is Mesa's OpenGL ES 1 library (libgles1) installed?");
    if (!eglMakeCurrent(m_display, m_surface, m_surface, m_context))
        return fail(eglErrorText("eglMakeCurrent"));
    return true;
}

bool gles_context::checkVersion()
{
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version || std::strncmp(version, "OpenGL ES-CM 1.1", 16) != 0)
        return fail(std::string("the context is not OpenGL ES 1.1 (common profile) but \"") + (version ? version : "nothing") + "\"");
    m_readsBgra = hasExtension(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)), "GL_EXT_read_format_bgra");
    return true;
}

void gles_context::destroy()
{
    if (m_display)
    {
        eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (m_context)
            eglDestroyContext(m_display, m_context);
        if (m_surface)
            eglDestroySurface(m_display, m_surface);
        // The display stays initialised until the process ends, as EGL displays are process-wide:
        // terminating it unloads Mesa's driver, whose global caches (built by partial clears) would be lost.
        eglReleaseThread();
    }
    m_display = m_surface = m_context = nullptr;
    m_frame.clear();
    m_frame.shrink_to_fit();
}

const uint8_t* gles_context::finishFrame(pixel_order order)
{
    if (!isCreated())
        return nullptr;
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    const bool swapRedAndBlue = order == pixel_order::bgra && !m_readsBgra;
    const GLenum format = order == pixel_order::bgra && m_readsBgra ? GL_BGRA_EXT : GL_RGBA;
    glReadPixels(0, 0, portraitWidth, portraitHeight, format, GL_UNSIGNED_BYTE, m_frame.data());
    if (swapRedAndBlue)
    {
        for (size_t i = 0; i < m_frame.size(); i += bytesPerPixel)
            std::swap(m_frame[i], m_frame[i + 2]);
    }
    return m_frame.data();
}
} // namespace platform
