// The one screen of the process: the OpenGL ES context and the window it is shown in.
#include "platform/screen.h"

#include "platform/debug_log.h"
#include "platform/frame_shots.h"
#include "platform/gles_context.h"
#include "platform/input_script_player.h"
#include "platform/screen_turn.h"
#include "platform/window.h"

#include <SDL.h>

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

// Whether SDL's X11 driver can reach the display named in DISPLAY; probed by starting and stopping SDL's video.
bool displayReachable()
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        return false;
    setenv("SDL_VIDEODRIVER", "x11", 1);
    const bool reachable = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (reachable)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    else
        debugLog("display %s cannot be opened: %s", display, SDL_GetError());
    return reachable;
}
} // namespace

void chooseVideoDriver()
{
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    const bool x11Chosen = chosen && std::strcmp(chosen, "x11") == 0;
    if (chosen && *chosen && !x11Chosen)
        return;
    if (!displayReachable())
    {
        // A display the user set (or the X driver they asked for) that cannot be had is worth a word;
        // no display at all is the ordinary headless run.
        const char* display = std::getenv("DISPLAY");
        if ((display && *display) || x11Chosen)
            std::fprintf(stderr, "cannot open the X display %s: running headless\n",
                         display && *display ? display : "(DISPLAY is not set)");
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    }
    debugLog("SDL video driver: %s", std::getenv("SDL_VIDEODRIVER"));
}

bool openScreen(bool stencil, bool fullScreen)
{
    Screen& screen = theScreen();
    screen.error.clear();
    if (!screen.context.create(stencil))
    {
        screen.error = screen.context.error();
        return false;
    }
    if (!screen.desktopWindow.open(fullScreen))
    {
        screen.error = screen.desktopWindow.error();
        screen.context.destroy();
        return false;
    }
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
    const uint8_t* frame = screen.context.finishFrame();
    if (!frame || !screen.desktopWindow.isOpen())
        return;
    screen.desktopWindow.present(frame);
    // The shown frame as RGBA is made only for what looks at it.
    if (inputScriptPlaying())
        playInputScriptFrame(screen.desktopWindow.landscapeFrame());
    if (screen.shots.enabled())
        screen.shots.frameShown(screen.desktopWindow.landscapeFrame());
}

void closeScreen()
{
    Screen& screen = theScreen();
    screen.desktopWindow.close();
    screen.context.destroy();
}
} // namespace platform
