// The coordinate and frame turns between the portrait handheld screen and the landscape window.
#include "platform/screen_turn.h"

#include <cstring>

namespace platform
{
// Turns points and whole frames a quarter turn between the 320 x 480 portrait screen and the 480 x
// 320 window. The ToWindow functions undo their ToPortrait partners, and turnFrameToLandscape
// walks the window's pixels and fetches each from where windowPixelToPortrait places it.
screen_point windowTouchToPortrait(screen_point window)
{
    return {portraitWidth - window.y, window.x};
}

screen_point portraitTouchToWindow(screen_point portrait)
{
    return {portrait.y, portraitWidth - portrait.x};
}

// Pixel indices end at 319, hence the - 1 that touch positions lack: window (0, 0) is pixel (319,
// 0) but touch (320, 0).
screen_point windowPixelToPortrait(screen_point window)
{
    return {portraitWidth - 1 - window.y, window.x};
}

screen_point portraitPixelToWindow(screen_point portrait)
{
    return {portrait.y, portraitWidth - 1 - portrait.x};
}

void turnFrameToLandscape(const uint8_t* portraitBottomUp, uint8_t* landscapeTopDown)
{
    for (int32_t y = 0; y < landscapeHeight; ++y)
    {
        uint8_t* target = landscapeTopDown + y * landscapeWidth * bytesPerPixel;
        for (int32_t x = 0; x < landscapeWidth; ++x, target += bytesPerPixel)
        {
            const screen_point source = windowPixelToPortrait({x, y});
            const int32_t sourceRow = portraitHeight - 1 - source.y; // glReadPixels rows run bottom-up
            std::memcpy(target, portraitBottomUp + (sourceRow * portraitWidth + source.x) * bytesPerPixel, bytesPerPixel);
        }
    }
}
} // namespace platform
