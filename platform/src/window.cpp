// The desktop window: landscape presentation of the portrait frame and the mouse-to-touch event filter.
#include "platform/window.h"

#include "platform/screen_turn.h"
#include "platform/window_loss.h"

#include <SDL.h>

#include <cstddef>
#include <cstring>
#include <utility>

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
//! A surface whose pixels are 32-bit words of 8-bit channels, which the frame is written into directly.
bool takesWordsOfBytes(const SDL_Surface* surface)
{
    const SDL_PixelFormat* format = surface->format;
    return format->BytesPerPixel == 4 && format->Rloss == 0 && format->Gloss == 0 && format->Bloss == 0;
}

//! Four 32-bit pixels, worked on together (GCC's and Clang's vector extension: SSE2 here, NEON on ARM).
typedef Uint32 FourPixels __attribute__((vector_size(16)));

FourPixels loadFourPixels(const uint8_t* bytes)
{
    FourPixels pixels;
    std::memcpy(&pixels, bytes, sizeof pixels);
    return pixels;
}

//! Where a channel's byte lies in a 32-bit pixel read from memory.
Uint8 shiftOfByte(int byte)
{
    return static_cast<Uint8>(SDL_BYTEORDER == SDL_BIG_ENDIAN ? 24 - 8 * byte : 8 * byte);
}

//! Moves each colour channel of a frame's pixel where the surface keeps it, and makes the pixel opaque.
struct channels_moved
{
    Uint8 redFrom, greenFrom, blueFrom;
    Uint8 redTo, greenTo, blueTo;
    Uint32 opaque;
    FourPixels operator()(FourPixels pixels) const
    {
        return (pixels >> redFrom & 0xFF) << redTo | (pixels >> greenFrom & 0xFF) << greenTo |
               (pixels >> blueFrom & 0xFF) << blueTo | opaque;
    }
};

//! A frame already in the surface's channel order only has its alpha replaced by the surface's opaque value.
struct channels_kept
{
    Uint32 colour, opaque;
    FourPixels operator()(FourPixels pixels) const { return (pixels & colour) | opaque; }
};

//! Writes the portrait frame (rows bottom-up) onto a 480 x 320 surface of 32-bit pixels in one pass: turned to
//! landscape, and each pixel made as the surface wants it by inSurfaceOrder.
template <class InSurfaceOrder>
void turnFrameOntoSurface(const uint8_t* portraitBottomUp, SDL_Surface* surface, InSurfaceOrder inSurfaceOrder)
{
    // The frame is turned in blocks of 4 x 4 pixels: four pixels of four portrait rows are read, the block is
    // transposed, and four pixels of four window rows are written, so reads and writes go four pixels at a time.
    // Window row y is portrait column 319 - y, and window column x is portrait row x from the top, which is
    // read-back row 479 - x. The blocks go in bands of 16 window rows, which take 16 pixels, one 64-byte cache
    // line, of each portrait row they read: every line of the frame is read once and whole, where bands of 4 rows
    // read a quarter of each line and came back for the next quarter after a pass over the whole frame (the
    // turn took half the CPU it takes now).
    const int32_t bandRows = 16;
    static_assert(landscapeHeight % bandRows == 0 && landscapeWidth % 4 == 0, "whole bands of whole blocks");
    const ptrdiff_t portraitRowUp = -portraitWidth * bytesPerPixel;
    for (int32_t band = 0; band < landscapeHeight; band += bandRows)
    {
        // Window rows band + 15 .. band: read left to right, portrait columns 304 - band .. 319 - band.
        Uint8* rows[bandRows];
        for (int32_t k = 0; k < bandRows; ++k)
            rows[k] = static_cast<Uint8*>(surface->pixels) + (band + bandRows - 1 - k) * surface->pitch;
        const uint8_t* bandColumn = portraitBottomUp + (portraitWidth - bandRows - band) * bytesPerPixel;
        for (int32_t x = 0; x < landscapeWidth; x += 4)
        {
            const uint8_t* lines = bandColumn + (portraitHeight - 1 - x) * portraitWidth * bytesPerPixel;
            for (int32_t block = 0; block < bandRows / 4; ++block)
            {
                const uint8_t* source = lines + block * 4 * bytesPerPixel;
                const FourPixels v0 = loadFourPixels(source), v1 = loadFourPixels(source + portraitRowUp),
                                 v2 = loadFourPixels(source + 2 * portraitRowUp), v3 = loadFourPixels(source + 3 * portraitRowUp);
                const FourPixels low01 = __builtin_shufflevector(v0, v1, 0, 4, 1, 5), low23 = __builtin_shufflevector(v2, v3, 0, 4, 1, 5);
                const FourPixels high01 = __builtin_shufflevector(v0, v1, 2, 6, 3, 7), high23 = __builtin_shufflevector(v2, v3, 2, 6, 3, 7);
                const FourPixels out[4] = {inSurfaceOrder(__builtin_shufflevector(low01, low23, 0, 1, 4, 5)),
                                           inSurfaceOrder(__builtin_shufflevector(low01, low23, 2, 3, 6, 7)),
                                           inSurfaceOrder(__builtin_shufflevector(high01, high23, 0, 1, 4, 5)),
                                           inSurfaceOrder(__builtin_shufflevector(high01, high23, 2, 3, 6, 7))};
                for (int32_t k = 0; k < 4; ++k)
                    std::memcpy(rows[block * 4 + k] + x * bytesPerPixel, &out[k], sizeof out[k]);
            }
        }
    }
}

