// The engine device's calls in place of SDL's OpenGL set-up: video-driver choice, video mode and buffer swap.
#ifndef PLATFORM_SCREEN_H
#define PLATFORM_SCREEN_H

#include <string>

namespace platform
{
// Call before SDL_Init. Leaves a video driver named in SDL_VIDEODRIVER alone, "x11" included when SDL can
// open the display; otherwise picks "x11" when DISPLAY is set and SDL can open it, and SDL's "dummy" driver
// when not (events flow, nothing is shown), saying so on standard error when a display was set or "x11" asked.
void chooseVideoDriver();

// In place of SDL_SetVideoMode(320, 480, bpp, SDL_OPENGL | ...): creates the OpenGL ES 1.1 context on the
// 320 x 480 portrait frame buffer, current on the calling thread, and opens the 480 x 320 landscape window.
// The window covers the whole display when fullScreen is set. Starts the input script named by
// SKATE_INPUT_SCRIPT, if any (see input_script_player.h). Needs SDL's video initialised. False when either
// fails; screenError() then says why.
bool openScreen(bool stencil, bool fullScreen = false);

// Why the last openScreen() failed.
const std::string& screenError();

// In place of SDL_GL_SwapBuffers: finishes the frame, reads it back and shows it in the window, turned to
// landscape, then plays the input script's steps due at this frame. Does nothing while no screen is open.
void swapBuffers();

// Releases the context and closes the window; the engine device calls it when it is destroyed.
void closeScreen();
} // namespace platform

#endif
