// The engine device's calls in place of SDL's OpenGL set-up: video-driver choice, video mode and buffer swap.
#ifndef PLATFORM_SCREEN_H
#define PLATFORM_SCREEN_H

#include <string>

namespace platform
{
// Call before SDL_Init. Leaves a video driver named in SDL_VIDEODRIVER other than "x11" alone. Picks SDL's
// "dummy" driver (events flow, nothing is shown) when DISPLAY is not set and "x11" was not asked for.
// Otherwise the display must open: "x11" is picked, and a connection to the display is held until the
// window is up (openScreen) or the screen closes; when it cannot be opened, standard error says so and the
// result is false: the program must not pass a run without its window for one with it.
bool chooseVideoDriver();

// In place of SDL_SetVideoMode(320, 480, bpp, SDL_OPENGL | ...): creates the OpenGL ES 1.1 context on the
// 320 x 480 portrait frame buffer, current on the calling thread, and opens the 480 x 320 landscape window.
// The window covers the whole display when fullScreen is set. Without `drawn` (the engine's null driver) the
// context is only taken when it can be made; without one the window stays black and each swap only counts
// the frame. Starts the input script named
// by SKATE_INPUT_SCRIPT, if any (see input_script_player.h). Needs SDL's video initialised. False when either
// fails; screenError() then says why.
bool openScreen(bool stencil, bool fullScreen = false, bool drawn = true);

// Why the last openScreen() failed.
const std::string& screenError();

// In place of SDL_GL_SwapBuffers: finishes the frame, reads it back and shows it in the window, turned to
// landscape, then plays the input script's steps due at this frame (a frame with no picture when nothing is
// drawn). Does nothing while no screen is open.
void swapBuffers();

// Releases the context and closes the window; the engine device calls it when it is destroyed.
void closeScreen();
} // namespace platform

#endif