//! Writes the portrait frame onto the surface, turned, with the channel moves its order and the surface's need:
//! none for a frame read back in the surface's own order, as the game's frames are.
void turnFrameOntoSurface(const uint8_t* portraitBottomUp, pixel_order order, SDL_Surface* surface)
{
    const SDL_PixelFormat* format = surface->format;
    const bool bgra = order == pixel_order::bgra;
    const channels_moved moved{shiftOfByte(bgra ? 2 : 0), shiftOfByte(1), shiftOfByte(bgra ? 0 : 2),
                               format->Rshift, format->Gshift, format->Bshift, format->Amask};
    if (moved.redFrom == moved.redTo && moved.greenFrom == moved.greenTo && moved.blueFrom == moved.blueTo)
        turnFrameOntoSurface(portraitBottomUp, surface, channels_kept{format->Rmask | format->Gmask | format->Bmask, format->Amask});
    else
        turnFrameOntoSurface(portraitBottomUp, surface, moved);
}

//! Makes the turned frame RGBA and opaque, as landscapeFrame() gives it.
void makeOpaqueRgba(std::vector<uint8_t>& landscape, pixel_order order)
{
    for (size_t i = 0; i < landscape.size(); i += bytesPerPixel)
    {
        if (order == pixel_order::bgra)
            std::swap(landscape[i], landscape[i + 2]);
        landscape[i + 3] = 0xFF;
    }
}

//! The surface's 32-bit pixels as RGBA bytes, rows top-down.
void readSurfaceAsRgba(const SDL_Surface* surface, uint8_t* rgba)
{
    const SDL_PixelFormat* format = surface->format;
    for (int32_t y = 0; y < surface->h; ++y)
    {
        const Uint32* source = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        for (int32_t x = 0; x < surface->w; ++x, rgba += bytesPerPixel)
        {
            rgba[0] = Uint8(source[x] >> format->Rshift);
            rgba[1] = Uint8(source[x] >> format->Gshift);
            rgba[2] = Uint8(source[x] >> format->Bshift);
            rgba[3] = 0xFF;
        }
    }
}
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
    // 32 bits a pixel, as the frame is read back: each frame is written into the window in one pass.
    if (!SDL_SetVideoMode(landscapeWidth, landscapeHeight, 32, SDL_SWSURFACE | (fullScreen ? SDL_FULLSCREEN : 0)))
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
    m_landscapeStale = false;
}

bool window::present(const uint8_t* portraitBottomUp, pixel_order order)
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
    if (takesWordsOfBytes(screen) && SDL_LockSurface(screen) == 0)
    {
        turnFrameOntoSurface(portraitBottomUp, order, screen);
        SDL_UnlockSurface(screen);
        m_landscapeStale = true; // made from the window's pixels when asked for
    }
    else
    {
        // A window of another depth: the turned frame is converted by SDL's blit.
        turnFrameToLandscape(portraitBottomUp, m_landscape.data());
        makeOpaqueRgba(m_landscape, order);
        m_landscapeStale = false;
        if (SDL_BlitSurface(m_picture, nullptr, screen, nullptr) != 0)
            return fail("SDL_BlitSurface");
    }
    SDL_UpdateRect(screen, 0, 0, 0, 0);
    return true;
}

const uint8_t* window::landscapeFrame() const
{
    if (!m_picture)
        return nullptr;
    SDL_Surface* screen = SDL_GetVideoSurface();
    if (m_landscapeStale && screen && SDL_LockSurface(screen) == 0)
    {
        readSurfaceAsRgba(screen, m_landscape.data());
        SDL_UnlockSurface(screen);
        m_landscapeStale = false;
    }
    return m_landscape.data();
}
} // namespace platform
