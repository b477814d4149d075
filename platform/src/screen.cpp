// The one screen of the process: the OpenGL ES context and the window it is shown in.
#include "platform/screen.h"

#include "platform/debug_log.h"
#include "platform/frame_shots.h"
#include "platform/gles_context.h"
#include "platform/input_script_player.h"
#include "platform/screen_turn.h"
#include "platform/window.h"

#include <SDL.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform
{
namespace
{
struct Screen
{
    gles_context context;
    window desktopWindow;
    frame_shots shots;
    std::vector<uint8_t> landscape; // the frame turned for the shots, kept between frames
    std::string error;
};

Screen& theScreen()
{
    static Screen screen;
    return screen;
}

// A connection of our own to the X display, held from the choice of the driver until the window is up. SDL
// opens the display, closes it and opens it again while it starts its video; an X server that has no other
// client resets when its last client leaves, and an open during that reset fails. Held open, this connection
// keeps the server from resetting.
Display*& heldDisplay()
{
    static Display* display = nullptr;
    return display;
}

void releaseHeldDisplay()
{
    if (heldDisplay())
        XCloseDisplay(heldDisplay());
    heldDisplay() = nullptr;
}
// A window on a display is said once, so that whoever runs the program (a test above all) knows it was shown
// and not played headless.
void sayWhereTheWindowIs()
{
    char driver[16] = "";
    if (SDL_VideoDriverName(driver, sizeof driver) && std::strcmp(driver, "x11") == 0)
        std::fprintf(stderr, "screen: the window is on X display %s\n", std::getenv("DISPLAY"));
}
} // namespace

bool chooseVideoDriver()
{
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    const bool x11Chosen = chosen && std::strcmp(chosen, "x11") == 0;
    if (chosen && *chosen && !x11Chosen)
        return true;
    const char* display = std::getenv("DISPLAY");
    const bool displaySet = display && *display;
    if (!displaySet && !x11Chosen)
    {
        // No display at all is the ordinary headless run.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        debugLog("SDL video driver: dummy");
        return true;
    }
    releaseHeldDisplay();
    heldDisplay() = displaySet ? XOpenDisplay(display) : nullptr;
    if (!heldDisplay())
    {
        // A display that was asked for and cannot be had ends the run: a window that silently is not there
        // would pass for one.
        std::fprintf(stderr, "cannot open the X display %s: start an X server there or unset DISPLAY to run "
                             "without a window\n",
                     displaySet ? display : "(DISPLAY is not set)");
        return false;
    }
    setenv("SDL_VIDEODRIVER", "x11", 1);
    debugLog("SDL video driver: x11 on %s", display);
    return true;
}

bool openScreen(bool stencil, bool fullScreen, bool drawn)
{
    Screen& screen = theScreen();
    screen.error.clear();
    if (!screen.context.create(stencil) && drawn)
    {
        screen.error = screen.context.error();
        releaseHeldDisplay();
        return false;
    }
    const bool windowOpen = screen.desktopWindow.open(fullScreen);
    // SDL's own connections keep the server up from here on.
    releaseHeldDisplay();
    if (!windowOpen)
    {
        screen.error = screen.desktopWindow.error();
        screen.context.destroy();
        return false;
    }
    sayWhereTheWindowIs();
    startInputScriptFromEnvironment();
    return true;
}

const std::string& screenError()
{
    return theScreen().error;
}

void swapBuffers()
{
    Screen& screen = theScreen();
    if (!screen.desktopWindow.isOpen())
        return;
    // Without a context the frame has no picture; it still counts, so that a script goes on.
    // Read back in the frame buffer's own order, which the window shares: a plain copy each way.
    const uint8_t* frame = screen.context.finishFrame(pixel_order::bgra);
    const bool presented = frame && screen.desktopWindow.present(frame, pixel_order::bgra);
    // The shown frame as RGBA is made only for what looks at it.
    if (inputScriptPlaying())
        playInputScriptFrame(presented ? screen.desktopWindow.landscapeFrame() : nullptr);
    if (presented && screen.shots.countFrame())
        screen.shots.writeFrame(screen.desktopWindow.landscapeFrame());
}

void closeScreen()
{
    Screen& screen = theScreen();
    stopInputScript();
    screen.desktopWindow.close();
    screen.context.destroy();
    releaseHeldDisplay();
}
} // namespace platform
