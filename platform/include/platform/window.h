// The desktop window: shows each GL frame turned to landscape and turns mouse input into portrait touches.
#ifndef PLATFORM_WINDOW_H
#define PLATFORM_WINDOW_H

#include "platform/screen_turn.h"

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Surface;
union SDL_Event;

namespace platform
{
// A 480 x 320 SDL software window. Under SDL's "dummy" video driver the window is a surface in memory:
// frames land in it (SDL_GetVideoSurface shows them) and nothing appears on a screen.
//
// While open, an SDL event filter turns the mouse events the window produces into touches in the handheld's
// portrait coordinates (see turnMouseEventToPortrait), so every consumer of SDL_PollEvent and SDL_WaitEvent
// sees touches as the handheld reports them. Events pushed with SDL_PushEvent skip SDL's filter and pass
// unchanged.
class window
{
public:
    window() = default;
    ~window();
    window(const window&) = delete;
    window& operator=(const window&) = delete;

    // Opens the window, full screen when asked; SDL's video must be initialised. False with error() set when
    // SDL refuses.
    bool open(bool fullScreen = false);

    // Removes the event filter. SDL 1.2 keeps its video surface until SDL_Quit or SDL_QuitSubSystem.
    void close();

    bool isOpen() const { return m_picture != nullptr; }

    // Shows a portrait frame (320 x 480 pixels of four bytes in the given order, rows bottom-up as glReadPixels
    // gives them) turned to landscape: written into the window's 32-bit pixels in one pass, in the channel order
    // the window wants, opaque whatever the frame's alpha.
    bool present(const uint8_t* portraitBottomUp, pixel_order order = pixel_order::rgba);

    // The last frame presented as the window shows it: 480 x 320 RGBA, rows top-down; null while closed.
    // Made from the window's pixels on the first call after a present, so a frame nobody looks at costs
    // nothing more.
    const uint8_t* landscapeFrame() const;

    // Why the last open() or present() failed.
    const std::string& error() const { return m_error; }

private:
    bool fail(const char* step);

    mutable std::vector<uint8_t> m_landscape; // the turned frame, 480 x 320 RGBA, rows top-down
    mutable bool m_landscapeStale = false;    // the window shows a later frame than m_landscape holds
    SDL_Surface* m_picture = nullptr; // an SDL surface over m_landscape, blitted onto a window of another depth
    std::string m_error;
};

// Turns a mouse event of the window into a touch in portrait coordinates, in place: positions with
// windowTouchToPortrait, motion deltas likewise. Returns false for an event to drop: motion with no button
// held, since a touch screen reports motion only while it is touched. Other events stay as they are (true).
bool turnMouseEventToPortrait(SDL_Event& event);
} // namespace platform

#endif
