// The turns between the handheld's portrait screen (frame buffer and touches) and the landscape desktop window.
#ifndef PLATFORM_SCREEN_TURN_H
#define PLATFORM_SCREEN_TURN_H

#include <cstdint>

namespace platform
{
// The handheld's frame buffer, portrait, in pixels.
const int32_t portraitWidth = 320;
const int32_t portraitHeight = 480;
// The desktop window, landscape as the player holds the handheld, in pixels.
const int32_t landscapeWidth = portraitHeight;
const int32_t landscapeHeight = portraitWidth;
const int32_t bytesPerPixel = 4; // one byte per channel, four channels

// The orders of a frame's four channels in memory: RGBA, or BGRA (the frame buffer's own order, which the
// window's surface shares), each followed by alpha.
enum class pixel_order
{
    rgba,
    bgra
};

struct screen_point
{
    int32_t x;
    int32_t y;
};

// Touch positions, measured on the screen's edges (0..480 across the window, 0..320 down it):
// portrait x = 320 - window y, portrait y = window x. The engine device turns a touch back with
// engine x = portrait y, engine y = 320 - portrait x, which is the window position again.
screen_point windowTouchToPortrait(screen_point window);
screen_point portraitTouchToWindow(screen_point portrait);

// Pixels, the same turn taken on pixel centres: the window pixel (x, y) shows the portrait pixel (319 - y, x),
// so the portrait frame's top-left pixel appears at the window's bottom-left pixel (0, 319).
screen_point windowPixelToPortrait(screen_point window);
screen_point portraitPixelToWindow(screen_point portrait);

// Turns the portrait frame as glReadPixels gives it (320 x 480, RGBA, rows bottom-up) into the window's
// landscape picture (480 x 320, RGBA, rows top-down). The buffers must not overlap.
void turnFrameToLandscape(const uint8_t* portraitBottomUp, uint8_t* landscapeTopDown);
} // namespace platform

#endif
