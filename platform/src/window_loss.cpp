// Watching SDL's X display for the loss of the window: Xlib's own handlers print every error and end the
// process with status 1.
#include "platform/window_loss.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <cstdio>

namespace platform
{
namespace
{
enum class Loss
{
    none,
    window,
    display
};

Loss s_loss = Loss::none;
// SDL's two connections: events come on the first, its screen updates go through the second.
Display* s_displays[2] = {nullptr, nullptr};
Window s_windows[2] = {None, None}; // SDL's window and the managed window around it
XErrorHandler s_previousErrorHandler = nullptr;

// Said once, and a quit queued: the game may be waiting for events (its focus back, a movie's end) rather than
// drawing, and Xlib calls its handlers from inside that wait.
void lose(Loss loss)
{
    if (s_loss != Loss::none)
        return;
    s_loss = loss;
    std::fprintf(stderr, "%s: the game ends\n",
                 loss == Loss::window ? "The game window was closed by another program"
                                      : "The connection to the X display was lost");
    SDL_Event quit = {};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

// A window or drawable that no longer exists is the window destroyed from outside; any other error is SDL's
// (or Xlib's) to judge. SDL draws through a second connection: an update there that finds the window gone is
// dropped, and the event connection tells how the window went (destroyed, or that connection killed).
int onXError(Display* display, XErrorEvent* error)
{
    const bool windowGone = error->error_code == BadWindow || error->error_code == BadDrawable;
    if (windowGone && display == s_displays[0])
    {
        lose(Loss::window);
        return 0;
    }
    if (windowGone && display == s_displays[1])
        return 0;
    return s_previousErrorHandler ? s_previousErrorHandler(display, error) : 0;
}

int onXIOError(Display*)
{
    lose(Loss::display);
    return 0;
}

// Returning instead of exiting leaves the connection marked broken: later Xlib calls on it fail quietly.
void keepRunningAfterIOError(Display*, void*)
{
}
} // namespace

void watchForWindowLoss()
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (s_displays[0] || SDL_GetWMInfo(&info) != 1 || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display)
        return;
    s_displays[0] = info.info.x11.display;
    s_displays[1] = info.info.x11.gfxdisplay;
    s_windows[0] = info.info.x11.window;
    s_windows[1] = info.info.x11.wmwindow;
    // The X events SDL does not handle itself, the window's destruction among them, come as SDL_SYSWMEVENT.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    s_previousErrorHandler = XSetErrorHandler(onXError);
    XSetIOErrorHandler(onXIOError);
    for (Display* display : s_displays)
        if (display)
            XSetIOErrorExitHandler(display, keepRunningAfterIOError, nullptr);
}

bool takeWindowSystemEvent(const SDL_Event& event)
{
    if (event.type != SDL_SYSWMEVENT || !event.syswm.msg || event.syswm.msg->subsystem != SDL_SYSWM_X11)
        return false;
    const XEvent& x = event.syswm.msg->event.xevent;
    if (x.type == DestroyNotify && (x.xdestroywindow.window == s_windows[0] || x.xdestroywindow.window == s_windows[1]))
        lose(Loss::window);
    return true;
}

bool windowLost()
{
    return s_loss != Loss::none;
}
} // namespace platform
