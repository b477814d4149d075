// The desktop window: landscape presentation of the portrait frame and the mouse-to-touch event filter.
#include "platform/window.h"

#include "platform/screen_turn.h"
#include "platform/window_loss.h"

#include <SDL.h>

// Under LeakSanitizer: libX11 keeps a few strings of its locale set-up (modifiers) for the life of the
// process and drops them when SDL closes the display; they are not ours to free. Every program that opens
// a window links this file, so the game and the tests that open one on an X server all say so.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libX11.so\n";
}

namespace platform
{
namespace
{
// SDL 1.2 hands the filter its own copy of each event just before queuing it, so rewriting it is safe.
int SDLCALL filterWindowEvent(const SDL_Event* event)
{
    if (takeWindowSystemEvent(*event))
        return 0;
    return turnMouseEventToPortrait(*const_cast<SDL_Event*>(event)) ? 1 : 0;
}

Uint16 clampToUint16(int32_t value)
{
    return static_cast<Uint16>(value < 0 ? 0 : (value > 0xFFFF ? 0xFFFF : value));
}

void turnPosition(Uint16& x, Uint16& y)
{
    const screen_point portrait = windowTouchToPortrait({x, y});
    x = clampToUint16(portrait.x);
    y = clampToUint16(portrait.y);
}

// The byte masks of RGBA bytes in memory read as one 32-bit pixel.
const Uint32 redMask = SDL_BYTEORDER == SDL_BIG_ENDIAN ? 0xFF000000u : 0x000000FFu;
const Uint32 greenMask = SDL_BYTEORDER == SDL_BIG_ENDIAN ? 0x00FF0000u : 0x0000FF00u;
const Uint32 blueMask = SDL_BYTEORDER == SDL_BIG_ENDIAN ? 0x0000FF00u : 0x00FF0000u;
} // namespace

bool turnMouseEventToPortrait(SDL_Event& event)
{
    switch (event.type)
    {
    case SDL_MOUSEMOTION:
    {
        if (event.motion.state == 0)
            return false;
        turnPosition(event.motion.x, event.motion.y);
        const Sint16 windowDeltaX = event.motion.xrel;
        event.motion.xrel = static_cast<Sint16>(-event.motion.yrel);
        event.motion.yrel = windowDeltaX;
        return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        turnPosition(event.button.x, event.button.y);
        return true;
    default:
        return true;
    }
}

window::~window()
{
    close();
}

bool window::fail(const char* step)
{
    m_error = std::string("window: ") + step + ": " + SDL_GetError();
    return false;
}

bool window::open(bool fullScreen)
{
    close();
    m_error.clear();
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
    {
        m_error = "window: SDL video is not initialised";
        return false;
    }
    if (!SDL_SetVideoMode(landscapeWidth, landscapeHeight, 0, SDL_SWSURFACE | (fullScreen ? SDL_FULLSCREEN : 0)))
        return fail("SDL_SetVideoMode(480 x 320)");
    m_landscape.assign(static_cast<size_t>(landscapeWidth * landscapeHeight * bytesPerPixel), 0);
    // No alpha mask: the frame is copied onto the window, never blended.
    m_picture = SDL_CreateRGBSurfaceFrom(m_landscape.data(), landscapeWidth, landscapeHeight, 32,
                                         landscapeWidth * bytesPerPixel, redMask, greenMask, blueMask, 0);
    if (!m_picture)
        return fail("SDL_CreateRGBSurfaceFrom");
    SDL_SetEventFilter(filterWindowEvent);
    watchForWindowLoss();
    return true;
}

void window::close()
{
    if (!m_picture)
        return;
    if (SDL_GetEventFilter() == filterWindowEvent)
        SDL_SetEventFilter(nullptr);
    SDL_FreeSurface(m_picture);
    m_picture = nullptr;
    m_landscape.clear();
}

bool window::present(const uint8_t* portraitBottomUp)
{
    if (windowLost())
    {
        m_error = "window: the window is gone";
        return false;
    }
    SDL_Surface* screen = SDL_GetVideoSurface();
    if (!m_picture || !screen || !portraitBottomUp)
    {
        m_error = "window: nothing to present on or nothing to present";
        return false;
    }
    turnFrameToLandscape(portraitBottomUp, m_landscape.data());
    if (SDL_BlitSurface(m_picture, nullptr, screen, nullptr) != 0)
        return fail("SDL_BlitSurface");
    SDL_UpdateRect(screen, 0, 0, 0, 0);
    return true;
}
} // namespace platform
