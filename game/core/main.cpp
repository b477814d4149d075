// Program entry, for now a stand-in: opens the screen, clears it to a colour for a few frames and ends.
#include "platform/screen.h"

#include <GLES/gl.h>
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

namespace
{
const int framesShown = 60;
const Uint32 frameMilliseconds = 16;

// False once the platform asks the program to quit.
bool pumpEvents()
{
    SDL_Event event;
    while (SDL_PollEvent(&event))
        if (event.type == SDL_QUIT)
            return false;
    return true;
}
} // namespace

int main()
{
    platform::chooseVideoDriver();
    if (SDL_Init(SDL_INIT_VIDEO) < 0)
    {
        std::fprintf(stderr, "SDL error: %s\n", SDL_GetError());
        return 1;
    }
    std::atexit(SDL_Quit);
    if (!platform::openScreen(false))
    {
        std::fprintf(stderr, "%s\n", platform::screenError().c_str());
        return 1;
    }
    for (int frame = 0; frame < framesShown && pumpEvents(); ++frame)
    {
        glClearColor(0.1f, 0.3f, 0.6f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        platform::swapBuffers();
        SDL_Delay(frameMilliseconds);
    }
    platform::closeScreen();
    return 0;
}
