// Losing the window ends the program cleanly: a window destroyed by another program, or a display connection
// that breaks, becomes one line on standard error and a quit event, not X errors and an exit with status 1.
#ifndef PLATFORM_WINDOW_LOSS_H
#define PLATFORM_WINDOW_LOSS_H

union SDL_Event;

namespace platform
{
// Installs the X error handlers on SDL's display when SDL's x11 video driver runs; with another driver, or a
// second time, it does nothing.
void watchForWindowLoss();

// Whether the event is one of the X events that watchForWindowLoss has SDL hand on (SDL_SYSWMEVENT), which nothing
// else reads and the caller drops: the window's destruction among them is reported as its loss.
bool takeWindowSystemEvent(const SDL_Event& event);

// Whether the window or its display is gone (reported on standard error and SDL_QUIT queued when it went).
bool windowLost();
} // namespace platform

#endif
